// Tests of the sensitivity encoding of vibration inputs.
#include "cardcfg/sensitivity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace rz {
namespace {

constexpr int kCurrent = 0;
constexpr int kVoltage = 1;

TEST(Sensitivity, EncodesIntoTheLargestMantissaBelowTheLimit) {
  struct Case {
    double sensitivity;
    int transmission;
    int mantissa;
    int exponent;
  };
  const Case cases[] = {
      {100, kVoltage, 10000, -5},     // 100 mV per unit
      {8, kCurrent, 8000, -9},        // 8 uA per unit
      {7.87, kVoltage, 7870, -6},
      {20, kVoltage, 2000, -5},       // 2000 already reaches 1999.9
      {-100, kVoltage, -10000, -5},
      // "%e" first rounds to 1.234550, whose half then rounds away from 0.
      {1.23454999, kVoltage, 12346, -7},
      {-1.23454999, kVoltage, -12346, -7},
      {1600, kCurrent, 16000, -7},
      {0.0001, kCurrent, 1, -10},     // held at the lower exponent bound
      {100000, kVoltage, 10000, -2},  // the largest exponent still storable
      {100000, kCurrent, 10000, -5},
  };
  for (const auto& c : cases) {
    const EncodedSensitivity e = EncodeSensitivity(c.sensitivity, c.transmission);
    EXPECT_TRUE(e.valid) << c.sensitivity;
    EXPECT_EQ(e.mantissa, c.mantissa) << c.sensitivity;
    EXPECT_EQ(e.exponent, c.exponent) << c.sensitivity;
  }
}

TEST(Sensitivity, DecodesBackToTheElectricalUnit) {
  EXPECT_DOUBLE_EQ(DecodeSensitivity(10000, -5, kVoltage), 100.0);
  EXPECT_DOUBLE_EQ(DecodeSensitivity(8000, -9, kCurrent), 8.0);
  EXPECT_DOUBLE_EQ(DecodeSensitivity(7870, -6, kVoltage), 7.87);
  EXPECT_DOUBLE_EQ(DecodeSensitivity(5, 0, kVoltage), 5000.0);
  for (double s : {0.5, 3.94, 100.0, 1234.5}) {
    const EncodedSensitivity e = EncodeSensitivity(s, kVoltage);
    ASSERT_TRUE(e.valid);
    EXPECT_NEAR(DecodeSensitivity(e.mantissa, e.exponent, kVoltage), s,
                s * 1e-4);
  }
}

TEST(Sensitivity, ValuesOutsideTheStorableRangeAreRefused) {
  struct Case {
    double sensitivity;
    int transmission;
  };
  const Case cases[] = {
      {200000, kVoltage},  // 200 V per unit: 2000 at exponent -1
      {1e-6, kVoltage},    // exponent -9 below the bound of -7
      {200000, kCurrent},  // 0.2 A per unit: 2000 at exponent -4
      {1e-6, kCurrent},    // exponent -12 below -10
      {std::numeric_limits<double>::infinity(), kVoltage},
      {std::nan(""), kCurrent},
      {100, 2},           // no such transmission mode
  };
  for (const auto& c : cases) {
    const EncodedSensitivity e = EncodeSensitivity(c.sensitivity, c.transmission);
    EXPECT_FALSE(e.valid) << c.sensitivity << " t=" << c.transmission;
  }
}

}  // namespace
}  // namespace rz
