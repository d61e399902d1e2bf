// The eight 16-bit words of one second-order section, as coefmill writes
// them and the card runs them: encoding, decoding, response and poles.
#pragma once

#include <complex>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rz::coefmill {

// Words of one section:
//   w0 gain mantissa, w1 gain shift: gain g = w0 / 2^w1;
//   w2 w3 w4 numerator b0 b1 b2 in Q13 (b0 = +-1, so that a tiny low-pass
//            gain lives in g instead of vanishing in Q13);
//   w5 mantissa of d2, w6 mantissa of e, w7 their shifts: low byte for d2,
//            high byte for e; d2 = w5 / 2^(w7 & 0xFF), e = w6 / 2^(w7 >> 8).
// The denominator 1 + a1 z^-1 + a2 z^-2 travels as
//   d2 = 1 - a2         (1 - r^2 for a pole pair of radius r),
//   e  = 1 + a1 + a2    (|1 - p|^2 for a pole pair p, 1 - p for one real pole),
// so a1 = d2 + e - 2 and a2 = 1 - d2. A cutoff far below the rate puts its
// poles close to z = 1, where a1 and a2 themselves sit near -2 and 1 and
// would keep none of their meaningful digits in 16 bits; d2 and e are small
// numbers each with its own shift, so they keep 15 significant bits at any
// distance from z = 1. A first-order section has a2 = 0 (d2 = 1).
// The card computes
//   y[n] = g (b0 x[n] + b1 x[n-1] + b2 x[n-2]) - a1 y[n-1] - a2 y[n-2].
inline constexpr int kSectionWords = 8;
inline constexpr double kNumeratorScale = 8192.0;  // Q13

// One section in real numbers.
struct Section {
  double gain = 1;
  double b[3] = {1, 0, 0};
  double d2 = 1;
  double e = 1;
};

// Rounds a section to its words; nullopt when a value cannot be held
// (d2 or e not positive or beyond the shifts a byte can give).
std::optional<std::vector<int16_t>> EncodeSection(const Section& section);
// The exact values the card runs from the words of one section.
Section DecodeSection(std::span<const int16_t, kSectionWords> words);
// All sections of a coefficient set; a trailing partial section is ignored.
std::vector<Section> DecodeSet(std::span<const int16_t> words);

// Response of a section at `hz` when run at `rate_hz`, evaluated in terms
// of u = 1 - z so that a pole close to z = 1 loses no digits.
std::complex<double> SectionResponse(const Section& section, double hz, double rate_hz);
// Largest pole radius of a section.
double LargestPoleRadius(const Section& section);

}  // namespace rz::coefmill
