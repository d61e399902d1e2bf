// The rules of the speed alarm pane: the high and low alarm of one speed
// input, kept in RPM and shown in Hz or RPM.
//
// Control names. The pane's groups E_HIGH and E_LOW hold the same controls
// (E_LEVEL, E_HYSTERISIS, E_DELAY, B_ENABLE, B_LATCH, P_TYPE); a form needs
// unique names, so each control is named "<group>_<control>":
// E_HIGH_E_LEVEL, E_LOW_B_LATCH, E_HIGH_P_TYPE, ... The caption group is
// E_GROUP, the column labels P_LEVEL, P_HYSTERISIS, P_DELAY, P_ENABLE,
// P_LATCH, and the unit labels P_LEVEL_UNIT and P_HYSTERISIS_UNIT.
#pragma once

#include <map>
#include <string>

#include "base/editor_field.h"
#include "cardcfg/card_config.h"

namespace rz {

namespace speed_alarm_ids {
inline constexpr const char* kCaption = "E_GROUP";
inline constexpr const char* kGroups[kAlarmsPerSpeed] = {"E_HIGH", "E_LOW"};
inline constexpr const char* kLevelUnit = "P_LEVEL_UNIT";
inline constexpr const char* kHysteresisUnit = "P_HYSTERISIS_UNIT";
// "E_HIGH" + "E_LEVEL" -> "E_HIGH_E_LEVEL".
std::string Id(int alarm, const char* control);
}  // namespace speed_alarm_ids

// Delays go to the card as 16-bit words of tenths of a second.
inline constexpr const char* kSpeedDelayRange = "0.0..3276.7";

class SpeedAlarmRules {
 public:
  // `input` 0..1.
  SpeedAlarmRules(CardConfig& config, int input);

  // Takes the alarms and the speed unit from the record.
  void Load();
  // Shows the working copy in another speed unit (0 Hz, 1 RPM); the values
  // do not change.
  void SetUnit(int speed_unit);
  int Unit() const { return unit_; }
  FieldList Fields() const;
  void Change(const FieldChange& change);
  // False after message 450 (both alarms enabled, high below low) or a
  // typed value out of range.
  bool Validate() const;
  // Writes the working copy into the record (call after Validate).
  void Store();
  bool Edited() const { return edited_; }

 private:
  struct Alarm {
    double level = 0;       // RPM
    double hysteresis = 0;  // RPM
    double delay = 0;       // tenths of a second
    bool enable = false;
    bool latch = false;
  };
  double Factor() const;
  std::string Shown(double rpm) const;

  CardConfig& config_;
  int input_;
  int unit_ = 1;
  Alarm alarms_[kAlarmsPerSpeed];
  std::map<std::string, std::string> invalid_;  // typed texts out of range, by field
  bool edited_ = false;
};

}  // namespace rz
