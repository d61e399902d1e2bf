// The eight 16-bit words of one second-order section: encoding, decoding,
// response and poles.
#include "section_words.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rz::coefmill {
namespace {

struct Scaled {
  int16_t mantissa;
  int shift;
};

// value = mantissa / 2^shift with the mantissa in 16384..32767, so that
// every value keeps 15 significant bits whatever its size.
std::optional<Scaled> Scale(double value) {
  if (!(std::fabs(value) > 0) || !std::isfinite(value)) return std::nullopt;
  int exponent = 0;
  std::frexp(std::fabs(value), &exponent);  // |value| = f 2^exponent, f in [0.5, 1)
  int shift = 15 - exponent;
  double mantissa = std::round(std::ldexp(std::fabs(value), shift));
  if (mantissa >= 32768) {
    mantissa /= 2;
    --shift;
  }
  return Scaled{static_cast<int16_t>(value < 0 ? -mantissa : mantissa), shift};
}

bool FitsByte(int shift) { return shift >= 0 && shift <= 127; }

}  // namespace

std::optional<std::vector<int16_t>> EncodeSection(const Section& section) {
  const auto gain = Scale(section.gain);
  const auto d2 = Scale(section.d2);
  const auto e = Scale(section.e);
  if (!gain || !d2 || !e || d2->mantissa < 0 || e->mantissa < 0 || !FitsByte(d2->shift) ||
      !FitsByte(e->shift) || gain->shift < -32768 || gain->shift > 32767) {
    return std::nullopt;
  }
  std::vector<int16_t> words = {gain->mantissa, static_cast<int16_t>(gain->shift)};
  for (double b : section.b) {
    const double q = std::round(b * kNumeratorScale);
    if (q < -32768 || q > 32767) return std::nullopt;
    words.push_back(static_cast<int16_t>(q));
  }
  words.push_back(d2->mantissa);
  words.push_back(e->mantissa);
  words.push_back(static_cast<int16_t>(d2->shift | (e->shift << 8)));
  return words;
}

Section DecodeSection(std::span<const int16_t, kSectionWords> w) {
  Section s;
  s.gain = std::ldexp(w[0], -w[1]);
  for (int i = 0; i < 3; ++i) s.b[i] = w[2 + i] / kNumeratorScale;
  const int shifts = static_cast<uint16_t>(w[7]);
  s.d2 = std::ldexp(w[5], -(shifts & 0xFF));
  s.e = std::ldexp(w[6], -(shifts >> 8));
  return s;
}

std::vector<Section> DecodeSet(std::span<const int16_t> words) {
  std::vector<Section> sections;
  for (size_t i = 0; i + kSectionWords <= words.size(); i += kSectionWords) {
    sections.push_back(DecodeSection(words.subspan(i).first<kSectionWords>()));
  }
  return sections;
}

std::complex<double> SectionResponse(const Section& s, double hz, double rate_hz) {
  const double w = 2 * std::numbers::pi * hz / rate_hz;
  // u = 1 - e^{jw} without cancellation near w = 0.
  const double half = std::sin(w / 2);
  const std::complex<double> u(2 * half * half, -std::sin(w));
  // z^2 A(z) and z^2 B(z) written as polynomials in u.
  const std::complex<double> a = u * u - (s.d2 + s.e) * u + s.e;
  const std::complex<double> b =
      s.b[0] * u * u - (2 * s.b[0] + s.b[1]) * u + (s.b[0] + s.b[1] + s.b[2]);
  return s.gain * b / a;
}

double LargestPoleRadius(const Section& s) {
  // z^2 + a1 z + a2 = 0 becomes u^2 - (d2 + e) u + e = 0 with u = 1 - z.
  const double sum = s.d2 + s.e;
  const double disc = sum * sum - 4 * s.e;
  if (disc < 0) return std::sqrt(1 - s.d2);  // a pair: r^2 = a2
  const double u1 = (sum + std::copysign(std::sqrt(disc), sum)) / 2;
  if (u1 == 0) return 1;  // both poles at z = 1
  const double u2 = s.e / u1;  // product of the roots, no cancellation
  return std::max(std::fabs(1 - u1), std::fabs(1 - u2));
}

}  // namespace rz::coefmill
