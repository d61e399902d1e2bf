// Rules of the alarm page of a processing output.
#include "editors/alarm_rules.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/fixed_text.h"
#include "base/message_table.h"
#include "base/messages.h"
#include "cardcfg/code_tables.h"
#include "cardcfg/output_ranges.h"
#include "cardcfg/units.h"
#include "cardcfg/value_format.h"
#include "editors/alarm_order.h"

namespace rz {
namespace {

constexpr int kMsgOutOfOrder = 449;
constexpr int kMsgPositionClamped = 469;
constexpr int kMsgLevelsLowered = 472;
constexpr int kMsgFirstOutput = 248, kMsgSecondOutput = 249;

// Group identifier and type label message of each alarm, in record order.
constexpr const char* kGroups[kAlarmsPerOutput] = {"E_ALERT_HIGH", "E_ALERT_LOW", "E_DANGER_HIGH",
                                                   "E_DANGER_LOW"};
// Indexed by alarm in record order, like kGroups and kTypeFallbacks; a fallback is used when the
// table lacks the message.
constexpr int kTypeMessages[kAlarmsPerOutput] = {371, 372, 373, 374};
constexpr const char* kTypeFallbacks[kAlarmsPerOutput] = {"Alert high", "Alert low",
                                                          "Danger high", "Danger low"};

// Dual kinds whose output swings both ways: DHE, RST, RSC, DQSP, DQST.
bool SignedDual(int kind) {
  // Used by LevelRange: these dual kinds get the unlimited range text, other dual kinds 0 to fsd.
  return kind == 10 || kind == 11 || kind == 12 || kind == 17 || kind == 19;
}

// Truncates toward zero, then holds the result within kRawMin..kRawMax, so a level past the raw
// word's span lands on the nearer limit.
int Limited(double raw) {
  return static_cast<int>(std::clamp(std::trunc(raw), static_cast<double>(kRawMin),
                                     static_cast<double>(kRawMax)));
}

}  // namespace

// alarm must be 0..3; e.g. alarm 2 with "E_LEVEL" gives "E_DANGER_HIGH_E_LEVEL".
std::string AlarmControlId(int alarm, const std::string& id) {
  return std::string(kGroups[alarm]) + "_" + id;
}

// True only when some level was rewritten; bad indices, an unknown range or a zero fsd give false
// and leave the record untouched.
bool ClampAlarmLevels(CardConfig& config, int channel, int output) {
  if (channel < 0 || channel >= kVibChannels || output < 0 || output >= kOutputsPerChannel)
    return false;
  const std::optional<MeasurableRange> range = OutputRange(config, channel, output);
  if (!range) return false;
  const int kind = KindIndexOfSingle(config.vib_proc[channel].kind);
  // Position outputs are also raised to the low end of the range; other outputs are only lowered
  // from above.
  const bool position = IsPositionOutput(kind, output);
  ProcOutput& out = config.vib_proc[channel].out[output];
  if (out.fsd == 0) return false;  // no scale to compare a level on
  bool changed = false;
  for (LevelAlarm& alarm : out.alarm) {
    const double level = ValueFromRaw(alarm.level, out.fsd);
    int raw = alarm.level;
    if (level > range->high) {
      // The high limit truncates, so the new level stays at or under range->high; the low limit
      // adds 0.5 first, rounding a positive raw to the nearest step.
      raw = Limited(range->high * kFullScaleRaw / out.fsd);
    } else if (position && level < range->low) {
      raw = Limited(range->low * kFullScaleRaw / out.fsd + 0.5);
    }
    // Only a raw word that really moved is written and counted as a change.
    if (raw != alarm.level) {
      alarm.level = raw;
      changed = true;
    }
  }
  if (!changed) return false;
  // Position outputs report an error with function and output numbers appended; others report an
  // information message with the numbers filled into its text.
  if (position) {
    ShowError(FormatMessage(std::string("%s  (chan: %d  output: %d)"),
                            MessageOr(kZducMessages, kMsgPositionClamped,
                                      "Alarm levels brought into the measurable range"),
                            channel + 1, output + 1));
  } else {
    ShowInformation(MessageOr(kZducMessages, kMsgLevelsLowered,
                              "Alarm levels of function %d output %d lowered to the "
                              "measurable range",
                              channel + 1, output + 1));
  }
  return true;
}

AlarmRules::AlarmRules(CardConfig& config, int function, int output, bool dual)
    : ref_(config, function, output, dual) {
  // Loading at once may already clamp the stored levels and show a message.
  Load();
}

void AlarmRules::Load() {
  // Runs on every Load, so the record is clamped before the fields show its values; dual outputs
  // are not clamped.
  if (!ref_.Dual()) ClampAlarmLevels(ref_.Config(), ref_.Function(), ref_.Output());
  const ProcOutput& out = ref_.Out();
  for (int i = 0; i < kAlarmsPerOutput; ++i) {
    const LevelAlarm& alarm = out.alarm[i];
    alarms_[i].level.Show(ValueFromRaw(alarm.level, out.fsd), ValueFormat());
    alarms_[i].hysteresis.Show(ValueFromRaw(alarm.hysteresis, out.fsd), ValueFormat());
    alarms_[i].delay.Show(FromTenths(alarm.delay), kAlarmDelayEdit.format);
    alarms_[i].enable = alarm.enable != 0;
    alarms_[i].latch = alarm.latch != 0;
  }
}

const char* AlarmRules::ValueFormat() const { return FormatsForFullScale(ref_.Out().fsd).value; }

// Dual: signed kinds get the plain fsd range, others 0 to fsd; single: the measurable range when
// known, else the fsd range.
std::string AlarmRules::LevelRange() const {
  const int fsd = ref_.Out().fsd;
  if (ref_.Dual()) {
    if (SignedDual(ref_.Kind())) return OutputRangeText(fsd);
    return OutputRangeText(fsd, RangeLimits{0.0, static_cast<double>(fsd)});
  }
  const auto range = OutputRange(ref_.Config(), ref_.Function(), ref_.Output());
  if (!range) return OutputRangeText(fsd);
  return OutputRangeText(fsd, RangeLimits{range->low, range->high});
}

std::string AlarmRules::HysteresisRange() const {
  const int fsd = ref_.Out().fsd;
  if (ref_.Dual()) return HysteresisRangeText(fsd);
  const auto range = OutputRange(ref_.Config(), ref_.Function(), ref_.Output());
  if (!range) return HysteresisRangeText(fsd);
  return HysteresisRangeText(fsd, RangeLimits{range->low, range->high});
}

FieldList AlarmRules::Fields() const {
  FieldList fields;
  const bool first = ref_.Output() == 0;
  fields.push_back(LabelField("E_OUTPUT", MessageOr(kZducMessages, first ? kMsgFirstOutput : kMsgSecondOutput,
                                                    first ? "Output 1" : "Output 2")));
  const std::string unit = "(" + UnitName(ref_.Out().unit, GetText(ref_.UserUnit())) + ")";
  fields.push_back(LabelField("P_LEVEL_UNIT", unit));
  fields.push_back(LabelField("P_HYSTERISIS_UNIT", unit));
  // Both range texts are built once and shared by the four alarm rows.
  const std::string level_range = LevelRange();
  const std::string hysteresis_range = HysteresisRange();
  for (int i = 0; i < kAlarmsPerOutput; ++i) {
    const Shown& a = alarms_[i];
    fields.push_back(LabelField(AlarmControlId(i, "P_TYPE"),
                                MessageOr(kZducMessages, kTypeMessages[i], kTypeFallbacks[i])));
    fields.push_back(NumberField(AlarmControlId(i, "E_LEVEL"), a.level.Text(), level_range));
    fields.push_back(NumberField(AlarmControlId(i, "E_HYSTERISIS"), a.hysteresis.Text(),
                                 hysteresis_range));
    fields.push_back(NumberField(AlarmControlId(i, "E_DELAY"), a.delay.Text(), kAlarmDelayEdit.range));
    fields.push_back(CheckField(AlarmControlId(i, "B_ENABLE"), a.enable));
    fields.push_back(CheckField(AlarmControlId(i, "B_LATCH"), a.latch));
  }
  return fields;
}

// Each id is compared with all four alarms' controls; ids of other controls change nothing. Level
// and hysteresis entries are checked against ranges computed now.
void AlarmRules::Change(const FieldChange& change) {
  for (int i = 0; i < kAlarmsPerOutput; ++i) {
    Shown& a = alarms_[i];
    if (change.id == AlarmControlId(i, "E_LEVEL")) {
      a.level.Take(change.text, LevelRange(), ValueFormat());
    } else if (change.id == AlarmControlId(i, "E_HYSTERISIS")) {
      a.hysteresis.Take(change.text, HysteresisRange(), ValueFormat());
    } else if (change.id == AlarmControlId(i, "E_DELAY")) {
      a.delay.Take(change.text, kAlarmDelayEdit.range, kAlarmDelayEdit.format);
    } else if (change.id == AlarmControlId(i, "B_ENABLE")) {
      a.enable = change.index == 1;
    } else if (change.id == AlarmControlId(i, "B_LATCH")) {
      a.latch = change.index == 1;
    }
  }
}

// Every entry is checked before anything is written, so a single invalid field leaves the record
// untouched; the first invalid entry is reported.
bool AlarmRules::Store() {
  for (int i = 0; i < kAlarmsPerOutput; ++i) {
    const Shown& a = alarms_[i];
    if (!a.level.Valid()) return ReportInvalidEntry(a.level, LevelRange()), false;
    if (!a.hysteresis.Valid()) return ReportInvalidEntry(a.hysteresis, HysteresisRange()), false;
    if (!a.delay.Valid()) return ReportInvalidEntry(a.delay, kAlarmDelayEdit.range), false;
  }
  // The second output of NB measures another quantity whose alarms follow
  // no order.
  const bool nb_second = !ref_.Dual() && ref_.Output() == 1 && ref_.Kind() == kKindNB;
  if (!nb_second) {
    double levels[kAlarmsPerOutput];
    bool enabled[kAlarmsPerOutput];
    for (int i = 0; i < kAlarmsPerOutput; ++i) {
      levels[i] = alarms_[i].level.Value();
      enabled[i] = alarms_[i].enable;
    }
    // The order is checked on the values shown, with disabled alarms skipped.
    if (!AlarmLevelsInOrder(levels, enabled)) {
      ShowMessage(kZducMessages, kMsgOutOfOrder);
      return false;
    }
  }
  ProcOutput& out = ref_.Out();
  for (int i = 0; i < kAlarmsPerOutput; ++i) {
    const Shown& a = alarms_[i];
    LevelAlarm& alarm = out.alarm[i];
    // A value shown but not typed goes back as the word it came from:
    // raw -> value -> raw may land one step lower after truncation.
    if (a.level.Changed()) alarm.level = RawFromValue(a.level.Value(), out.fsd);
    if (a.hysteresis.Changed()) alarm.hysteresis = RawFromValue(a.hysteresis.Value(), out.fsd);
    // Delay is stored in tenths, truncated: 2.37 becomes 23.
    if (a.delay.Changed()) alarm.delay = static_cast<int32_t>(std::trunc(a.delay.Value() * 10.0));
    alarm.enable = a.enable ? 1 : 0;
    alarm.latch = a.latch ? 1 : 0;
  }
  if (!ref_.Dual()) {
    // Clamps every output of the function after the write, so a level entered above the measurable
    // range is lowered with its message rather than refused.
    for (int o = 0; o < kOutputsPerChannel; ++o) ClampAlarmLevels(ref_.Config(), ref_.Function(), o);
  }
  Load();  // the page goes on showing what the record now holds
  return true;
}

}  // namespace rz
