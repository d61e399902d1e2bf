// Text formats of values: processing outputs by full scale, speeds, raw
// signals, delays and the range texts of edit fields.
#include "cardcfg/value_format.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>

#include "cardcfg/code_tables.h"
#include "cardcfg/units.h"

namespace rz {
namespace {

// Rows run from three decimals down to none and are picked by 3 minus the decimal count. For
// example, fsd 50 gives 2 decimals, so row 1 is used and "%.2lf".
constexpr OutputFormats kFormats[] = {
    {"%.3lf", "%.3lf..%.3lf", "0.0..%.3lf", "%.3lf to %.3lf %s %s"},
    {"%.2lf", "%.2lf..%.2lf", "0.0..%.2lf", "%.2lf to %.2lf %s %s"},
    {"%.1lf", "%.1lf..%.1lf", "0.0..%.1lf", "%.1lf to %.1lf %s %s"},
    {"%.0lf", "%.0lf..%.0lf", "0.0..%.0lf", "%.0lf to %.0lf %s %s"},
};

// Only kSpeedUnitHz selects Hz, and every other speed unit falls back to RPM.
bool ShowsHz(int speed_unit) { return speed_unit == kSpeedUnitHz; }

}  // namespace

// Negative full scales also get three decimals, since they are below 10. fsd 250 gives one
// decimal.
int DecimalsForFullScale(int fsd) {
  if (fsd < 10) return 3;
  if (fsd < 100) return 2;
  if (fsd < 1000) return 1;
  return 0;
}

OutputFormats FormatsForFullScale(int fsd) {
  // DecimalsForFullScale only returns 0 to 3, so the index always stays within the four rows.
  return kFormats[3 - DecimalsForFullScale(fsd)];
}

std::string FormatOutputValue(double value, int fsd) {
  return fmt::sprintf(FormatsForFullScale(fsd).value, value);
}

std::string OutputRangeText(int fsd, std::optional<RangeLimits> limits) {
  // Negate as an integer: a full scale of 0 shows "0.000", not "-0.000".
  const double top = static_cast<double>(fsd);
  // Widening to long long before negating also keeps the most negative int from overflowing.
  const double bottom = static_cast<double>(-static_cast<long long>(fsd));
  // Explicit limits replace both ends, but the decimals still come from fsd.
  const RangeLimits r = limits.value_or(RangeLimits{bottom, top});
  return fmt::sprintf(FormatsForFullScale(fsd).range, r.low, r.high);
}

std::string HysteresisRangeText(int fsd, std::optional<RangeLimits> limits) {
  // Limits of -20..5 give 20. With fsd 50 that reads "0.0..20.00".
  const double top =
      limits ? std::max(std::fabs(limits->low), std::fabs(limits->high))
             : static_cast<double>(fsd);
  return fmt::sprintf(FormatsForFullScale(fsd).hysteresis, top);
}

std::string ReportRangeLine(double low, double high, int fsd,
                            const std::string& unit_name,
                            const std::string& detection_name) {
  return fmt::sprintf(FormatsForFullScale(fsd).report, low, high, unit_name,
                      detection_name);
}

std::string FormatSpeed(int rpm, int speed_unit) {
  // The integer RPM becomes a double before dividing by 60, so 3000 reads "50.00 Hz".
  if (ShowsHz(speed_unit)) return fmt::sprintf("%.2lf Hz", HzFromRpm(rpm));
  return fmt::sprintf("%d RPM", rpm);
}

std::string FormatSpeedRange(double low_rpm, double high_rpm, int speed_unit) {
  if (ShowsHz(speed_unit))
    return fmt::sprintf("%.2lf to %.2lf Hz", HzFromRpm(low_rpm),
                        HzFromRpm(high_rpm));
  // Stored RPM values are rounded to whole numbers for display.
  return fmt::sprintf("%.0lf to %.0lf RPM", low_rpm, high_rpm);
}

std::string FormatRawSignalRange(int low, int high, int transmission) {
  // Hundredths become units, and %g drops trailing zeros, so 400 and 2000 read "4 to 20" followed
  // by the transmission's unit name.
  return fmt::sprintf("%g to %g %s", RawSignalValue(low),
                      RawSignalValue(high), OkLevelUnitName(transmission));
}

std::string FormatDelay(int tenths) {
  // A stored 25 reads "2.5 s".
  return fmt::sprintf("%.1lf s", FromTenths(tenths));
}

EditFormat SpeedEditFormat(int speed_unit) {
  if (ShowsHz(speed_unit)) return {"%.2lf", "0.0..1000.00"};
  return {"%.0lf", "0.0..60000.0"};
}

}  // namespace rz
