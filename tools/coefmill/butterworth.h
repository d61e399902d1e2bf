// Butterworth low-pass and high-pass filters mapped to sampled sections by
// the bilinear transform with the cutoff prewarped, in double precision.
#pragma once

#include <vector>

#include "section_words.h"

namespace rz::coefmill {

enum class Shape { kLowPass, kHighPass };

// One Butterworth filter running at `rate_hz`.
struct Butterworth {
  Shape shape = Shape::kLowPass;
  int order = 1;
  double corner_hz = 0;  // the -3.01 dB point
  double rate_hz = 0;
};

// The filter as sections (pole pairs first, the real pole of an odd order
// last), each with unity gain where it passes: at 0 Hz for a low-pass, at
// half the rate for a high-pass. The denominators come straight from the
// analog poles, so none of them is ever formed as a difference of numbers
// close to 1.
std::vector<Section> ButterworthSections(const Butterworth& filter);

// Power gain |H|^2 of the exact sampled filter at `hz` (below half the rate).
double ButterworthPower(const Butterworth& filter, double hz);

// Smallest cutoff / rate at which the least damped pole of an order-n
// Butterworth stays within `radius` (the same for low-pass and high-pass).
double SmallestCutoffRatio(int order, double radius);

}  // namespace rz::coefmill
