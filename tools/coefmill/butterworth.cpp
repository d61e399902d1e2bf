// Butterworth low-pass and high-pass filters as sampled sections.
#include "butterworth.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace rz::coefmill {
namespace {

constexpr double kPi = std::numbers::pi;

// Pole k (0-based, upper half plane) of the unit Butterworth of order n.
std::complex<double> UnitPole(int n, int k) {
  const double angle = kPi * (2 * k + 1) / (2.0 * n);
  return {-std::sin(angle), std::cos(angle)};
}

// Unity gain in the pass band, taken from the section's own values.
void NormaliseGain(Section& s, Shape shape, double rate_hz) {
  s.gain = 1;
  const double pass_hz = shape == Shape::kLowPass ? 0 : rate_hz / 2;
  s.gain = 1 / std::abs(SectionResponse(s, pass_hz, rate_hz));
}

}  // namespace

std::vector<Section> ButterworthSections(const Butterworth& f) {
  // Bilinear transform z = (1 + k q) / (1 - k q) of the unit pole q scaled
  // by the prewarped cutoff, k = tan(pi fc / fs). A high-pass has the same
  // poles (a unit Butterworth pole q maps to 1/q = conj(q)), with its zeros
  // at z = 1 instead of z = -1.
  const double k = std::tan(kPi * f.corner_hz / f.rate_hz);
  const double sign = f.shape == Shape::kLowPass ? 1 : -1;
  std::vector<Section> sections;
  for (int i = 0; i < f.order / 2; ++i) {
    const std::complex<double> q = UnitPole(f.order, i);
    const double denominator = std::norm(1.0 - k * q);
    Section s;
    s.d2 = -4 * k * q.real() / denominator;  // 1 - |z|^2
    s.e = 4 * k * k / denominator;           // |1 - z|^2
    s.b[0] = 1;
    s.b[1] = 2 * sign;
    s.b[2] = 1;
    NormaliseGain(s, f.shape, f.rate_hz);
    sections.push_back(s);
  }
  if (f.order % 2 == 1) {
    Section s;
    s.d2 = 1;              // no second pole
    s.e = 2 * k / (1 + k);  // 1 - z of the real pole z = (1 - k) / (1 + k)
    s.b[0] = 1;
    s.b[1] = sign;
    s.b[2] = 0;
    NormaliseGain(s, f.shape, f.rate_hz);
    sections.push_back(s);
  }
  return sections;
}

double ButterworthPower(const Butterworth& f, double hz) {
  const double ratio = std::tan(kPi * hz / f.rate_hz) / std::tan(kPi * f.corner_hz / f.rate_hz);
  const double x = f.shape == Shape::kLowPass ? ratio : 1 / ratio;
  return 1 / (1 + std::pow(x, 2 * f.order));
}

double SmallestCutoffRatio(int order, double radius) {
  // The least damped pole is q = -sin(a) + j cos(a), a = pi / (2n); its
  // radius after the transform is |1 + k q| / |1 - k q|. Solve for k.
  const double s = std::sin(kPi / (2.0 * order));
  // |1 + kq|^2 = r^2 |1 - kq|^2  ->  (1 - r^2) k^2 - 2 s (1 + r^2) k + (1 - r^2) = 0
  const double a = 1 - radius * radius;
  const double b = 2 * s * (1 + radius * radius);
  // The smaller root, written without cancellation (the roots multiply to 1).
  const double k = 2 * a / (b + std::sqrt(b * b - 4 * a * a));
  return std::atan(k) / kPi;
}

}  // namespace rz::coefmill
