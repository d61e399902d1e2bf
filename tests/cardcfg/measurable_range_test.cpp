// Tests of the estimated measurable range of single-channel outputs.
#include "cardcfg/measurable_range.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace rz {
namespace {

// These are unit indices as UnitName numbers them; 12 is degrees Celsius and 13 is the
// user-defined unit.
constexpr int kG = 0, kMmPerS = 2, kUm = 4, kMm = 5, kMils = 6, kBar = 9,
              kPsi = 10, kUser = 13;
// The function codes follow the single-code list of KindIndexOfSingle. The detection codes follow
// the detection name table: 1 is pk, 2 is pk-pk, and 7 is RMS.
constexpr int kBabb = 1, kNb = 2, kPs = 4;  // single-channel function codes
constexpr int kPeak = 1, kPeakToPeak = 2, kRms = 7;

// One function on channel 3 fed by vibration input 2, with its first output.
class MeasurableRangeTest : public ::testing::Test {
 protected:
  // The record is zeroed on the heap, so every field the estimate reads starts at 0. The input
  // index 1 selects vib_input[1], the input that input() returns.
  void SetUp() override {
    config_ = std::make_unique<CardConfig>();
    std::memset(config_.get(), 0, sizeof(CardConfig));
    function().input = 1;
  }
  // Channel 3 is vib_proc[2], which matches the function index 2 passed to MeasurableEstimate and
  // EstimatedRange.
  VibProcessing& function() { return config_->vib_proc[2]; }
  VibInput& input() { return config_->vib_input[1]; }
  ProcOutput& output() { return function().out[0]; }
  // Sets every field the estimate depends on: the function kind, the input unit and dynamic, and
  // the output unit, detection and full scale.
  void Setup(int kind, int in_unit, int dynamic, int out_unit, int detection,
             int fsd) {
    function().kind = kind;
    input().unit = in_unit;
    input().signal_dynamic = dynamic;
    output().unit = out_unit;
    output().detection = detection;
    output().fsd = fsd;
  }
  std::unique_ptr<CardConfig> config_;
};

// Trace: 10 g × 9.80665 gives 98.0665 m/s². At the 10 Hz the band word 50 stands for, dividing by
// 2π·10 gives 1.5607 m/s. Multiplying by 15.915 (1000 / 2π·10) gives 1560.7 mm/s peak.
TEST_F(MeasurableRangeTest, AccelerationToVelocityThroughTheBandFrequency) {
  Setup(kBabb, kG, 10, kMmPerS, kPeak, 2000);
  function().filter[0] = 50;  // 10 Hz
  const auto estimate = MeasurableEstimate(*config_, 2, 0);
  ASSERT_TRUE(estimate);
  EXPECT_NEAR(*estimate, 10 * 9.80665 * 15.915, 1e-6);
  EXPECT_NEAR(*estimate, 1560.7, 0.05);
  // With no smaller full scale, the range runs from 0 up to the estimate.
  MeasurableRange range = EstimatedRange(*config_, 2, 0);
  EXPECT_EQ(range.low, 0);
  EXPECT_NEAR(range.high, 1560.7, 0.05);

  // The upper end is the smaller of the estimate and fsd, so fsd 1000 wins over 1560.7.
  output().fsd = 1000;  // the full scale limits the estimate
  range = EstimatedRange(*config_, 2, 0);
  EXPECT_EQ(range.high, 1000);
}

// Worked cases: NB reads its frequency from filter[1] (100 Hz) and BABB from filter[0].
// Displacement is a / (2πf)², and 25330 µm per m/s² ≈ 1e6 / 4π². Velocity to displacement divides
// by 2πf, with 159.15 = 1000 / 2π; RMS multiplies peak by 0.7071. Peak-to-peak doubles 500 µm,
// giving 1.0 mm. 100 psi is 6.8946 bar. Same-unit temperature passes unchanged.
TEST_F(MeasurableRangeTest, OtherIntegrationsAndDetections) {
  struct Case {
    const char* what;
    int kind;
    int filter0;
    int filter1;
    int in_unit;
    int dynamic;
    int out_unit;
    int detection;
    double estimate;
  };
  const Case cases[] = {
      // 10 g = 98.0665 m/s**2 at 100 Hz: x 25330 / 100^2 um, in mils.
      {"acceleration to displacement, NB", kNb, 0, 100, kG, 10, kMils, kPeak,
       98.0665 * 2.533 * 0.0393700787},
      {"velocity to displacement, BABB", kBabb, 50, 0, kMmPerS, 10, kUm, kRms,
       0.7071067814 * 10 * 159.15 / 10},
      {"same class, um to mm", kPs, 0, 0, kUm, 500, kMm, kPeakToPeak, 1.0},
      {"same class, psi to bar", kPs, 0, 0, kPsi, 100, kBar, kPeak,
       6.89464975},
      {"temperature", kPs, 0, 0, 12, 200, 12, kPeak, 200},
  };
  for (const auto& c : cases) {
    // fsd 30000 is set here although only the estimate is checked.
    Setup(c.kind, c.in_unit, c.dynamic, c.out_unit, c.detection, 30000);
    function().filter[0] = c.filter0;
    function().filter[1] = c.filter1;
    const auto estimate = MeasurableEstimate(*config_, 2, 0);
    ASSERT_TRUE(estimate) << c.what;
    // The tolerance is relative, one part in 1e9 of the expected value.
    EXPECT_NEAR(*estimate, c.estimate, c.estimate * 1e-9) << c.what;
  }
}

// With no estimate, the range is [0, fsd]. The last two cases do produce an estimate, yet the
// range still reports the full scale of 250.
TEST_F(MeasurableRangeTest, WithoutEstimateTheRangeIsTheFullScale) {
  struct Case {
    const char* what;
    int kind;
    int filter0;
    int in_unit;
    int dynamic;
    int out_unit;
    int detection;
    bool has_estimate;
  };
  const Case cases[] = {
      {"kind without a frequency", kPs, 50, kG, 10, kMmPerS, kPeak, false},
      {"BABB with a zero band word", kBabb, 0, kG, 10, kMmPerS, kPeak, false},
      {"BABB with a negative band word", kBabb, -5, kG, 10, kUm, kPeak, false},
      {"displacement to velocity", kBabb, 50, kUm, 10, kMmPerS, kPeak, false},
      {"acceleration to pressure", kBabb, 50, kG, 10, kBar, kPeak, false},
      {"user-defined units", kBabb, 50, kUser, 10, kUser, kPeak, false},
      {"zero dynamic", kBabb, 50, kG, 0, kMmPerS, kPeak, true},
      {"unknown detection", kBabb, 50, kG, 10, kMmPerS, 9, true},
  };
  for (const auto& c : cases) {
    Setup(c.kind, c.in_unit, c.dynamic, c.out_unit, c.detection, 250);
    function().filter[0] = c.filter0;
    EXPECT_EQ(MeasurableEstimate(*config_, 2, 0).has_value(), c.has_estimate)
        << c.what;
    const MeasurableRange range = EstimatedRange(*config_, 2, 0);
    EXPECT_EQ(range.low, 0) << c.what;
    EXPECT_EQ(range.high, 250) << c.what;
  }
}

TEST_F(MeasurableRangeTest, BadNumbersGiveNoEstimate) {
  // A same-unit PS function gives an estimate first, so the later failures come only from the bad
  // indices.
  Setup(kPs, kUm, 500, kUm, kPeak, 250);
  ASSERT_TRUE(MeasurableEstimate(*config_, 2, 0));
  // Only vib_input[0..3] exist, so input index 4 leaves no input to read; the range then falls
  // back to the full scale.
  function().input = 4;  // no such input in a damaged record
  EXPECT_FALSE(MeasurableEstimate(*config_, 2, 0));
  EXPECT_EQ(EstimatedRange(*config_, 2, 0).high, 250);
  // Function index 4 and output index 2 are also out of range and give no estimate.
  EXPECT_FALSE(MeasurableEstimate(*config_, 4, 0));
  EXPECT_FALSE(MeasurableEstimate(*config_, 2, 2));
}

}  // namespace
}  // namespace rz
