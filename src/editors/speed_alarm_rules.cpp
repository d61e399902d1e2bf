// The rules of the speed alarm pane.
#include "editors/speed_alarm_rules.h"

#include <fmt/printf.h>

#include <cmath>

#include "base/message_table.h"
#include "base/messages.h"
#include "cardcfg/code_tables.h"
#include "cardcfg/value_format.h"
#include "editors/input_numbers.h"

namespace rz {
namespace {

constexpr int kMsgCaption = 273;
constexpr int kMsgHighType = 371;
constexpr int kMsgLowType = 372;
constexpr int kMsgHighHintHz = 429;
constexpr int kMsgHighHintRpm = 430;
constexpr int kMsgLowHintHz = 431;
constexpr int kMsgLowHintRpm = 432;
constexpr int kMsgHighBelowLow = 450;  // speed input number
constexpr const char* kDelayFormat = "%.1lf";
// A product like 2.3 x 10 lands just below 23; this keeps it at 23 without
// lifting a typed 2.35 above 23.
constexpr double kTruncationSlack = 1e-9;

// A missing message shows its own number as text.
std::string Text(int number) {
  return MessageOr(kZducMessages, number, fmt::sprintf("%d", number));
}

// Shifts the value by the slack away from zero before the cast truncates toward zero: 2.3 s times
// 10 is 22.999999999999996 tenths and casts to 23, while about 23.5 from a typed 2.35 still casts
// to 23.
int Truncated(double value) {
  return static_cast<int>(value + (value < 0 ? -kTruncationSlack : kTruncationSlack));
}

}  // namespace

std::string speed_alarm_ids::Id(int alarm, const char* control) {
  // `alarm` indexes kGroups, so it must be 0 (high) or 1 (low).
  return std::string(kGroups[alarm]) + "_" + control;
}

SpeedAlarmRules::SpeedAlarmRules(CardConfig& config, int input)
    : config_(config), input_(input) {
  Load();
}

void SpeedAlarmRules::Load() {
  const SpeedAlarmSet& set = config_.speed_alarms[input_];
  for (int a = 0; a < kAlarmsPerSpeed; ++a) {
    alarms_[a].level = set.alarm[a].level;
    alarms_[a].hysteresis = set.alarm[a].hysteresis;
    alarms_[a].delay = set.alarm[a].delay;
    // Any nonzero card flag reads as set.
    alarms_[a].enable = set.alarm[a].enable != 0;
    alarms_[a].latch = set.alarm[a].latch != 0;
  }
  // Any stored unit other than Hz is treated as RPM.
  unit_ = config_.speed_text[input_].speed_unit == kSpeedUnitHz ? kSpeedUnitHz : kSpeedUnitRpm;
  invalid_.clear();
  edited_ = false;
}

void SpeedAlarmRules::SetUnit(int speed_unit) {
  // Values typed but out of range are dropped: they were never taken.
  invalid_.clear();
  unit_ = speed_unit == kSpeedUnitHz ? kSpeedUnitHz : kSpeedUnitRpm;
}

// Speeds are kept in RPM; shown in Hz they are divided by 60, so 3000 RPM shows as 50.
double SpeedAlarmRules::Factor() const { return unit_ == kSpeedUnitHz ? 60.0 : 1.0; }

std::string SpeedAlarmRules::Shown(double rpm) const {
  return fmt::sprintf(SpeedEditFormat(unit_).format, rpm / Factor());
}

FieldList SpeedAlarmRules::Fields() const {
  using namespace speed_alarm_ids;
  const EditFormat format = SpeedEditFormat(unit_);
  const std::string unit = fmt::sprintf("(%s)", SpeedUnitName(unit_));
  const bool hz = unit_ == kSpeedUnitHz;
  FieldList fields;
  fields.push_back(LabelField(kCaption, Text(kMsgCaption)));
  fields.push_back(LabelField(kLevelUnit, unit));
  fields.push_back(LabelField(kHysteresisUnit, unit));
  // A field whose typed text was refused keeps showing that text instead of the working value, so
  // the user can correct it.
  auto text = [this](const std::string& id, const std::string& valid) {
    auto it = invalid_.find(id);
    return it == invalid_.end() ? valid : it->second;
  };
  for (int a = 0; a < kAlarmsPerSpeed; ++a) {
    const Alarm& alarm = alarms_[a];
    fields.push_back(LabelField(Id(a, "P_TYPE"), Text(a == 0 ? kMsgHighType : kMsgLowType)));
    const std::string level_id = Id(a, "E_LEVEL");
    EditorField level = NumberField(level_id, text(level_id, Shown(alarm.level)), format.range);
    level.hint = Text(a == 0 ? (hz ? kMsgHighHintHz : kMsgHighHintRpm)
                             : (hz ? kMsgLowHintHz : kMsgLowHintRpm));
    fields.push_back(level);
    const std::string hysteresis_id = Id(a, "E_HYSTERISIS");
    fields.push_back(NumberField(hysteresis_id, text(hysteresis_id, Shown(alarm.hysteresis)),
                                 format.range));
    const std::string delay_id = Id(a, "E_DELAY");
    // The delay is kept in tenths and shown in seconds with one decimal: 25 shows as "2.5".
    fields.push_back(NumberField(
        delay_id, text(delay_id, fmt::sprintf(kDelayFormat, alarm.delay / 10.0)), kSpeedDelayRange));
    fields.push_back(CheckField(Id(a, "B_ENABLE"), alarm.enable));
    fields.push_back(CheckField(Id(a, "B_LATCH"), alarm.latch));
  }
  return fields;
}

void SpeedAlarmRules::Change(const FieldChange& change) {
  using namespace speed_alarm_ids;
  for (int a = 0; a < kAlarmsPerSpeed; ++a) {
    Alarm& alarm = alarms_[a];
    const bool is_delay = change.id == Id(a, "E_DELAY");
    // Each alarm's ids are tried in turn; the first that names the change handles it and returns,
    // and an id of neither alarm changes nothing.
    double* target = change.id == Id(a, "E_LEVEL")          ? &alarm.level
                     : change.id == Id(a, "E_HYSTERISIS") ? &alarm.hysteresis
                     : is_delay                            ? &alarm.delay
                                                           : nullptr;
    if (target) {
      // edited_ is set even when the typed text is then refused.
      edited_ = true;
      auto value =
          ReadReal(change.text, is_delay ? kSpeedDelayRange : SpeedEditFormat(unit_).range);
      // A refused text is kept for display and for Validate, and the working value stays as it
      // was.
      if (!value) {
        invalid_[change.id] = change.text;
        return;
      }
      invalid_.erase(change.id);
      *target = is_delay ? *value * 10.0 : *value * Factor();
      return;
    }
    if (change.id == Id(a, "B_ENABLE")) {
      edited_ = true;
      // Index 1 is the checked state.
      alarm.enable = change.index == 1;
      return;
    }
    if (change.id == Id(a, "B_LATCH")) {
      edited_ = true;
      alarm.latch = change.index == 1;
      return;
    }
  }
}

bool SpeedAlarmRules::Validate() const {
  if (!invalid_.empty()) {
    // Only the first refused field in the map's key order is reported; its id picks the delay
    // range or the current unit's speed range.
    const auto& [id, text] = *invalid_.begin();
    const bool delay = id.find("E_DELAY") != std::string::npos;
    ShowMessage(kZducMessages, kMsgValueOutOfRange, text,
                std::string(delay ? kSpeedDelayRange : SpeedEditFormat(unit_).range));
    return false;
  }
  const Alarm& high = alarms_[0];
  const Alarm& low = alarms_[1];
  // Checked only when both alarms are enabled; the input number is shown 1-based.
  if (high.enable && low.enable && high.level < low.level) {
    ShowMessage(kZducMessages, kMsgHighBelowLow, input_ + 1);
    return false;
  }
  return true;
}

void SpeedAlarmRules::Store() {
  SpeedAlarmSet& set = config_.speed_alarms[input_];
  for (int a = 0; a < kAlarmsPerSpeed; ++a) {
    const Alarm& alarm = alarms_[a];
    // Speeds to the nearest RPM; delays truncated to tenths.
    set.alarm[a].level = static_cast<int32_t>(std::floor(alarm.level + 0.5));
    set.alarm[a].hysteresis = static_cast<int32_t>(std::floor(alarm.hysteresis + 0.5));
    // Truncated keeps a product such as 22.999999999999996 at 23.
    set.alarm[a].delay = Truncated(alarm.delay);
    set.alarm[a].enable = alarm.enable ? 1 : 0;
    set.alarm[a].latch = alarm.latch ? 1 : 0;
  }
}

}  // namespace rz
