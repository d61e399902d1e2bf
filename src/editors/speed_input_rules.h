// The rules of one speed input page: sensor choice from the library's speed
// family, speed source and tacho output, tacho ratio, OK levels, and the
// speed unit that the embedded alarm pane follows.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/editor_field.h"
#include "cardcfg/card_config.h"
#include "cardcfg/sensor_library.h"
#include "editors/speed_alarm_rules.h"

namespace rz {

// Controls of the "SpeedControl" form.
namespace speed_ids {
inline constexpr const char* kType = "E_SENSOR_TYPE";
inline constexpr const char* kConditioner = "E_CONDITIONER";
inline constexpr const char* kTag = "E_SENSOR_LABEL";
inline constexpr const char* kSource = "E_SPEED_SENSOR_CONNECTED";
inline constexpr const char* kTachoOut = "E_TACHO_OUT";
inline constexpr const char* kSpeedUnit = "E_SPEED_UNIT";
inline constexpr const char* kHz = "E_SPEED_UNIT_HZ";
inline constexpr const char* kRpm = "E_SPEED_UNIT_RPM";
inline constexpr const char* kTransmission = "E_STM";
inline constexpr const char* kCurrent = "E_STM_CURRENT";
inline constexpr const char* kVoltage = "E_STM_VOLTAGE";
inline constexpr const char* kEdge = "E_SPEED_SENSOR_EDGE";
inline constexpr const char* kRising = "E_SSE_RAISING";
inline constexpr const char* kFalling = "E_SSE_FALLING";
inline constexpr const char* kUpperOk = "E_SPEED_UPPER_OK_LEVEL";
inline constexpr const char* kLowerOk = "E_SPEED_LOWER_OK_LEVEL";
inline constexpr const char* kNumerator = "E_TACHO_RATIO_NUM";
inline constexpr const char* kDenominator = "E_TACHO_RATIO_DEN";
inline constexpr const char* kWheel = "E_SPEED_PHONIC_WHEEL_NUMBER";
inline constexpr const char* kRatio = "E_TACHO_RATIO";
inline constexpr const char* kUpperOkLabel = "P_UPPER_OK_LEVEL";
inline constexpr const char* kLowerOkLabel = "P_LOWER_OK_LEVEL";
}  // namespace speed_ids

// Entries of the edge choice: the record's `edge` is the entry's index.
inline constexpr int kEdgeRising = 0;
inline constexpr int kEdgeFalling = 1;
inline constexpr int kSpeedSources = 10;  // none, own sensor, sources 1..8
inline constexpr int kTachoOutputs = 9;   // none, outputs 1..8
// Phonic wheel number and tacho ratio terms are never 0.
inline constexpr const char* kSpeedTermRange = "1..32767";

class SpeedInputRules {
 public:
  // `input` 0..1. The library must outlive the rules.
  SpeedInputRules(CardConfig& config, int input, const SensorLibrary& sensors);

  void Load();
  FieldList Fields() const;
  void Change(const FieldChange& change);
  // The alarm pane validates first (450), then the page; both are written
  // into the record. False after the refusal's message, record unchanged.
  bool Store();
  bool Edited() const { return edited_ || alarm_.Edited(); }
  std::string TabCaption() const;
  // The embedded alarm pane's rules, bound to their own form.
  SpeedAlarmRules& Alarm() { return alarm_; }
  const SpeedAlarmRules& Alarm() const { return alarm_; }

 private:
  void ChooseType(int index);
  void ChooseSource(int index);
  void FillConditioners(const std::string& keep);
  void EditNumber(const std::string& id, const std::string& text);
  std::string TypeName() const;
  std::string ConditionerName() const;
  std::string NumberText(const std::string& id, int value) const;

  CardConfig& config_;
  int input_;
  const SensorLibrary& sensors_;
  SpeedAlarmRules alarm_;

  std::vector<std::string> types_;
  int type_index_ = -1;
  bool library_types_ = false;
  std::vector<std::string> conditioners_;
  int conditioner_index_ = -1;
  std::string tag_;
  int speed_unit_ = 1;
  int source_ = 0;
  int tacho_out_ = 0;
  int transmission_ = 0;
  int edge_ = 0;
  int wheel_ = 1;
  int numerator_ = 1;
  int denominator_ = 1;
  int upper_ok_ = 0;
  int lower_ok_ = 0;
  std::map<std::string, std::string> invalid_;
  bool edited_ = false;
};

}  // namespace rz
