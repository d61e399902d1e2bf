// The output range rules shared by the editors and the download check: the
// measurable range of a single-channel output and the limit it puts on the
// adaptive factors.
#pragma once

#include <optional>

#include "cardcfg/card_config.h"
#include "cardcfg/measurable_range.h"

namespace rz {

// True for the outputs whose range follows from the sensor's OK levels: the
// first output of PS, HE, SEP, QSP and QST and the second output of RS.
// `output` is 0-based.
bool IsPositionOutput(int kind_index, int output);

// Range of a position-type output (channel, output 0-based) in the output
// unit: the OK levels seen through the sensitivity, less the set point,
// limited to -fsd..fsd. nullopt when the output is not position-type or the
// sensitivity or the unit conversion leaves no range.
std::optional<MeasurableRange> PositionRange(const CardConfig& config,
                                             int channel, int output);

// The range that bounds the alarms and adaptive factors of an output: the
// position rule, the estimate from the signal dynamic for the first output
// of BABB, NB, RS, EC, BBP, NBFS and the second of BABB, EC, BBP; nullopt for
// every other output, which is not bounded.
std::optional<MeasurableRange> OutputRange(const CardConfig& config,
                                           int channel, int output);

// Outcome of the factor limit, factors in tenths as stored.
struct FactorLimit {
  std::optional<int> high_tenths;  // set when a factor was lowered by it
  std::optional<int> low_tenths;
  bool Lowered() const { return high_tenths || low_tenths; }
};

// Lowers every adaptive factor of an output (in the record, tenths) that
// would carry an enabled alarm level beyond the output's range:
// factor <= trunc(high / H x 10) tenths for H the largest positive enabled
// level, and likewise trunc(low / L x 10) for L the most negative enabled
// level when the range's low end is negative; never below 1 (0.1). Bands
// that are off (1000) and unused (0) are left alone. Levels are taken in
// the output unit (raw x fsd / 16383). The caller shows messages 539 and 540.
FactorLimit LimitAdaptiveFactors(ProcOutput& output,
                                 const MeasurableRange& range);

// Applies LimitAdaptiveFactors to output `output` of channel `channel`
// (0-based) when it has a range, showing message 539 and 540 of
// ZDUCMessages with the lowered factor. True when a factor changed.
bool CheckAdaptiveFactors(CardConfig& config, int channel, int output);

}  // namespace rz
