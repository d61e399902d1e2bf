// Filter design of coefmill: sampling plan, Butterworth sections and their
// 16-bit quantisation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rz::coefmill {

// What filpara.tmp asks for. An edge at 0 Hz is absent.
struct FilterRequest {
  double low_hz = 0;
  double low_slope = 0;   // dB per octave
  double high_hz = 0;
  double high_slope = 0;  // dB per octave
  bool dc_coupled = false;
  bool has_low_edge = true;  // false when run with "NO_MR"
};

// How the card runs the two coefficient sets: the first set (low-pass, the
// high edge) at `sampling_hz`; its output is decimated by `decimation`; the
// second set (high-pass, the low edge) runs at sampling_hz / decimation.
struct SamplingPlan {
  int sampling_hz = 0;
  int decimation = 1;
};

// Words per quantised second-order section:
//   gain mantissa m (16384..32767) and gain shift s: section gain = m / 2^s;
//   b0 b1 b2 in Q13 (the numerator normalised so that b0 = +-1);
//   d1 and d2 mantissas and their shared shift t: d = mantissa / 2^t.
// The denominator travels as d1 = 2 + a1 and d2 = 1 - a2: the poles of a
// cutoff far below the sampling rate lie close to z = 1, where a1 and a2
// themselves would lose their meaningful digits in 16 bits.
// y[n] = gain (b0 x[n] + b1 x[n-1] + b2 x[n-2])
//        + (2 - d1) y[n-1] - (1 - d2) y[n-2].
inline constexpr int kSectionWords = 8;
inline constexpr double kNumeratorScale = 8192.0;  // Q13
inline constexpr int kMaxOrder = 8;

struct Design {
  SamplingPlan plan;
  std::vector<int16_t> first;   // low-pass sections, empty without high edge
  std::vector<int16_t> second;  // high-pass sections, empty without low edge
};

// Butterworth order for a slope: 6 dB per octave per order, at least 1,
// at most kMaxOrder.
int OrderForSlope(double slope_db_per_octave);
SamplingPlan ChoosePlan(const FilterRequest& request);
// Empty `error` on success.
Design DesignFilter(const FilterRequest& request, std::string* error);

}  // namespace rz::coefmill
