// Tests of the text formats of values and ranges.
#include "cardcfg/value_format.h"

#include <gtest/gtest.h>

namespace rz {
namespace {

// The number of decimals follows fsd. Below 10 it is three, below 100 two, below 1000 one, and
// from 1000 upward none. So 2/3 of 10 prints as 6.67, and an fsd of 0 takes three decimals. The
// hysteresis range always starts at 0.0.
TEST(OutputFormats, PrecisionFollowsTheFullScale) {
  struct Case {
    int fsd;
    const char* value;    // 2/3 of full scale
    const char* range;
    const char* hysteresis;
  };
  const Case cases[] = {
      {9, "6.000", "-9.000..9.000", "0.0..9.000"},
      {10, "6.67", "-10.00..10.00", "0.0..10.00"},
      {99, "66.00", "-99.00..99.00", "0.0..99.00"},
      {100, "66.7", "-100.0..100.0", "0.0..100.0"},
      {999, "666.0", "-999.0..999.0", "0.0..999.0"},
      {1000, "667", "-1000..1000", "0.0..1000"},
      {0, "0.000", "0.000..0.000", "0.0..0.000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatOutputValue(c.fsd * 2.0 / 3.0, c.fsd), c.value) << c.fsd;
    EXPECT_EQ(OutputRangeText(c.fsd), c.range) << c.fsd;
    EXPECT_EQ(HysteresisRangeText(c.fsd), c.hysteresis) << c.fsd;
  }
  EXPECT_EQ(FormatOutputValue(0, 9), "0.000");
  EXPECT_EQ(FormatOutputValue(-0.0004, 9), "-0.000");  // as C printf does
}

// Explicit limits replace the bounds, but the number of decimals still comes from fsd. With fsd
// 400 there is one decimal, so 250.26 prints as 250.3.
TEST(OutputFormats, ExplicitLimits) {
  EXPECT_EQ(OutputRangeText(400, RangeLimits{0, 250.26}), "0.0..250.3");
  EXPECT_EQ(OutputRangeText(16383, RangeLimits{-16384, 16383}),
            "-16384..16383");
  // The hysteresis span is the larger magnitude of the two limits.
  EXPECT_EQ(HysteresisRangeText(50, RangeLimits{-30.5, 12}), "0.0..30.50");
  EXPECT_EQ(HysteresisRangeText(50, RangeLimits{-3, 12.25}), "0.0..12.25");
}

// Both bounds use the precision set by fsd, then the unit and the detection text follow. With fsd
// 400, 200.0122 prints as 200.0.
TEST(OutputFormats, ReportRangeLine) {
  EXPECT_EQ(ReportRangeLine(0, 200.0122, 400, "um", "peak to peak"),
            "0.0 to 200.0 um peak to peak");
  EXPECT_EQ(ReportRangeLine(-5, 5, 5, "mm/s", "RMS"),
            "-5.000 to 5.000 mm/s RMS");
  EXPECT_EQ(ReportRangeLine(0, 2500, 2500, "Pa", "N/A"), "0 to 2500 Pa N/A");
}

// Speed unit 1 prints RPM with no decimals. Unit 0 converts to Hz with two decimals, so 100 / 60
// prints as 1.67.
TEST(SpeedFormats, RpmOrHzByTheInputsSpeedUnit) {
  EXPECT_EQ(FormatSpeed(3000, 1), "3000 RPM");
  EXPECT_EQ(FormatSpeed(3000, 0), "50.00 Hz");
  EXPECT_EQ(FormatSpeed(100, 0), "1.67 Hz");
  EXPECT_EQ(FormatSpeedRange(600, 3000, 1), "600 to 3000 RPM");
  EXPECT_EQ(FormatSpeedRange(600, 3000, 0), "10.00 to 50.00 Hz");
}

// Raw signals are hundredths, so 400 prints as 4. Unit 0 names mA and unit 1 names V. Delays are
// tenths of a second, so -32768 prints as -3276.8.
TEST(OtherFormats, RawSignalsAndDelays) {
  EXPECT_EQ(FormatRawSignalRange(400, 2000, 0), "4 to 20 mA");
  EXPECT_EQ(FormatRawSignalRange(-1850, 25, 1), "-18.5 to 0.25 V");
  EXPECT_EQ(FormatDelay(25), "2.5 s");
  EXPECT_EQ(FormatDelay(-32768), "-3276.8 s");
}

// Each edit format pairs a printf pattern with the text of its allowed range. The speed format
// changes with the speed unit.
TEST(EditFormats, RangeTextsOfEditFields) {
  const EditFormat rpm = SpeedEditFormat(1);
  EXPECT_STREQ(rpm.format, "%.0lf");
  EXPECT_STREQ(rpm.range, "0.0..60000.0");
  const EditFormat hz = SpeedEditFormat(0);
  EXPECT_STREQ(hz.format, "%.2lf");
  EXPECT_STREQ(hz.range, "0.0..1000.00");
  EXPECT_STREQ(kAdaptiveFactorEdit.range, "0.1..99.9");
  EXPECT_STREQ(kAlarmDelayEdit.range, "-3276.8..3276.7");
}

}  // namespace
}  // namespace rz
