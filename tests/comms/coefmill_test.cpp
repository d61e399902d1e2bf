// The coefficient generator measured from outside: its words decoded as the
// card runs them, sine waves through them, and its --response and --poles
// reports held against both.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "comms/filter_request.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

constexpr int kSectionWords = 8;
constexpr double kHalfPowerDb = -3.0103;
constexpr double kPi = std::numbers::pi;

// One quantised section as the card runs it. Its words: gain mantissa and
// shift, b0 b1 b2 in Q13, then d2 = 1 - a2 and e = 1 + a1 + a2 as mantissas
// with their shifts in the low and high byte of the last word.
struct Section {
  double gain, b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Step(double x) {
    const double y = gain * (b0 * x + b1 * x1 + b2 * x2) - a1 * y1 - a2 * y2;
    x2 = x1; x1 = x; y2 = y1; y1 = y;
    return y;
  }
  std::complex<double> At(double hz, double rate) const {
    const std::complex<double> zi = std::polar(1.0, -2 * kPi * hz / rate);
    return gain * (b0 + b1 * zi + b2 * zi * zi) / (1.0 + a1 * zi + a2 * zi * zi);
  }
  double Radius() const {
    const std::complex<double> root = std::sqrt(std::complex<double>(a1 * a1 - 4 * a2));
    return std::max(std::abs((-a1 + root) / 2.0), std::abs((-a1 - root) / 2.0));
  }
};

std::vector<Section> Sections(const std::vector<int16_t>& set) {
  std::vector<Section> sections;
  for (size_t i = 0; i + kSectionWords <= set.size(); i += kSectionWords) {
    const int shifts = static_cast<uint16_t>(set[i + 7]);
    const double d2 = std::ldexp(set[i + 5], -(shifts & 0xFF));
    const double e = std::ldexp(set[i + 6], -(shifts >> 8));
    sections.push_back({std::ldexp(set[i], -set[i + 1]), set[i + 2] / 8192.0,
                        set[i + 3] / 8192.0, set[i + 4] / 8192.0, d2 + e - 2, 1 - d2});
  }
  return sections;
}

double DecimatedRate(const Coefficients& c) {
  return static_cast<double>(c.sampling_hz) / c.decimation;
}

// Gain of the cascade in dB, straight from the transfer functions.
double ResponseDb(const Coefficients& c, double hz) {
  std::complex<double> h = 1;
  for (const Section& s : Sections(c.first)) h *= s.At(hz, c.sampling_hz);
  for (const Section& s : Sections(c.second)) h *= s.At(hz, DecimatedRate(c));
  return 20 * std::log10(std::abs(h));
}

double LargestRadius(const Coefficients& c) {
  double radius = 0;
  for (const auto* set : {&c.first, &c.second}) {
    for (const Section& s : Sections(*set)) radius = std::max(radius, s.Radius());
  }
  return radius;
}

// Gain in dB at `hz` measured in the time domain: set 1 at the sampling
// rate, every D-th output through set 2. The input runs until the slowest
// pole has died away (20 time constants of an 8th-order Butterworth's least
// damped pole), then sine and cosine amplitudes are fitted by least squares
// over at least three periods. At 0 Hz the input is a step.
double SimulatedDb(const Coefficients& c, double hz, double slowest_hz) {
  std::vector<Section> first = Sections(c.first), second = Sections(c.second);
  const double rate = c.sampling_hz;
  const double settle = 20 / (2 * kPi * std::sin(kPi / 16) * slowest_hz);
  const double measure = hz > 0 ? std::max(3 / hz, 400 / DecimatedRate(c)) : 0;
  const long total = static_cast<long>((settle + measure) * rate);
  const long measured_from = total - static_cast<long>(measure * rate);
  double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0, last = 0;
  for (long n = 0; n < total; ++n) {
    const double t = n / rate;
    const double s = hz > 0 ? std::sin(2 * kPi * hz * t) : 1, k = std::cos(2 * kPi * hz * t);
    double y = s;
    for (Section& section : first) y = section.Step(y);
    if (n % c.decimation != 0) continue;
    for (Section& section : second) y = section.Step(y);
    last = y;
    if (n < measured_from) continue;
    ss += s * s; sc += s * k; cc += k * k; ys += y * s; yc += y * k;
  }
  if (hz == 0) return 20 * std::log10(std::fabs(last));
  const double det = ss * cc - sc * sc;
  const double a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
  return 20 * std::log10(std::hypot(a, b));
}

struct CoefmillRun {
  int exit_status = -1;
  std::string out, err;
  bool has_result = false;
  Coefficients c;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes the request as the configurator does, runs coefmill with the
// configurator's arguments plus `options`, and reads out.txt as the
// configurator does.
CoefmillRun RunCoefmill(const FilterRequest& request, const std::string& options = "") {
  EXPECT_TRUE(WriteFilterParameters(kFilterParameterFile, request));
  std::string command = RZ_COEFMILL;
  for (const std::string& argument : CoefficientProgramArguments(request)) command += " " + argument;
  command += " " + options + " 2>stderr.txt";
  CoefmillRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  char buffer[512];
  while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.out += buffer;
  const int status = pipe != nullptr ? ::pclose(pipe) : -1;
  EXPECT_TRUE(WIFEXITED(status)) << command;
  run.exit_status = WEXITSTATUS(status);
  run.err = ReadAll("stderr.txt");
  run.has_result = std::ifstream(kCoefficientFile).good();
  if (run.has_result) {
    EXPECT_TRUE(ReadCoefficientFile(kCoefficientFile, run.c));
    std::remove(kCoefficientFile);
  }
  return run;
}

// "F G" lines of --response and the "radius R" line of --poles.
std::vector<std::pair<double, double>> ResponseLines(const std::string& out, double* radius) {
  std::vector<std::pair<double, double>> lines;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    double f = 0, g = 0;
    if (std::sscanf(line.c_str(), "radius %lf", radius) == 1) continue;
    if (std::sscanf(line.c_str(), "%lf %lf", &f, &g) == 2) lines.emplace_back(f, g);
  }
  return lines;
}

std::string FrequencyList(const std::vector<double>& hz) {
  std::string list;
  for (double f : hz) list += (list.empty() ? "" : ",") + std::to_string(f);
  return list;
}

void ExpectRefused(const CoefmillRun& run) {
  EXPECT_NE(run.exit_status, 0);
  EXPECT_FALSE(run.has_result);
  EXPECT_TRUE(run.out.empty()) << run.out;
  EXPECT_EQ(run.err.rfind("coefmill: ", 0), 0u) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// A request is either refused with its reason, or the card gets a stable
// filter with both cutoffs at -3.01 dB, a pass band at 0 dB and DC treated
// as the channel line asks; --response and --poles agree with the words.
void CheckMetOrRefused(const FilterRequest& r, bool must_be_met) {
  const bool low = r.has_low_edge && r.low_hz > 0, high = r.high_hz > 0;
  const double pass = low && high ? std::sqrt(r.low_hz * r.high_hz)
                      : high      ? r.high_hz / 10
                                  : std::min(10 * r.low_hz, 13000.0);
  std::vector<double> edges;
  if (low) edges.push_back(r.low_hz);
  if (high) edges.push_back(r.high_hz);
  std::vector<double> asked = edges;
  asked.insert(asked.end(), {pass, 0.0});
  const CoefmillRun run = RunCoefmill(r, "--response " + FrequencyList(asked) + " --poles");
  if (run.exit_status != 0) {
    EXPECT_FALSE(must_be_met) << run.err;
    ExpectRefused(run);
    return;
  }
  ASSERT_TRUE(run.has_result);
  const Coefficients& c = run.c;
  ASSERT_GT(c.sampling_hz, 0);
  ASSERT_GE(c.decimation, 1);
  EXPECT_EQ(c.first.size() % kSectionWords, 0u);
  EXPECT_EQ(c.second.size() % kSectionWords, 0u);
  EXPECT_LT(LargestRadius(c), 0.9999);
  for (double edge : edges) EXPECT_NEAR(ResponseDb(c, edge), kHalfPowerDb, 0.5) << edge << " Hz";
  EXPECT_NEAR(ResponseDb(c, pass), 0.0, 0.2) << "pass band " << pass << " Hz";
  if (r.dc_coupled) {
    EXPECT_NEAR(ResponseDb(c, 0), 0.0, 0.2) << "a DC channel passes DC";
  } else {
    EXPECT_LT(ResponseDb(c, 0), -60) << "an AC channel blocks DC";
  }
  double radius = -1;
  const auto lines = ResponseLines(run.out, &radius);
  EXPECT_NEAR(radius, LargestRadius(c), 1e-7);
  ASSERT_EQ(lines.size(), asked.size()) << run.out;
  for (size_t i = 0; i < asked.size(); ++i) {
    EXPECT_NEAR(lines[i].first, asked[i], 1e-6);
    const double own = ResponseDb(c, asked[i]);
    if (own > -200) {
      EXPECT_NEAR(lines[i].second, own, 0.01) << asked[i] << " Hz";
    } else {
      EXPECT_LT(lines[i].second, -200) << asked[i] << " Hz";
    }
  }
}

constexpr double kCutoffs[] = {0.2, 1, 7, 50, 400, 2000, 13107};
constexpr double kSlopes[] = {6, 18, 48};

// Low-pass (AC and DC) and high-pass requests fit at every cutoff a record
// holds (a high-pass needs some pass band below the card's band); bands fit
// from a ratio of 50 (narrower ones may be too narrow for gentle slopes to
// keep their middle at 0 dB) up to 2000 (wider ones may need poles beyond
// 0.9999 on the low side).
TEST(Coefmill, EveryRequestIsMetOrRefused) {
  test::TempDir dir;
  for (double slope : kSlopes) {
    for (double hz : kCutoffs) {
      SCOPED_TRACE(testing::Message() << hz << " Hz at " << slope << " dB/octave");
      CheckMetOrRefused({false, false, 0, 0, hz, slope}, true);
      CheckMetOrRefused({true, false, 0, 0, hz, slope}, true);
      CheckMetOrRefused({false, true, hz, slope, 0, 0}, hz <= 2000);
    }
  }
  for (double low : kCutoffs) {
    for (double high : kCutoffs) {
      if (low >= high) continue;
      for (double low_slope : kSlopes) {
        for (double high_slope : kSlopes) {
          SCOPED_TRACE(testing::Message() << "band " << low << "-" << high << " Hz at "
                                          << low_slope << "/" << high_slope << " dB/octave");
          const double ratio = high / low;
          CheckMetOrRefused({false, true, low, low_slope, high, high_slope},
                            ratio >= 50 && ratio <= 2000);
        }
      }
    }
  }
}

// Wide bands near the pole limit: a high-pass at 0.2 Hz needs a rate below
// about 2450 Hz at 48 dB/octave, but a band up to 2 kHz needs 8 kHz after
// decimation; at 12 dB/octave the same band fits.
TEST(Coefmill, WideBandsUpToThePoleLimit) {
  test::TempDir dir;
  const struct {
    FilterRequest request;
    bool met;
  } cases[] = {
      {{false, true, 0.2, 48, 2000, 48}, false},
      {{false, true, 0.2, 12, 2000, 12}, true},
      {{false, true, 0.2, 6, 2000, 48}, true},
      {{false, true, 1, 48, 2000, 48}, true},
      {{false, true, 0.2, 48, 600, 48}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.request.low_hz << "-" << c.request.high_hz << " Hz at "
                                    << c.request.low_slope << " dB/octave");
    const CoefmillRun run = RunCoefmill(c.request);
    EXPECT_EQ(run.exit_status == 0, c.met) << run.err;
    if (!c.met) ExpectRefused(run);
    if (c.met) CheckMetOrRefused(c.request, true);
  }
}

// What --response reports is what the card does: the same words run sample
// by sample, with the decimation in between, give the same gains.
TEST(Coefmill, ResponseMatchesATimeDomainRun) {
  test::TempDir dir;
  const struct {
    const char* name;
    FilterRequest request;
    std::vector<double> hz;
    double slowest_hz;
  } cases[] = {
      {"band 1-2000 Hz at 48 dB/octave", {false, true, 1, 48, 2000, 48}, {1, 50, 2000, 3000}, 1},
      {"high-pass 0.2 Hz at 6 dB/octave, decimated", {false, true, 0.2, 6, 0, 0}, {0.2, 2, 200, 5000}, 0.2},
      {"DC low-pass 10 Hz at 48 dB/octave", {true, false, 0, 0, 10, 48}, {0, 1, 10, 20}, 10},
      {"AC low-pass 100 Hz at 12 dB/octave", {false, false, 0, 0, 100, 12}, {1, 10, 100, 300}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CoefmillRun run = RunCoefmill(c.request, "--response " + FrequencyList(c.hz));
    ASSERT_EQ(run.exit_status, 0) << run.err;
    double radius = -1;
    const auto lines = ResponseLines(run.out, &radius);
    ASSERT_EQ(lines.size(), c.hz.size()) << run.out;
    for (size_t i = 0; i < c.hz.size(); ++i) {
      EXPECT_NEAR(lines[i].second, SimulatedDb(run.c, c.hz[i], c.slowest_hz), 0.02)
          << c.hz[i] << " Hz";
    }
  }
}

TEST(Coefmill, SlopeSetsTheOrder) {
  test::TempDir dir;
  // 6 dB per octave per order, sections of two poles: 24 dB -> 2 sections,
  // 30 dB -> order 5 -> 3 sections.
  const CoefmillRun run = RunCoefmill({false, true, 10, 30, 1000, 24});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.c.first.size(), 2u * kSectionWords);
  EXPECT_EQ(run.c.second.size(), 3u * kSectionWords);
  // An order-4 low-pass is 24.1 dB down one octave above its cutoff, an
  // order-5 high-pass 30.1 dB one octave below.
  EXPECT_NEAR(ResponseDb(run.c, 2000), -24.1, 0.2);
  EXPECT_NEAR(ResponseDb(run.c, 5), -30.1, 0.2);
}

// Requests that cannot be met end with one line on stderr and no out.txt,
// even when an earlier run left one behind.
TEST(Coefmill, RefusalsLeaveNoResult) {
  test::TempDir dir;
  const struct {
    const char* name;
    FilterRequest request;
  } cases[] = {
      {"no edge", {false, true, 0, 0, 0, 0}},
      {"low above high", {false, true, 500, 12, 100, 12}},
      {"DC channel with a low edge", {true, true, 5, 12, 100, 12}},
      {"slope beyond 48 dB/octave", {false, true, 5, 60, 100, 12}},
      {"cutoff beyond the card's band", {true, false, 0, 0, 20000, 12}},
      {"band too narrow for 6 dB/octave", {false, true, 10, 6, 20, 6}},
      {"high-pass at the top of the card's band", {false, true, 13107, 48, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream("out.txt") << "left from an earlier run\n";
    ExpectRefused(RunCoefmill(c.request, "--response 1,10 --poles"));
  }
}

TEST(Coefmill, BadOptionsAreRefusedBeforeTheGeneration) {
  test::TempDir dir;
  for (const char* options : {"--response", "--response 1,x", "--response 1,,2",
                              "--response -5", "--frobnicate"}) {
    SCOPED_TRACE(options);
    const CoefmillRun run = RunCoefmill({false, true, 10, 12, 1000, 12}, options);
    EXPECT_EQ(run.exit_status, 2);
    ExpectRefused(run);
  }
}

}  // namespace
}  // namespace rz
