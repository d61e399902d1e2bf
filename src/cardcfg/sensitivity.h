// The sensitivity encoding of a vibration input (mantissa and exponent).
#pragma once

#include <cstdint>

namespace rz {

struct EncodedSensitivity {
  int32_t mantissa = 0;
  int32_t exponent = 0;
  bool valid = false;  // false: the value cannot be stored
};

// `sensitivity` in uA per unit (transmission 0) or mV per unit (1).
EncodedSensitivity EncodeSensitivity(double sensitivity, int transmission);
// Back to uA or mV per unit.
double DecodeSensitivity(int32_t mantissa, int32_t exponent, int transmission);

}  // namespace rz
