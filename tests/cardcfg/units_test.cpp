// Tests of unit classes, conversion factors, raw scales and unit names.
#include "cardcfg/units.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "base/fixed_text.h"

namespace rz {
namespace {

// Each unit code belongs to one class and has an index within that class. The index counts only
// the members of that class, so code 7 is the third acceleration unit, after 0 and 1, and gets
// index 2. Codes 13, 14 and 15, and negative codes, have no class and get index 0.
TEST(UnitClasses, EveryUnitHasItsClassAndPlace) {
  struct Case {
    int unit;
    int unit_class;
    int index;
  };
  const Case cases[] = {
      {0, kAccelerationClass, 0}, {1, kAccelerationClass, 1},
      {7, kAccelerationClass, 2}, {2, kVelocityClass, 0},
      {3, kVelocityClass, 1},     {4, kDisplacementClass, 0},
      {6, kDisplacementClass, 2}, {8, kPressureClass, 0},
      {11, kPressureClass, 3},    {12, kTemperatureClass, 0},
      {13, kNoClass, 0},          {14, kNoClass, 0},
      {15, kNoClass, 0},          {-3, kNoClass, 0},
  };
  for (const auto& c : cases) {
    const UnitPlace place = PlaceOfUnit(c.unit);
    EXPECT_EQ(place.unit_class, c.unit_class) << c.unit;
    EXPECT_EQ(place.index, c.index) << c.unit;
  }
}

TEST(UnitConversion, FactorsWithinAClass) {
  struct Case {
    int from;
    int to;
    double factor;
  };
  // A factor multiplies a value in the from unit to give the to unit. For example, 1 inch/s is
  // 25.4 mm/s. Converting a unit to itself gives 1, including temperature, the only member of its
  // class.
  const Case cases[] = {
      {0, 1, 9.80665},        // g -> m/s**2
      {7, 0, 0.0025900792},   // inch/s**2 -> g
      {3, 2, 25.4},           // inch/s -> mm/s
      {5, 4, 1000},           // mm -> um
      {4, 6, 0.0393700787},   // um -> mils
      {9, 11, 100000},        // bar -> Pa
      {10, 8, 68.9464975},    // psi -> mbar
      {12, 12, 1},            // temperature has one unit
      {2, 2, 1},
  };
  for (const auto& c : cases) {
    const auto factor = ConversionFactor(c.from, c.to);
    ASSERT_TRUE(factor) << c.from << "->" << c.to;
    EXPECT_DOUBLE_EQ(*factor, c.factor) << c.from << "->" << c.to;
  }
}

// Every ordered pair of codes 0 to 14 is checked. The factor must exist in both directions or in
// neither. When it exists, the two factors multiplied together must come within 2e-4 of 1.
TEST(UnitConversion, ThereAndBackGivesTheValueAgain) {
  for (int from = 0; from < 15; ++from)
    for (int to = 0; to < 15; ++to) {
      const auto there = ConversionFactor(from, to);
      const auto back = ConversionFactor(to, from);
      // This must be an ASSERT and not an EXPECT. The code below dereferences back whenever there
      // holds, so a one-sided factor has to stop the test here.
      ASSERT_EQ(there.has_value(), back.has_value());
      // The pressure table was always a little loose around psi.
      if (there) {
        EXPECT_NEAR(*there * *back, 1.0, 2e-4) << from << "<->" << to;
      }
    }
}

// A factor exists only between units of the same class. Codes 13 and 14 get none even to
// themselves, and an unknown code like 99 gets none.
TEST(UnitConversion, NoFactorAcrossClassesOrWithoutClass) {
  EXPECT_FALSE(ConversionFactor(0, 2));   // g -> mm/s
  EXPECT_FALSE(ConversionFactor(4, 8));   // um -> mbar
  EXPECT_FALSE(ConversionFactor(13, 13)); // user-defined
  EXPECT_FALSE(ConversionFactor(14, 14)); // angle
  EXPECT_FALSE(ConversionFactor(13, 14));
  EXPECT_FALSE(ConversionFactor(99, 0));
}

// The factor is looked up by detection code 0 to 8. Any code outside that range gives 0.
TEST(DetectionFactors, PeakRelativeToTheSensorPeak) {
  const double expected[] = {1, 1, 2, 1, 2, 0.6366197723, 0.6366197723,
                             0.7071067814, 2};
  for (int d = 0; d < 9; ++d) EXPECT_DOUBLE_EQ(DetectionFactor(d), expected[d]);
  EXPECT_EQ(DetectionFactor(9), 0.0);
  EXPECT_EQ(DetectionFactor(-1), 0.0);
}

// A raw value of plus or minus 16383 is full scale. The result is raw times fsd divided by 16383,
// so 8192 × 400 / 16383 gives 200.0122.
TEST(RawScales, FractionOfFullScaleToEngineering) {
  EXPECT_NEAR(ValueFromRaw(8192, 400), 200.0122, 1e-4);
  EXPECT_DOUBLE_EQ(ValueFromRaw(16383, 250), 250.0);
  EXPECT_DOUBLE_EQ(ValueFromRaw(-16383, 10), -10.0);
  EXPECT_DOUBLE_EQ(ValueFromRaw(1, 16383), 1.0);
}

// This is the inverse of ValueFromRaw. The value times 16383, divided by fsd, is truncated and
// then limited to -16384..16383. For example, 200 × 16383 / 400 = 8191.5, which becomes 8191. An
// fsd of 0 gives 0.
TEST(RawScales, EngineeringToFractionOfFullScale) {
  struct Case {
    double value;
    int fsd;
    int raw;
  };
  const Case cases[] = {
      {200, 400, 8191},       // 8191.5 truncated
      {400, 400, 16383},
      {-400, 400, -16383},
      {-200.01, 400, -8191},  // truncated toward zero
      {401, 400, 16383},      // limited
      {-1e12, 400, -16384},   // limited, no overflow
      {5, 0, 0},              // no scale to express it in
  };
  for (const auto& c : cases)
    EXPECT_EQ(RawFromValue(c.value, c.fsd), c.raw) << c.value << " / " << c.fsd;
}

// Each scale is a fixed divisor, as the expected values show. Rpm is divided by 60 to give Hz,
// tenths by 10, the OK level by 1000, the raw signal by 100, and the first filter word by 5.
TEST(RawScales, FixedSteps) {
  EXPECT_NEAR(HzFromRpm(3000), 50.0, 1e-12);
  EXPECT_NEAR(RpmFromHz(50), 3000.0, 1e-12);
  EXPECT_NEAR(FromTenths(25), 2.5, 1e-12);
  EXPECT_NEAR(OkLevelValue(18000), 18.0, 1e-12);
  EXPECT_NEAR(RawSignalValue(-2000), -20.0, 1e-12);
  EXPECT_NEAR(FirstFilterWordValue(50), 10.0, 1e-12);
}

// Every field starts at zero. Only these three user-unit slots hold text, so every other slot
// reads back as an empty name.
class UnitNameOfRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    config_ = std::make_unique<CardConfig>();
    std::memset(config_.get(), 0, sizeof(CardConfig));
    SetText(config_->vib_user_unit[1], "kN");
    SetText(config_->out_user_unit[5], "%");
    SetText(config_->dual_out_user_unit[1], "ratio");
  }
  std::unique_ptr<CardConfig> config_;
};

// Only unit 13 takes its text from the user-unit array of the same input or output. Other codes
// give fixed names.
TEST_F(UnitNameOfRecord, UserDefinedUnitShowsTheTextOfThatInputOrOutput) {
  CardConfig& c = *config_;
  c.vib_input[1].unit = 13;
  EXPECT_EQ(VibInputUnitName(c, 1), "kN");
  c.vib_input[1].unit = 2;
  EXPECT_EQ(VibInputUnitName(c, 1), "mm/s");
  // Another input's text is never borrowed.
  c.vib_input[0].unit = 13;
  EXPECT_EQ(VibInputUnitName(c, 0), "");

  c.vib_proc[2].out[1].unit = 13;  // index (3 - 1) x 2 + (2 - 1) = 5
  EXPECT_EQ(OutputUnitName(c, 2, 1), "%");
  c.vib_proc[2].out[0].unit = 4;
  EXPECT_EQ(OutputUnitName(c, 2, 0), "um");

  c.dual_proc[1].out[0].unit = 13;
  EXPECT_EQ(DualOutputUnitName(c, 1), "ratio");
  c.dual_proc[1].out[0].unit = 14;
  EXPECT_EQ(DualOutputUnitName(c, 1), "degs (angle)");
}

// Each call names an input, processor or output past the accepted range, and each gets an empty
// name.
TEST_F(UnitNameOfRecord, NumbersOutOfRangeGiveNoName) {
  EXPECT_EQ(VibInputUnitName(*config_, 4), "");
  EXPECT_EQ(OutputUnitName(*config_, 0, 2), "");
  EXPECT_EQ(OutputUnitName(*config_, -1, 0), "");
  EXPECT_EQ(DualOutputUnitName(*config_, 2), "");
}

}  // namespace
}  // namespace rz
