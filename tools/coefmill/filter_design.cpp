// Filter design of coefmill: sampling plan, Butterworth sections of both
// coefficient sets, edge compensation and the check of the quantised words.
//
// What is accepted. A pole of radius r runs down as r^n, and a filter whose
// poles come within 1e-4 of the unit circle is too close to instability to
// send to a protection card: every pole stays inside kMaxPoleRadius. The
// least damped pole of an order-n Butterworth at cutoff fc sampled at fs
// has a radius of about 1 - 2 pi (fc / fs) sin(pi / 2n), so each filter
// needs fc / fs of at least (SmallestCutoffRatio):
//   order   1        2        3        4        5        6        7        8
//   fc/fs   1.59e-5  2.25e-5  3.18e-5  4.16e-5  5.15e-5  6.15e-5  7.15e-5  8.16e-5
// The card runs set 1 at the sampling rate fs and set 2 at fs / D. Set 1
// holds the high edge (a low-pass), set 2 the low edge (a high-pass); the
// decimated rate must stay at least 4 times the high edge, so that the band
// survives decimation with room for set 1 to suppress what would fold onto
// it. A band is therefore accepted while
//   high / low <= 1 / (4 x the ratio of the low edge's order above)
// that is up to 15708 at 6 dB/octave, 11107 at 12, 7854 at 18, 6011 at 24,
// 4854 at 30, 4065 at 36, 3495 at 42 and 3064 at 48 dB/octave on the low
// side (somewhat less where the card's rates and whole decimation factors
// cannot meet 4 x high exactly). 0.2 Hz to 2 kHz passes at 6 and 12
// dB/octave and is refused from 18 dB/octave on; 1 Hz to 2 kHz passes at
// every slope. At the narrow end the low-pass and high-pass of a band pull
// each other down; their cutoffs are moved apart and the cascade's peak
// made 0 dB, but the middle of the band must stay within 0.2 dB of 0 dB:
// a band fits from high / low of about 6 at 6/6 dB/octave, 20 at 6/48 or
// 48/6, 2 at 18/18 and 1.5 from 24/24 on. A low-pass fits at every cutoff
// of the record (0.2 Hz to 13107 Hz), a high-pass at every cutoff that
// leaves a pass band below the card's band: it runs at the highest
// decimated rate its poles allow, with a steep anti-alias low-pass in set 1
// closing its pass band at the card's band scaled to that rate.
#include "filter_design.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <cstdarg>
#include <cstdio>
#include <optional>

#include "butterworth.h"
#include "section_words.h"

namespace rz::coefmill {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPowerDb = -3.0103;
constexpr double kCutoffToleranceDb = 0.5;
constexpr double kPassBandToleranceDb = 0.2;
constexpr double kBlockedDcDb = -60;
constexpr double kLowestCutoffHz = 0.2;
constexpr int kMaxDecimation = 32767;  // a 16-bit word of the item
// Set 1 runs at least this many times its cutoff when the card's rates allow.
constexpr double kLowPassRateFactor = 16;
// The decimated rate stays at least this many times the high edge.
constexpr double kDecimatedRateFactor = 4;
// An AC low-pass blocks DC with a first-order high-pass two decades below
// its cutoff: -3 dB there, -0.04 dB a decade below the cutoff, a zero at DC.
constexpr double kDcBlockerFraction = 0.01;
constexpr int kAntiAliasOrder = 8;
constexpr int kPassBandPoints = 200;

std::string Format(const char* format, ...) {
  char text[300];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// Sampling rates the card offers: 100 Hz times a power of two up to 51200,
// and 60000 Hz for the widest bands (the rate travels in a 16-bit word).
std::vector<int> CardRates() {
  std::vector<int> rates;
  for (int rate = 100; rate <= 51200; rate *= 2) rates.push_back(rate);
  rates.push_back(kHighestRate);
  return rates;
}

// The rate for a low-pass at `hz`: the smallest card rate of at least 16
// times the cutoff, else the highest.
int LowPassRate(double hz) {
  for (int rate : CardRates()) {
    if (rate >= kLowPassRateFactor * hz) return rate;
  }
  return kHighestRate;
}

// One filter as the card will run it, before quantisation.
struct Plan {
  SamplingPlan rates;
  std::optional<Butterworth> low_pass;   // set 1
  std::optional<Butterworth> high_pass;  // set 2
  double high_edge_hz = 0;  // requested edges, 0 when absent
  double low_edge_hz = 0;
  double pass_from_hz = 0;  // where the pass band is looked at
  double pass_to_hz = 0;
  // The middle of the pass band, which must be near 0 dB as well as its
  // peak: the geometric centre of a band, a decade inside a single edge.
  double middle_hz = 0;
  bool normalise_peak = false;  // a band: its peak is made 0 dB
  double gain = 1;              // of the whole cascade
};

double DecimatedRate(const SamplingPlan& rates) {
  return static_cast<double>(rates.sampling_hz) / rates.decimation;
}

double IdealPower(const Plan& plan, double hz, bool with_gain = true) {
  double power = with_gain ? plan.gain * plan.gain : 1;
  if (plan.low_pass) power *= ButterworthPower(*plan.low_pass, hz);
  if (plan.high_pass) power *= ButterworthPower(*plan.high_pass, hz);
  return power;
}

std::vector<double> PassBandGrid(const Plan& plan) {
  std::vector<double> grid;
  const double from = std::max(plan.pass_from_hz, 1e-6);
  const double ratio = plan.pass_to_hz / from;
  for (int i = 0; i <= kPassBandPoints; ++i) {
    grid.push_back(from * std::pow(ratio, static_cast<double>(i) / kPassBandPoints));
  }
  return grid;
}

// Moves the design cutoffs of the requested edges (and, for a band, the
// cascade gain) until the exact cascade is at -3.01 dB at each requested
// edge with its pass band peaking at 0 dB. In a wide band this changes
// next to nothing; in a narrow one each edge's filter would otherwise pull
// the other edge down. False when no such design exists (a band too narrow
// for its slopes).
bool CompensateEdges(Plan& plan) {
  const auto grid = PassBandGrid(plan);
  for (int iteration = 0; iteration < 500; ++iteration) {
    const Plan before = plan;
    if (plan.high_edge_hz > 0) {
      Butterworth& lp = *plan.low_pass;
      const double others = plan.gain * plan.gain *
                            (plan.high_pass ? ButterworthPower(*plan.high_pass, plan.high_edge_hz) : 1);
      const double x = 2 * others - 1;
      if (!(x > 0)) return false;
      const double t = std::tan(kPi * plan.high_edge_hz / lp.rate_hz) / std::pow(x, 0.5 / lp.order);
      lp.corner_hz = std::atan(t) * lp.rate_hz / kPi;
    }
    if (plan.low_edge_hz > 0) {
      Butterworth& hp = *plan.high_pass;
      const double others = plan.gain * plan.gain *
                            (plan.low_pass ? ButterworthPower(*plan.low_pass, plan.low_edge_hz) : 1);
      const double x = 2 * others - 1;
      if (!(x > 0)) return false;
      const double t = std::tan(kPi * plan.low_edge_hz / hp.rate_hz) * std::pow(x, 0.5 / hp.order);
      hp.corner_hz = std::atan(t) * hp.rate_hz / kPi;
    }
    if (plan.normalise_peak) {
      double peak = 0;
      for (double hz : grid) peak = std::max(peak, IdealPower(plan, hz, false));
      plan.gain = 1 / std::sqrt(peak);
    }
    auto moved = [](double a, double b) { return std::fabs(a - b) > 1e-13 * std::fabs(b); };
    const bool settled =
        !moved(plan.gain, before.gain) &&
        (!plan.low_pass || !moved(plan.low_pass->corner_hz, before.low_pass->corner_hz)) &&
        (!plan.high_pass || !moved(plan.high_pass->corner_hz, before.high_pass->corner_hz));
    if (settled) return true;
  }
  return false;
}

bool AppendSections(const std::vector<Section>& sections, std::vector<int16_t>& words) {
  for (const Section& section : sections) {
    const auto encoded = EncodeSection(section);
    if (!encoded) return false;
    words.insert(words.end(), encoded->begin(), encoded->end());
  }
  return true;
}

// The cascade gain goes into the first section that runs.
std::optional<Design> Quantise(const Plan& plan) {
  Design design;
  design.plan = plan.rates;
  std::vector<Section> first, second;
  if (plan.low_pass) first = ButterworthSections(*plan.low_pass);
  if (plan.high_pass) second = ButterworthSections(*plan.high_pass);
  if (!first.empty()) {
    first.front().gain *= plan.gain;
  } else if (!second.empty()) {
    second.front().gain *= plan.gain;
  }
  if (!AppendSections(first, design.first) || !AppendSections(second, design.second)) {
    return std::nullopt;
  }
  return design;
}

// The quantised words checked as the card will run them.
std::string CheckQuantised(const Design& design, const Plan& plan, bool dc_coupled) {
  const double radius = CascadeLargestPoleRadius(design);
  if (!(radius < kMaxPoleRadius)) {
    return Format("a quantised pole lies at radius %.6f (limit %.4f)", radius, kMaxPoleRadius);
  }
  for (double edge : {plan.low_edge_hz, plan.high_edge_hz}) {
    if (edge <= 0) continue;
    const double gain = CascadeGainDb(design, edge);
    if (!(std::fabs(gain - kHalfPowerDb) <= kCutoffToleranceDb)) {
      return Format("the quantised filter is at %.2f dB at its cutoff %.1f Hz", gain, edge);
    }
  }
  double peak = -HUGE_VAL;
  for (double hz : PassBandGrid(plan)) peak = std::max(peak, CascadeGainDb(design, hz));
  if (!(std::fabs(peak) <= kPassBandToleranceDb)) {
    return Format("the pass band %.1f-%.1f Hz peaks at %.2f dB", plan.pass_from_hz,
                  plan.pass_to_hz, peak);
  }
  const double middle = CascadeGainDb(design, plan.middle_hz);
  if (!(std::fabs(middle) <= kPassBandToleranceDb)) {
    return Format("the pass band is at %.2f dB in its middle (%.1f Hz): too narrow for its slopes",
                  middle, plan.middle_hz);
  }
  const double dc = CascadeGainDb(design, 0);
  if (dc_coupled && !(std::fabs(dc) <= kPassBandToleranceDb)) {
    return Format("a DC channel's filter is at %.2f dB at 0 Hz", dc);
  }
  if (!dc_coupled && !(dc <= kBlockedDcDb)) {
    return Format("an AC channel's filter is at %.2f dB at 0 Hz", dc);
  }
  return {};
}

std::string Build(Plan plan, bool dc_coupled, Design& design) {
  if (!CompensateEdges(plan)) {
    return Format("the band %.1f-%.1f Hz is too narrow for its slopes", plan.low_edge_hz,
                  plan.high_edge_hz);
  }
  const auto quantised = Quantise(plan);
  if (!quantised) return "a coefficient does not fit its 16-bit word";
  design = *quantised;
  return CheckQuantised(design, plan, dc_coupled);
}

// Largest decimated rate at which an order-n high-pass at `hz` keeps its
// poles inside the limit.
double HighestHighPassRate(double hz, int order) {
  return hz / SmallestCutoffRatio(order, kMaxPoleRadius);
}

// DC low-pass: set 1 alone, no decimation; DC passes.
std::string DesignDcLowPass(const FilterRequest& r, Design& design) {
  Plan plan;
  plan.rates = {LowPassRate(r.high_hz), 1};
  plan.low_pass = Butterworth{Shape::kLowPass, OrderForSlope(r.high_slope), r.high_hz,
                              static_cast<double>(plan.rates.sampling_hz)};
  plan.high_edge_hz = r.high_hz;
  plan.pass_from_hz = r.high_hz / 100;
  plan.pass_to_hz = r.high_hz;
  plan.middle_hz = r.high_hz / 10;
  return Build(plan, true, design);
}

// The decimation plan of a request with a high edge: set 1 at the lowest
// decimated rate of at least 4 x the high edge that the card's rates and a
// whole decimation factor give.
SamplingPlan DecimatedPlan(double high_hz) {
  SamplingPlan best{LowPassRate(high_hz), 1};
  double best_rate = HUGE_VAL;
  const double lowest = kDecimatedRateFactor * high_hz;
  for (int rate : CardRates()) {
    if (rate < std::min(kLowPassRateFactor * high_hz, static_cast<double>(kHighestRate))) continue;
    const int d = std::clamp(static_cast<int>(rate / lowest), 1, kMaxDecimation);
    const double decimated = static_cast<double>(rate) / d;
    if (decimated >= lowest && decimated < best_rate) {
      best = {rate, d};
      best_rate = decimated;
    }
  }
  return best;
}

// A band, or an AC low-pass whose set 2 is a gentle DC blocker.
std::string DesignWithHighEdge(const FilterRequest& r, bool band, Design& design) {
  Plan plan;
  plan.rates = DecimatedPlan(r.high_hz);
  const double fs = plan.rates.sampling_hz;
  const double decimated = DecimatedRate(plan.rates);
  plan.low_pass = Butterworth{Shape::kLowPass, OrderForSlope(r.high_slope), r.high_hz, fs};
  plan.high_edge_hz = r.high_hz;
  plan.pass_to_hz = r.high_hz;
  if (band) {
    const int order = OrderForSlope(r.low_slope);
    const double highest = HighestHighPassRate(r.low_hz, order);
    if (decimated > highest) {
      return Format(
          "a low cutoff of %.1f Hz at %d dB/octave needs a rate below %.0f Hz to keep its poles "
          "inside radius %.4f, but a band up to %.1f Hz needs %.0f Hz",
          r.low_hz, 6 * order, highest, kMaxPoleRadius, r.high_hz, decimated);
    }
    plan.high_pass = Butterworth{Shape::kHighPass, order, r.low_hz, decimated};
    plan.low_edge_hz = r.low_hz;
    plan.pass_from_hz = r.low_hz;
    plan.middle_hz = std::sqrt(r.low_hz * r.high_hz);
    plan.normalise_peak = true;
  } else {
    const double blocker = kDcBlockerFraction * r.high_hz;
    plan.high_pass = Butterworth{Shape::kHighPass, 1, blocker, decimated};
    plan.pass_from_hz = blocker * 10;
    plan.middle_hz = r.high_hz / 10;
  }
  return Build(plan, false, design);
}

// A high-pass alone: the card samples at its highest rate and set 2 runs
// at the highest decimated rate the high-pass's poles allow. Decimating
// needs an anti-alias low-pass in set 1; it closes the pass band where the
// card's band ends when scaled to the decimated rate. Without decimation
// the pass band reaches the card's band itself.
std::string DesignHighPass(const FilterRequest& r, Design& design) {
  const int order = OrderForSlope(r.low_slope);
  const double highest = HighestHighPassRate(r.low_hz, order);
  const int first_d = std::max(1, static_cast<int>(std::ceil(kHighestRate / highest)));
  std::string error = "no decimation keeps the high-pass inside the card's rates";
  for (int d = first_d; d < first_d + 8 && d <= kMaxDecimation; ++d) {
    Plan plan;
    plan.rates = {kHighestRate, d};
    const double decimated = DecimatedRate(plan.rates);
    plan.pass_to_hz = kCardBandHz * decimated / kHighestRate;
    if (d > 1) {
      plan.low_pass = Butterworth{Shape::kLowPass, kAntiAliasOrder, plan.pass_to_hz,
                                  static_cast<double>(kHighestRate)};
    }
    plan.high_pass = Butterworth{Shape::kHighPass, order, r.low_hz, decimated};
    plan.low_edge_hz = r.low_hz;
    plan.pass_from_hz = r.low_hz;
    plan.middle_hz = std::min(10 * r.low_hz, plan.pass_to_hz);
    if (r.low_hz >= plan.pass_to_hz) {
      return Format("a low cutoff of %.1f Hz leaves no pass band below the card's band of %.0f Hz",
                    r.low_hz, plan.pass_to_hz);
    }
    std::string reason = Build(plan, false, design);
    if (reason.empty()) return reason;
    // Only the poles improve with more decimation; report the first reason.
    if (d == first_d) error = reason;
  }
  return error;
}

std::string CheckSlope(double slope, const char* side) {
  if (!(slope >= 0) || slope > 6.0 * kMaxOrder + 1e-9) {
    return Format("the %s slope %g dB/octave is outside 0..%d", side, slope, 6 * kMaxOrder);
  }
  return {};
}

std::string CheckCutoff(double hz, const char* side) {
  if (!std::isfinite(hz) || hz < kLowestCutoffHz - 1e-9 || hz > kCardBandHz + 1e-9) {
    return Format("the %s cutoff %g Hz is outside %.1f..%.0f Hz", side, hz, kLowestCutoffHz,
                  kCardBandHz);
  }
  return {};
}

std::string CheckRequest(const FilterRequest& r, bool low_edge, bool high_edge) {
  if (!std::isfinite(r.low_hz) || !std::isfinite(r.high_hz) || r.low_hz < 0 || r.high_hz < 0) {
    return "a cutoff frequency is negative or not a number";
  }
  if (!low_edge && !high_edge) return "no cutoff frequency given";
  if (low_edge && r.dc_coupled) {
    return "a DC channel cannot have a low edge: its high-pass would block DC";
  }
  std::string error;
  if (low_edge && (!(error = CheckCutoff(r.low_hz, "low")).empty() ||
                   !(error = CheckSlope(r.low_slope, "low")).empty())) {
    return error;
  }
  if (high_edge && (!(error = CheckCutoff(r.high_hz, "high")).empty() ||
                    !(error = CheckSlope(r.high_slope, "high")).empty())) {
    return error;
  }
  if (low_edge && high_edge && r.low_hz >= r.high_hz) {
    return "the low cutoff is not below the high cutoff";
  }
  return {};
}

}  // namespace

int OrderForSlope(double slope) {
  const int order = static_cast<int>(std::ceil(slope / 6.0 - 1e-9));
  return std::clamp(order, 1, kMaxOrder);
}

Design DesignFilter(const FilterRequest& request, std::string* error) {
  Design design;
  // "NO_MR" says the request has no low edge, whatever the file holds there.
  const bool low_edge = request.has_low_edge && request.low_hz > 0;
  const bool high_edge = request.high_hz > 0;
  *error = CheckRequest(request, low_edge, high_edge);
  if (!error->empty()) return design;
  if (high_edge && request.dc_coupled) {
    *error = DesignDcLowPass(request, design);
  } else if (high_edge) {
    *error = DesignWithHighEdge(request, low_edge, design);
  } else {
    *error = DesignHighPass(request, design);
  }
  return design;
}

double CascadeGainDb(const Design& design, double hz) {
  const double fs = design.plan.sampling_hz;
  std::complex<double> gain = 1;
  for (const Section& s : DecodeSet(design.first)) gain *= SectionResponse(s, hz, fs);
  const double decimated = fs / std::max(design.plan.decimation, 1);
  for (const Section& s : DecodeSet(design.second)) gain *= SectionResponse(s, hz, decimated);
  return 20 * std::log10(std::abs(gain));
}

double CascadeLargestPoleRadius(const Design& design) {
  double radius = 0;
  for (const auto* set : {&design.first, &design.second}) {
    for (const Section& s : DecodeSet(*set)) radius = std::max(radius, LargestPoleRadius(s));
  }
  return radius;
}

}  // namespace rz::coefmill
