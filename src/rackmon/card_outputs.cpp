// The outputs viewer's outputs, built from a card configuration and read
// from the rack's live values with the storage thread's own decoding.
#include "rackmon/card_outputs.h"

#include <algorithm>

#include "base/fixed_text.h"
#include "cardcfg/units.h"
#include "rackmon/sample_queue.h"
#include "rackmon/storage.h"

namespace rz {
namespace {

// A speed bar without levels still needs a top: the largest speed word.
constexpr double kSpeedScaleWithoutLevels = 32767;
// Headroom over a speed's highest level, so that the level is not the top.
constexpr double kSpeedHeadroom = 1.25;

// A disabled alarm gives no level. With a full scale, the raw level is converted into the output's
// unit. With fsd 0, as for speeds, the raw level is used as it is.
std::optional<double> EnabledLevel(const LevelAlarm& alarm, int fsd) {
  if (!alarm.enable) return std::nullopt;
  return fsd ? ValueFromRaw(alarm.level, fsd) : static_cast<double>(alarm.level);
}

CardOutput ProcessingOutput(int32_t kind, int index, int output, const ProcOutput& out,
                            std::string tag, std::string unit) {
  CardOutput result;
  result.definition.kind = kind;
  result.definition.index = index;
  result.definition.output = output;
  result.definition.fsd = out.fsd;
  result.definition.unit = out.unit;
  result.definition.detection = out.detection;
  result.tag = std::move(tag);
  result.unit = std::move(unit);
  // The bar's top is the full scale. Only the high alert and high danger alarms become levels.
  result.scale = out.fsd;
  result.alert = EnabledLevel(out.alarm[kAlertHigh], out.fsd);
  result.danger = EnabledLevel(out.alarm[kDangerHigh], out.fsd);
  return result;
}

CardOutput SpeedOutput(const CardConfig& config, int input) {
  CardOutput result;
  result.definition.kind = kValueSpeed;
  result.definition.index = input;
  const SensorText& text = config.speed_text[input];
  // The fsd field carries the speed unit code: 0 means Hz, and any other value means RPM.
  result.definition.fsd = text.speed_unit;
  result.tag = GetText(text.tag);
  result.unit = text.speed_unit == 0 ? "Hz" : "RPM";
  // The two speed alarms: the first the alert, the second the danger level.
  const SpeedAlarmSet& alarms = config.speed_alarms[input];
  result.alert = EnabledLevel(alarms.alarm[0], 0);
  result.danger = EnabledLevel(alarms.alarm[1], 0);
  const double highest = std::max(result.alert.value_or(0), result.danger.value_or(0));
  // Example: alert 2500 and danger 3000 give a top of 3000 × 1.25 = 3750. With no enabled level
  // above zero, the top is 32767.
  result.scale = highest > 0 ? highest * kSpeedHeadroom : kSpeedScaleWithoutLevels;
  return result;
}

}  // namespace

// The order is fixed: speeds first, then single-function outputs by channel and output, then dual
// outputs.
std::vector<CardOutput> CardOutputs(const CardConfig& config, int slot) {
  std::vector<CardOutput> outputs;
  for (int i = 0; i < kSpeedChannels; ++i) {
    if (config.speed_input[i].source != 0) outputs.push_back(SpeedOutput(config, i));
  }
  for (int g = 0; g < kVibChannels; ++g) {
    if (config.vib_proc[g].kind == 0) continue;
    for (int o = 0; o < kOutputsPerChannel; ++o) {
      const ProcOutput& out = config.vib_proc[g].out[o];
      if (!out.used) continue;
      // Tags are stored per single output in channel order, so output o of channel g uses entry g
      // × kOutputsPerChannel + o.
      const int n = g * kOutputsPerChannel + o;
      outputs.push_back(ProcessingOutput(kValueSingle, g, o, out, GetText(config.out_tag[n]),
                                         OutputUnitName(config, g, o)));
    }
  }
  for (int d = 0; d < kDualChannels; ++d) {
    // A dual function has only output 0. It is listed only when the function has a kind and that
    // output is used.
    const ProcOutput& out = config.dual_proc[d].out[0];
    if (config.dual_proc[d].kind == 0 || !out.used) continue;
    outputs.push_back(ProcessingOutput(kValueDual, d, 0, out, GetText(config.dual_out_tag[d]),
                                       DualOutputUnitName(config, d)));
  }
  // The slot is set last, on every output alike, so the builders above need not know it.
  for (CardOutput& output : outputs) output.definition.slot = slot;
  return outputs;
}

OutputReading ReadOutput(const LiveValues& values, const CardOutput& output) {
  // The live values go into a zeroed sample, so ReadValue decodes them exactly as it decodes
  // stored samples. The sample's time stays 0.
  Sample sample{};
  sample.words = values;
  const ValueReading reading = ReadValue(sample, output.definition);
  OutputReading result;
  // A speed shows its word as it is. Every other output is scaled by its full scale.
  result.value = output.definition.kind == kValueSpeed
                     ? static_cast<double>(reading.word)
                     : ScaledOutputWord(reading.word, output.definition.fsd);
  result.alarm_state = AlarmFromFlags(output.definition.kind, reading.flags).state;
  return result;
}

LevelBand BandOf(const CardOutput& output, double value) {
  // The comparisons are strict, so a value equal to a level stays in the band below it. Danger is
  // tested first, so a value above both levels is danger.
  if (output.danger && value > *output.danger) return LevelBand::kDanger;
  if (output.alert && value > *output.alert) return LevelBand::kAlert;
  return LevelBand::kNormal;
}

}  // namespace rz
