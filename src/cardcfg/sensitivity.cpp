// The sensitivity encoding of a vibration input (mantissa and exponent).
#include "cardcfg/sensitivity.h"

#include <fmt/printf.h>

#include <charconv>
#include <cmath>
#include <string>

#include "cardcfg/code_tables.h"

namespace rz {
namespace {

struct ExponentBounds {
  int lower;
  int upper;
  double scale;  // uA or mV per A or V
};

// The card keeps the sensitivity as m x 10^e in A or V per unit; these are the
// exponents its firmware accepts for each transmission mode.
bool BoundsOf(int transmission, ExponentBounds& bounds) {
  if (transmission == kCurrentTransmission) {
    bounds = {-10, -5, 1e6};
    return true;
  }
  if (transmission == kVoltageTransmission) {
    bounds = {-7, -2, 1e3};
    return true;
  }
  return false;
}

// Splits the "%e" form of `x` into its mantissa (one leading digit, six
// decimals) and exponent, as the card tools always did, so that the
// rounding of the seventh digit matches stored configurations.
bool SplitExponentForm(double x, double& mantissa, int& exponent) {
  const std::string text = fmt::sprintf("%e", x);
  const size_t e_at = text.find_first_of("eE");
  if (e_at == std::string::npos) return false;
  const char* begin = text.data();
  if (std::from_chars(begin, begin + e_at, mantissa).ec != std::errc())
    return false;
  const char* exp_begin = begin + e_at + 1;
  if (*exp_begin == '+') ++exp_begin;
  return std::from_chars(exp_begin, begin + text.size(), exponent).ec ==
         std::errc();
}

}  // namespace

EncodedSensitivity EncodeSensitivity(double sensitivity, int transmission) {
  EncodedSensitivity result;
  ExponentBounds bounds;
  if (!BoundsOf(transmission, bounds) || !std::isfinite(sensitivity))
    return result;
  double c = 0;
  int e = 0;
  if (!SplitExponentForm(sensitivity / bounds.scale, c, e)) return result;
  // Move digits into the mantissa while it has room, for the best precision.
  while (std::fabs(c) < 1999.9 && e > bounds.lower) {
    c *= 10;
    --e;
  }
  const double m = std::round(c);  // half away from zero
  if (e < bounds.lower || e > bounds.upper || m < -19999 || m > 19999)
    return result;
  result.mantissa = static_cast<int32_t>(m);
  result.exponent = e;
  result.valid = true;
  return result;
}

double DecodeSensitivity(int32_t mantissa, int32_t exponent,
                         int transmission) {
  ExponentBounds bounds;
  if (!BoundsOf(transmission, bounds)) return 0.0;
  const int shift = transmission == kCurrentTransmission ? 6 : 3;
  // Dividing by an exact power of ten keeps 10000e-5 V at exactly 100 mV.
  const long long power = static_cast<long long>(exponent) + shift;
  if (power >= 0) return mantissa * std::pow(10.0, static_cast<double>(power));
  return mantissa / std::pow(10.0, static_cast<double>(-power));
}

}  // namespace rz
