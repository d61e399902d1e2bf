// Pieces of card records that several tests build alike.
#pragma once

#include "cardcfg/card_config.h"
#include "cardcfg/sensitivity.h"

namespace rz::test {

inline constexpr int kUnitUm = 4;  // physical unit "um"
inline constexpr int kVoltageMode = 1;

// A connected proximity probe: 8 mV per um in voltage transmission, OK
// between 2 V and 16 V, so a position output reads 250..2000 um.
inline void SetProximityProbe(VibInput& input) {
  input.connected = 1;
  input.unit = kUnitUm;
  input.transmission = kVoltageMode;
  const EncodedSensitivity sens = EncodeSensitivity(8.0, kVoltageMode);
  input.sens_mantissa = sens.mantissa;
  input.sens_exponent = sens.exponent;
  input.upper_ok_level = 16000;  // mV
  input.lower_ok_level = 2000;
}

}  // namespace rz::test
