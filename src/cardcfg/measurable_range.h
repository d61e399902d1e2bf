// The estimated measurable range of a single-channel processing output, from
// its sensor's signal dynamic.
#pragma once

#include <optional>

#include "cardcfg/card_config.h"

namespace rz {

// Characteristic frequency of a single-channel function in Hz: the first
// filter word x 0.2 for BABB, the second filter word for NB; nullopt for
// other kinds.
std::optional<double> CharacteristicFrequency(const VibProcessing& function);

// |D x S x F| for output `output` (0, 1) of single-channel function `channel`
// (0..3): S the signal dynamic of the function's input, D the detection
// factor, F the unit conversion from the input to the output unit, through
// the function's characteristic frequency when the units measure different
// quantities (acceleration to velocity or displacement, velocity to
// displacement). nullopt when no estimate follows: other unit pairs, units
// without conversion, no usable frequency, or numbers out of range.
std::optional<double> MeasurableEstimate(const CardConfig& config, int channel,
                                         int output);

// The measurable range 0..E in the output unit: E is the estimate limited to
// the output's fsd, or fsd when there is no estimate or it is 0.
struct MeasurableRange {
  double low;
  double high;
};
MeasurableRange EstimatedRange(const CardConfig& config, int channel,
                               int output);

}  // namespace rz
