// Rules of the alarm page (AlarmWindow) of a processing output: the four
// level alarms shown in the output's unit, their order check, their store
// and the clamp of the levels to the output's measurable range.
//
// Controls inside the four alarm groups E_DANGER_HIGH, E_ALERT_HIGH,
// E_ALERT_LOW and E_DANGER_LOW carry the group's identifier in front of
// their own, joined by an underscore, since Qt wants unique object names:
// E_DANGER_HIGH_E_LEVEL, E_DANGER_HIGH_E_HYSTERISIS, E_DANGER_HIGH_E_DELAY,
// E_DANGER_HIGH_B_ENABLE, E_DANGER_HIGH_B_LATCH, E_DANGER_HIGH_P_TYPE.
#pragma once

#include <array>
#include <string>

#include "base/editor_field.h"
#include "cardcfg/card_config.h"
#include "editors/number_entry.h"
#include "editors/output_ref.h"

namespace rz {

// The identifier of control `id` inside the group of alarm `alarm` (record
// order: alert high, alert low, danger high, danger low).
std::string AlarmControlId(int alarm, const std::string& id);

// Brings the alarm levels of output `output` (0-based) of single function
// `channel` (0-based) into the output's measurable range and tells the user
// (message 469 for a position-type output, information 472 otherwise).
// True when a level changed. Outputs without a range are left alone.
bool ClampAlarmLevels(CardConfig& config, int channel, int output);

class AlarmRules {
 public:
  // Loading runs the range clamp of its own output (single functions).
  AlarmRules(CardConfig& config, int function, int output, bool dual);

  // Clamps (single functions) and shows the record's values again.
  void Load();
  FieldList Fields() const;
  void Change(const FieldChange& change);
  // Checks the typed numbers (1161) and the order of the enabled levels
  // (449; not for the second output of NB), writes the alarms and, for a
  // single function, clamps both of its outputs. False and nothing written
  // when a check failed.
  bool Store();

 private:
  struct Shown {
    NumberEntry level;
    NumberEntry hysteresis;
    NumberEntry delay;
    bool enable = false;
    bool latch = false;
  };
  const char* ValueFormat() const;
  std::string LevelRange() const;
  std::string HysteresisRange() const;

  OutputRef ref_;
  std::array<Shown, kAlarmsPerOutput> alarms_;
};

}  // namespace rz
