// Filter design of coefmill: the sampling plan, the Butterworth sections of
// both coefficient sets and the check of the quantised result.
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

// How the card runs the two coefficient sets: the first set at
// `sampling_hz`; its output is decimated by `decimation`; the second set
// runs at sampling_hz / decimation.
struct SamplingPlan {
  int sampling_hz = 0;
  int decimation = 1;
};

// Quantised sections of eight words each (see section_words.h).
struct Design {
  SamplingPlan plan;
  std::vector<int16_t> first;   // run at the sampling rate
  std::vector<int16_t> second;  // run at the decimated rate
};

inline constexpr int kMaxOrder = 8;
inline constexpr double kMaxPoleRadius = 0.9999;
// The card's input band at its highest rate; also the highest cutoff a
// configuration record holds (65535 steps of 0.2 Hz).
inline constexpr double kCardBandHz = 13107.0;
inline constexpr int kHighestRate = 60000;

// Butterworth order for a slope: 6 dB per octave per order; a slope of 0
// (an edge whose slope was never set) is the gentlest, order 1.
int OrderForSlope(double slope_db_per_octave);

// Designs, quantises and checks the filter. On success `error` is empty;
// otherwise it holds the one-line reason why the request cannot be met.
Design DesignFilter(const FilterRequest& request, std::string* error);

// The quantised cascade as the card runs it: set 1 at the sampling rate,
// then set 2 at the decimated rate. Gain in dB (minus infinity at an exact
// zero) and the largest pole radius of both sets.
double CascadeGainDb(const Design& design, double hz);
double CascadeLargestPoleRadius(const Design& design);

}  // namespace rz::coefmill
