// Text formats of values: processing outputs by full scale, speeds, raw
// signals, delays and the range texts of edit fields.
#pragma once

#include <optional>
#include <string>

namespace rz {

// The printf formats of the values of one processing output, chosen by its
// integer full scale: three decimals below 10, two up to 99, one up to 999,
// none from 1000.
struct OutputFormats {
  const char* value;       // "%.2lf"
  const char* range;       // "%.2lf..%.2lf"
  const char* hysteresis;  // "0.0..%.2lf"
  const char* report;      // "%.2lf to %.2lf %s %s"
};
OutputFormats FormatsForFullScale(int fsd);
int DecimalsForFullScale(int fsd);

// Explicit limits of a range, in the output's unit.
struct RangeLimits {
  double low;
  double high;
};

std::string FormatOutputValue(double value, int fsd);
// "-fsd..fsd" without limits, else "low..high".
std::string OutputRangeText(int fsd,
                            std::optional<RangeLimits> limits = std::nullopt);
// "0.0..m" with m the larger magnitude of the limits, or fsd without them.
std::string HysteresisRangeText(
    int fsd, std::optional<RangeLimits> limits = std::nullopt);
// The report's range line: values, unit name, detection long name.
std::string ReportRangeLine(double low, double high, int fsd,
                            const std::string& unit_name,
                            const std::string& detection_name);

// Speeds are shown in Hz for speed unit 0 and in RPM for any other value.
// A stored speed (RPM) in the speed input's unit: "3000 RPM" or "50.00 Hz".
std::string FormatSpeed(int rpm, int speed_unit);
// "%.0lf to %.0lf RPM" or "%.2lf to %.2lf Hz" from stored RPM values.
std::string FormatSpeedRange(double low_rpm, double high_rpm, int speed_unit);
// Range of a raw input signal, stored in hundredths of mA or V: "%g to %g %s".
std::string FormatRawSignalRange(int low, int high, int transmission);
// A delay stored in tenths of a second: "%.1lf s".
std::string FormatDelay(int tenths);

// Format and range text of an edit field.
struct EditFormat {
  const char* format;
  const char* range;
};
// Speeds in RPM ("%.0lf", "0.0..60000.0") or Hz ("%.2lf", "0.0..1000.00").
EditFormat SpeedEditFormat(int speed_unit);
inline constexpr EditFormat kAdaptiveFactorEdit = {"%.1lf", "0.1..99.9"};
inline constexpr EditFormat kAlarmDelayEdit = {"%.1lf", "-3276.8..3276.7"};

}  // namespace rz
