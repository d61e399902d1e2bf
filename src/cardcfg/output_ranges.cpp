// The output range rules shared by the editors and the download check.
#include "cardcfg/output_ranges.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "cardcfg/code_tables.h"
#include "cardcfg/sensitivity.h"
#include "cardcfg/units.h"

namespace rz {
namespace {

constexpr int kFactorOff = 1000;  // a band in which the alarms are off
constexpr int kSmallestFactor = 1;  // 0.1, the smallest factor a band can hold

bool SetPointReducedByOffset(int kind) {
  return kind == kKindPS || kind == kKindHE || kind == kKindSEP ||
         kind == kKindQSP || kind == kKindQST;
}

bool HasEstimate(int kind, int output) {
  switch (kind) {
    case kKindBABB: case kKindEC: case kKindBBP: return true;
    case kKindNB: case kKindRS: case kKindNBFS: return output == 0;
    default: return false;
  }
}

bool ValidChannel(int channel, int output) {
  return channel >= 0 && channel < kVibChannels && output >= 0 &&
         output < kOutputsPerChannel;
}

// Number of tenths that keeps `level` x factor within `end`. A level more
// than ten times beyond the range would give 0, which the card takes as a
// factor and would bring every alarm level of the output to zero: such a
// level is itself out of range, so the smallest factor is kept instead.
int TenthsLimit(double end, double level) {
  return std::max(kSmallestFactor, static_cast<int>(std::trunc(end / level * 10.0)));
}

// Lowers the active factors above `limit`; true when one changed.
bool LowerFactors(ProcOutput& output, int limit) {
  bool lowered = false;
  const int count = output.adaptive_mode == 7 ? 1 : kAdaptiveBands;
  for (int i = 0; i < count; ++i) {
    int& factor = output.adaptive_factor[i];
    if (factor != 0 && factor != kFactorOff && factor > limit) {
      factor = limit;
      lowered = true;
    }
  }
  return lowered;
}

}  // namespace

bool IsPositionOutput(int kind_index, int output) {
  if (output == 0) return SetPointReducedByOffset(kind_index);
  return output == 1 && kind_index == kKindRS;
}

std::optional<MeasurableRange> PositionRange(const CardConfig& config,
                                             int channel, int output) {
  if (!ValidChannel(channel, output)) return std::nullopt;
  const VibProcessing& function = config.vib_proc[channel];
  const int kind = KindIndexOfSingle(function.kind);
  if (!IsPositionOutput(kind, output) || function.input < 0 ||
      function.input >= kVibChannels) {
    return std::nullopt;
  }
  const VibInput& input = config.vib_input[function.input];
  const ProcOutput& out = function.out[output];
  double upper = input.upper_ok_level;  // uA or mV, like the sensitivity
  double lower = input.lower_ok_level;
  if (SetPointReducedByOffset(kind)) {
    upper -= function.filter[3];
    lower -= function.filter[3];
  }
  std::optional<double> factor = input.unit == out.unit
                                     ? std::optional<double>(1.0)
                                     : ConversionFactor(input.unit, out.unit);
  if (!factor || *factor == 0) return std::nullopt;
  double s = DecodeSensitivity(input.sens_mantissa, input.sens_exponent,
                               input.transmission) / *factor;
  if (s == 0 || !std::isfinite(s)) return std::nullopt;
  const bool inverted = kind == kKindRS ||
                        ((kind == kKindPS || kind == kKindHE || kind == kKindSEP) &&
                         function.filter[2] == 1);
  if (inverted) s = -s;
  const double set_point = ValueFromRaw(function.filter[0], out.fsd);
  const double fsd = std::abs(out.fsd);
  const double a = upper / s, b = lower / s;
  return MeasurableRange{std::clamp(std::min(a, b) - set_point, -fsd, fsd),
                         std::clamp(std::max(a, b) - set_point, -fsd, fsd)};
}

std::optional<MeasurableRange> OutputRange(const CardConfig& config,
                                           int channel, int output) {
  if (!ValidChannel(channel, output)) return std::nullopt;
  const int kind = KindIndexOfSingle(config.vib_proc[channel].kind);
  if (IsPositionOutput(kind, output)) return PositionRange(config, channel, output);
  if (HasEstimate(kind, output)) return EstimatedRange(config, channel, output);
  return std::nullopt;
}

// The bound applies to every enabled alarm: a level that the factor carries
// beyond the range would never be reached by the measured value, so that
// alarm could never trip. The largest positive and the most negative enabled
// levels are the binding ones; with the levels in their usual order these
// are danger high and danger low, so taking the alert levels for the high
// side would leave danger high unbounded.
FactorLimit LimitAdaptiveFactors(ProcOutput& output,
                                 const MeasurableRange& range) {
  FactorLimit result;
  if (output.adaptive_mode == 0) return result;
  double highest = 0, lowest = 0;
  for (const LevelAlarm& alarm : output.alarm) {
    if (!alarm.enable) continue;
    const double level = ValueFromRaw(alarm.level, output.fsd);
    highest = std::max(highest, level);
    lowest = std::min(lowest, level);
  }
  if (highest > 0 && range.high > 0) {
    const int limit = TenthsLimit(range.high, highest);
    if (LowerFactors(output, limit)) result.high_tenths = limit;
  }
  if (lowest < 0 && range.low < 0) {
    const int limit = TenthsLimit(range.low, lowest);
    if (LowerFactors(output, limit)) result.low_tenths = limit;
  }
  return result;
}

bool CheckAdaptiveFactors(CardConfig& config, int channel, int output) {
  const std::optional<MeasurableRange> range = OutputRange(config, channel, output);
  if (!range) return false;
  const FactorLimit limit =
      LimitAdaptiveFactors(config.vib_proc[channel].out[output], *range);
  if (limit.high_tenths) ShowMessage("ZDUCMessages", 539, *limit.high_tenths * 0.1);
  if (limit.low_tenths) ShowMessage("ZDUCMessages", 540, *limit.low_tenths * 0.1);
  return limit.Lowered();
}

}  // namespace rz
