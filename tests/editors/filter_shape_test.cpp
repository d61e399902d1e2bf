// The band sketch and the reading of the generator's gain report.
#include "editors/filter_shape.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rz {
namespace {

TEST(FilterShapeTest, BandFollowsTheCutoffs) {
  EXPECT_EQ(BandOfCutoffs(2, 1000), Band::kPass);
  // Zero for both cutoffs still counts as a pass band; a zero low cutoff alone means low-pass, and
  // a zero high cutoff alone means high-pass.
  EXPECT_EQ(BandOfCutoffs(0, 0), Band::kPass);
  EXPECT_EQ(BandOfCutoffs(0, 500), Band::kLowPass);
  EXPECT_EQ(BandOfCutoffs(10, 0), Band::kHighPass);
}

TEST(FilterShapeTest, SketchIsMinusThreeAtEachCutoffAndFlatBetween) {
  const auto points = BandSketch(Band::kPass, 10, 1000, 12, 24);
  ASSERT_GE(points.size(), 5u);
  for (size_t i = 1; i < points.size(); ++i) EXPECT_GT(points[i].hz, points[i - 1].hz);
  // Returns 999 for a frequency with no point, so a missing cutoff or flat point fails the
  // equality.
  const auto at = [&](double hz) {
    for (const CurvePoint& p : points) if (std::fabs(p.hz - hz) < 1e-9) return p.gain_db;
    return 999.0;
  };
  EXPECT_DOUBLE_EQ(at(10), -3.0);
  EXPECT_DOUBLE_EQ(at(1000), -3.0);
  EXPECT_DOUBLE_EQ(points.front().gain_db, -3.0 - 3 * 12);  // three octaves down
  // The fourth and fifth arguments are the slopes in dB per octave below and above the band: 12 at
  // the low end and 24 at the high end.
  EXPECT_DOUBLE_EQ(points.back().gain_db, -3.0 - 3 * 24);
  EXPECT_DOUBLE_EQ(at(20), 0.0);
}

TEST(FilterShapeTest, SketchOfOneSidedAndBrokenBands) {
  const auto low_pass = BandSketch(Band::kLowPass, 0, 500, 0, 12);
  ASSERT_FALSE(low_pass.empty());
  EXPECT_DOUBLE_EQ(low_pass.front().gain_db, 0.0);
  EXPECT_LT(low_pass.back().gain_db, -3.0);
  const auto high_pass = BandSketch(Band::kHighPass, 10, 0, 12, 0);
  ASSERT_FALSE(high_pass.empty());
  EXPECT_LT(high_pass.front().gain_db, -3.0);
  EXPECT_DOUBLE_EQ(high_pass.back().gain_db, 0.0);
  // Equal cutoffs, or a low-pass with no high cutoff, yield no points at all.
  EXPECT_TRUE(BandSketch(Band::kPass, 100, 100, 12, 12).empty());
  EXPECT_TRUE(BandSketch(Band::kLowPass, 0, 0, 12, 12).empty());
}

TEST(FilterShapeTest, FrequenciesSpanTheBandLogarithmically) {
  // Frequencies run from three octaves below the low cutoff (10/8) to three octaves above the high
  // one (1000 × 8), evenly spaced on a log scale, so the middle one is the geometric mean.
  const auto hz = ResponseFrequencies(10, 1000, 5);
  ASSERT_EQ(hz.size(), 5u);
  EXPECT_NEAR(hz.front(), 10.0 / 8, 1e-9);
  EXPECT_NEAR(hz.back(), 8000.0, 1e-6);
  EXPECT_NEAR(hz[2], std::sqrt(hz.front() * hz.back()), 1e-6);
  // Each value is written in its shortest form, and the values are joined by commas without
  // spaces.
  EXPECT_EQ(ResponseArgument({1.25, 100, 8000}), "1.25,100,8000");
}

TEST(FilterShapeTest, ParsesTheReportAndFindsTheCrossings) {
  const auto curve = ParseResponse(
      "1 -40.0\n5 -9.0\n10 -1.0\n100 0.5\n1000 -1.0\n2000 -7.0\n8000 -60\nradius 0.99\n");
  ASSERT_TRUE(curve.has_value());
  // The radius line is accepted but not counted as a point; the crossings lie 3 dB under the peak
  // of 0.5, that is at −2.5 dB.
  EXPECT_EQ(curve->points.size(), 7u);
  EXPECT_DOUBLE_EQ(curve->peak_db, 0.5);
  ASSERT_TRUE(curve->low_3db_hz && curve->high_3db_hz);
  // -2.5 dB lies between 5 Hz (-9) and 10 Hz (-1) at 13/16 of the octave.
  EXPECT_NEAR(*curve->low_3db_hz, 5 * std::pow(2.0, 6.5 / 8), 1e-9);
  // −2.5 dB lies between 1000 Hz (−1) and 2000 Hz (−7), 1.5 dB into that octave's 6 dB drop.
  EXPECT_NEAR(*curve->high_3db_hz, 1000 * std::pow(2.0, 1.5 / 6), 1e-9);
}

TEST(FilterShapeTest, LowPassReportHasOnlyAnUpperCrossing) {
  const auto curve = ParseResponse("1 0\n100 -0.5\n1000 -20\n");
  ASSERT_TRUE(curve.has_value());
  // The curve starts at its peak of 0 dB, so there is nothing to cross on the low side.
  EXPECT_FALSE(curve->low_3db_hz.has_value());
  EXPECT_TRUE(curve->high_3db_hz.has_value());
}

TEST(FilterShapeTest, RefusesMalformedReports) {
  // Refused: empty text, a radius line alone, a non-number gain, a missing gain, an extra field
  // and falling frequencies.
  for (const char* text : {"", "radius 0.9\n", "10 abc\n", "10\n", "10 -1 extra\n",
                           "100 -1\n10 -2\n"}) {
    EXPECT_FALSE(ParseResponse(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace rz
