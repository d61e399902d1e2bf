// The sensitivity encoding of a vibration input (mantissa and exponent).
#pragma once

#include <cstdint>

namespace rz {

struct EncodedSensitivity {
  int32_t mantissa = 0;
  int32_t exponent = 0;
  bool valid = false;  // false: the value cannot be stored
};

// `sensitivity` in uA per unit (transmission 0) or mV per unit (1). Not valid
// when the exponent falls outside -10..-5 (current) or -7..-2 (voltage), the
// mantissa outside -19999..19999, the value is not finite or the
// transmission mode is unknown.
EncodedSensitivity EncodeSensitivity(double sensitivity, int transmission);
// Back to uA or mV per unit; 0 for an unknown transmission mode.
double DecodeSensitivity(int32_t mantissa, int32_t exponent, int transmission);

}  // namespace rz
