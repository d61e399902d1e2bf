// Filter design of coefmill: sampling plan, Butterworth sections and their
// 16-bit quantisation.
#include "filter_design.h"

#include <liquid/liquid.h>

#include <algorithm>
#include <cmath>

namespace rz::coefmill {
namespace {

// Sampling rates the card offers: 100 Hz times a power of two up to 51200,
// and 60000 Hz for the widest bands (the rate travels in a 16-bit word).
int SmallestRateAtLeast(double hz) {
  for (int rate = 100; rate <= 51200; rate *= 2) {
    if (rate >= hz) return rate;
  }
  return 60000;
}

int16_t Saturate(double value) {
  const double r = std::round(value);
  return static_cast<int16_t>(std::clamp(r, -32768.0, 32767.0));
}

// Mantissa in 16384..32767 (or 0) and shift with value = mantissa / 2^shift.
int ShiftFor(double largest) {
  if (largest == 0) return 0;
  int shift = 15;
  while (largest * std::ldexp(1.0, shift) >= 32767.5 && shift > -30) --shift;
  while (largest * std::ldexp(1.0, shift) < 16384 && shift < 120) ++shift;
  return shift;
}

// Appends one section: gain split into mantissa and shift, numerator
// normalised to b0 = +-1 so that tiny low-pass gains do not vanish in Q13,
// denominator as its distances d1, d2 from the double pole at z = 1.
void AppendSection(const float* b, const float* a, std::vector<int16_t>& out) {
  double gain = std::fabs(b[0]);
  if (gain == 0) gain = 1;
  const int gain_shift = ShiftFor(gain);
  out.push_back(Saturate(std::ldexp(gain, gain_shift)));
  out.push_back(static_cast<int16_t>(gain_shift));
  for (int i = 0; i < 3; ++i) out.push_back(Saturate(b[i] / gain * kNumeratorScale));
  const double d1 = 2.0 + static_cast<double>(a[1]) / a[0];
  const double d2 = 1.0 - static_cast<double>(a[2]) / a[0];
  const int shift = ShiftFor(std::max(std::fabs(d1), std::fabs(d2)));
  out.push_back(Saturate(std::ldexp(d1, shift)));
  out.push_back(Saturate(std::ldexp(d2, shift)));
  out.push_back(static_cast<int16_t>(shift));
}

// Butterworth low-pass or high-pass of `order` with its -3 dB point at
// cutoff / rate, as quantised second-order sections.
bool DesignSections(liquid_iirdes_bandtype band, int order, double cutoff,
                    double rate, std::vector<int16_t>& out) {
  const unsigned sections = static_cast<unsigned>((order + 1) / 2);
  std::vector<float> b(3 * sections), a(3 * sections);
  const float fc = static_cast<float>(cutoff / rate);
  if (liquid_iirdes(LIQUID_IIRDES_BUTTER, band, LIQUID_IIRDES_SOS,
                    static_cast<unsigned>(order), fc, 0.0f, 1.0f, 60.0f,
                    b.data(), a.data()) != 0) {
    return false;
  }
  for (unsigned i = 0; i < sections; ++i) AppendSection(&b[3 * i], &a[3 * i], out);
  return true;
}

}  // namespace

int OrderForSlope(double slope) {
  const int order = static_cast<int>(std::ceil(slope / 6.0 - 1e-9));
  return std::clamp(order, 1, kMaxOrder);
}

// The plan follows the band so that every pole stays far enough from z = 1
// for the 16-bit coefficients to hold the cutoffs:
// - with a high edge fh: the rate is the smallest card rate of at least
//   16 fh, so the low-pass runs at 1/16..1/32 of its rate; the decimation
//   is the largest of 4, 2, 1 that keeps at least 4 fh after it, so the
//   high-pass (low edge) runs at 4..8 fh and the pass band stays clear of
//   the decimated Nyquist frequency;
// - high-pass only: the rate is the smallest card rate of at least 64 fl,
//   without decimation; the pass band then reaches half that rate.
SamplingPlan ChoosePlan(const FilterRequest& request) {
  SamplingPlan plan;
  if (request.high_hz > 0) {
    plan.sampling_hz = SmallestRateAtLeast(16 * request.high_hz);
    for (int d : {4, 2, 1}) {
      if (plan.sampling_hz / static_cast<double>(d) >= 4 * request.high_hz) {
        plan.decimation = d;
        break;
      }
    }
  } else {
    plan.sampling_hz = SmallestRateAtLeast(64 * request.low_hz);
    plan.decimation = 1;
  }
  return plan;
}

Design DesignFilter(const FilterRequest& request, std::string* error) {
  Design design;
  const bool low_edge = request.has_low_edge && request.low_hz > 0;
  const bool high_edge = request.high_hz > 0;
  if (!low_edge && !high_edge) {
    *error = "no cutoff frequency given";
    return design;
  }
  if (low_edge && high_edge && request.low_hz >= request.high_hz) {
    *error = "low cutoff is not below high cutoff";
    return design;
  }
  design.plan = ChoosePlan(request);
  const double rate = design.plan.sampling_hz;
  if (high_edge && request.high_hz >= 0.45 * rate) {
    *error = "high cutoff beyond the highest sampling rate";
    return design;
  }
  if (high_edge && !DesignSections(LIQUID_IIRDES_LOWPASS, OrderForSlope(request.high_slope),
                                   request.high_hz, rate, design.first)) {
    *error = "low-pass design failed";
    return design;
  }
  if (low_edge && !DesignSections(LIQUID_IIRDES_HIGHPASS, OrderForSlope(request.low_slope),
                                  request.low_hz, rate / design.plan.decimation,
                                  design.second)) {
    *error = "high-pass design failed";
  }
  return design;
}

}  // namespace rz::coefmill
