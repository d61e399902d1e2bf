// The coefficient generator measured: sine waves through its quantised
// sections at the rate and decimation it chose.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

#include "comms/filter_request.h"
#include "platform/process.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

constexpr int kSectionWords = 8;

// One quantised second-order section as the card runs it.
struct Section {
  double gain, b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Step(double x) {
    const double y = gain * (b0 * x + b1 * x1 + b2 * x2) - a1 * y1 - a2 * y2;
    x2 = x1; x1 = x; y2 = y1; y1 = y;
    return y;
  }
};

std::vector<Section> Sections(const std::vector<int16_t>& set) {
  std::vector<Section> sections;
  for (size_t i = 0; i + kSectionWords <= set.size(); i += kSectionWords) {
    // Denominator words are the distances d1 = 2 + a1, d2 = 1 - a2.
    const double d_scale = std::ldexp(1.0, set[i + 7]);
    sections.push_back({set[i] / std::ldexp(1.0, set[i + 1]), set[i + 2] / 8192.0,
                        set[i + 3] / 8192.0, set[i + 4] / 8192.0,
                        set[i + 5] / d_scale - 2.0, 1.0 - set[i + 6] / d_scale});
  }
  return sections;
}

double Run(std::vector<Section>& sections, double x) {
  for (Section& s : sections) x = s.Step(x);
  return x;
}

// Gain in dB at `hz`: the sine runs until the slowest pole has settled,
// then the output's amplitude is fitted over whole periods of the sine.
double GainDb(const Coefficients& c, double hz, double slowest_hz) {
  std::vector<Section> first = Sections(c.first), second = Sections(c.second);
  const double rate = c.sampling_hz;
  const double out_rate = rate / c.decimation;
  const double settle = 40.0 / slowest_hz;
  const double measure = std::ceil(50.0 * out_rate / hz) / out_rate;
  const long total = static_cast<long>((settle + measure) * rate);
  const long measured_from = total - static_cast<long>(measure * rate);
  double in_phase = 0, quadrature = 0;
  long count = 0;
  for (long n = 0; n < total; ++n) {
    const double t = n / rate;
    const double y1 = Run(first, std::sin(2 * std::numbers::pi * hz * t));
    if (n % c.decimation != 0) continue;
    const double y = Run(second, y1);
    if (n < measured_from) continue;
    in_phase += y * std::sin(2 * std::numbers::pi * hz * t);
    quadrature += y * std::cos(2 * std::numbers::pi * hz * t);
    ++count;
  }
  const double amplitude = 2 * std::hypot(in_phase, quadrature) / count;
  return 20 * std::log10(amplitude);
}

Coefficients RunCoefmill(const FilterRequest& request) {
  EXPECT_TRUE(WriteFilterParameters(kFilterParameterFile, request));
  const ProcessResult run = RunAndWait(RZ_COEFMILL, CoefficientProgramArguments(request), false);
  EXPECT_TRUE(run.ok()) << run.error << " status " << run.exit_status;
  Coefficients c;
  EXPECT_TRUE(ReadCoefficientFile(kCoefficientFile, c));
  return c;
}

struct FilterCase {
  const char* name;
  FilterRequest request;
};

// Bands wide enough (high / low >= 20) that one edge does not pull the
// other down by more than 0.02 dB.
const FilterCase kCases[] = {
    {"band 10-1000 Hz, 24 dB", {false, true, 10, 24, 1000, 24}},
    {"band 2-1000 Hz (ratio 500), 12/36 dB", {false, true, 2, 12, 1000, 36}},
    {"band 100-10000 Hz, 18 dB", {false, true, 100, 18, 10000, 18}},
    {"band 0.2-20 Hz, 6 dB", {false, true, 0.2, 6, 20, 6}},
    {"low-pass 10 Hz DC (NO_MR), 48 dB", {true, false, 0, 0, 10, 48}},
    {"high-pass 5 Hz, 18 dB", {false, true, 5, 18, 0, 0}},
};

// Tolerances: the pass band within 0.1 dB of 0 dB, each cutoff within
// 0.1 dB of -3.01 dB. An exact first-order band of 1:100 is itself 0.09 dB
// down at its centre; the quantised sections (denominators kept as their
// distance from z = 1) have been measured within 0.02 dB of the exact
// design at every cutoff here, and the amplitude fit over whole periods is
// good to about 0.01 dB; 0.1 dB leaves room for that and still catches a
// misplaced cutoff (a 5 % error in the cutoff moves the gain there by
// about 0.2 dB at order 1, 0.9 dB at order 4).
TEST(Coefmill, QuantisedFilterMeetsItsCutoffs) {
  for (const FilterCase& fc : kCases) {
    SCOPED_TRACE(fc.name);
    test::TempDir dir;
    const FilterRequest& r = fc.request;
    const Coefficients c = RunCoefmill(r);
    ASSERT_GT(c.sampling_hz, 0);
    ASSERT_GE(c.decimation, 1);
    const bool low = r.has_low_edge && r.low_hz > 0, high = r.high_hz > 0;
    EXPECT_EQ(c.first.empty(), !high);
    EXPECT_EQ(c.second.empty(), !low);
    const double slowest = low ? r.low_hz : r.high_hz;
    const double pass = low && high ? std::sqrt(r.low_hz * r.high_hz)
                        : high      ? r.high_hz / 10
                                    : r.low_hz * 8;
    EXPECT_NEAR(GainDb(c, pass, slowest), 0.0, 0.1) << "pass band " << pass << " Hz";
    if (low) {
      EXPECT_NEAR(GainDb(c, r.low_hz, slowest), -3.01, 0.1) << "low cutoff";
    }
    if (high) {
      EXPECT_NEAR(GainDb(c, r.high_hz, slowest), -3.01, 0.1) << "high cutoff";
    }
  }
}

TEST(Coefmill, SlopeSetsTheOrder) {
  test::TempDir dir;
  // 6 dB per octave per order, sections of two poles: 24 dB -> 2 sections,
  // 30 dB -> order 5 -> 3 sections.
  const Coefficients c = RunCoefmill({false, true, 10, 30, 1000, 24});
  EXPECT_EQ(c.first.size(), 2u * kSectionWords);
  EXPECT_EQ(c.second.size(), 3u * kSectionWords);
  // One octave above the high cutoff an order-4 low-pass is about 24 dB down.
  EXPECT_NEAR(GainDb(c, 2000, 10), -24.1, 1.0);
}

TEST(Coefmill, RefusesARequestWithoutBand) {
  test::TempDir dir;
  ASSERT_TRUE(WriteFilterParameters(kFilterParameterFile, {false, true, 500, 12, 100, 12}));
  const ProcessResult run = RunAndWait(RZ_COEFMILL, {}, false);
  EXPECT_TRUE(run.exited);
  EXPECT_NE(run.exit_status, 0);
  EXPECT_FALSE(std::ifstream(kCoefficientFile).good());
}

}  // namespace
}  // namespace rz
