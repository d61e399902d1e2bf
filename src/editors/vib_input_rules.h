// The rules of one vibration input page: sensor choice from the library,
// sensitivity and unit conversion, OK levels, enabling, load and store.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/editor_field.h"
#include "cardcfg/card_config.h"
#include "cardcfg/sensor_library.h"

namespace rz {

// Controls of the "Input" form.
namespace vib_ids {
inline constexpr const char* kFamily = "E_SENSOR_FAMILY";
inline constexpr const char* kType = "E_SENSOR_TYPE";
inline constexpr const char* kConditioner = "E_CONDITIONER";
inline constexpr const char* kTag = "E_SENSOR_LABEL";
inline constexpr const char* kConnected = "E_SENSOR_CONNECTED";
inline constexpr const char* kConnectedNo = "E_SENSOR_CONNECTED_NO";
inline constexpr const char* kConnectedYes = "E_SENSOR_CONNECTED_YES";
inline constexpr const char* kUnit = "E_SENSOR_SENSITIVITY_UNIT";
inline constexpr const char* kUserUnit = "E_USER_DEF";
inline constexpr const char* kUserUnitLabel = "P_USER_DEF";
inline constexpr const char* kPowerSupply = "E_SENSOR_POWER_SUPPLY";
inline constexpr const char* kTransmission = "E_SIGNAL_TRANSMISSION_MODE";
inline constexpr const char* kCurrent = "E_STM_CURRENT";
inline constexpr const char* kVoltage = "E_STM_VOLTAGE";
inline constexpr const char* kSensitivity = "E_SIGNAL_SENSITIVITY";
inline constexpr const char* kDynamic = "E_SIGNAL_DYNAMIC";
inline constexpr const char* kUpperOk = "E_UPPER_OK_LEVEL";
inline constexpr const char* kLowerOk = "E_LOWER_OK_LEVEL";
inline constexpr const char* kSensitivityLabel = "P_SIGNAL_SENSITIVITY";
inline constexpr const char* kDynamicLabel = "P_SIGNAL_DYNAMIC";
inline constexpr const char* kUpperOkLabel = "P_UPPER_OK_LEVEL";
inline constexpr const char* kLowerOkLabel = "P_LOWER_OK_LEVEL";
inline constexpr const char* kPassiveLabel = "P_PASSIVE";
}  // namespace vib_ids

// The library's vibration families offered on the page: none, AC, DC, ADC.
inline constexpr int kVibFamilies[] = {0, 1, 2, 3};
// Range of OK levels: the card takes them as 16-bit words.
inline constexpr const char* kOkLevelRange = "-32768..32767";
inline constexpr const char* kDynamicRange = "0..32767";
inline constexpr int kMaxDynamic = 32767;
// Literal text of the sensitivity refusal.
inline constexpr const char* kSensitivityOverflow = "Signal Sensitivity over/underflow";

class VibInputRules {
 public:
  // `input` 0..3. The library must outlive the rules.
  VibInputRules(CardConfig& config, int input, const SensorLibrary& sensors);

  // Takes every shown value from the record again.
  void Load();
  FieldList Fields() const;
  // A change the user made; refusals and corrections show their message.
  void Change(const FieldChange& change);
  // Validates and writes the shown values into the record. False after the
  // refusal's message; the record is then left as it was.
  bool Store();
  // The user changed something since the last load.
  bool Edited() const { return edited_; }
  // The tab caption with the tag as shown now.
  std::string TabCaption() const;

 private:
  void ChooseFamily(int index);
  void ChooseType(int index);
  void ChooseConditioner(int index);
  void FillTypes(const std::string& keep);
  void FillConditioners(const std::string& keep);
  void TakeDefaults(const SensorEntry& entry, bool keep_connected);
  void ChooseConnected(int index);
  void ChooseUnit(int unit);
  void SetSensitivity(double value);
  void EditNumber(const std::string& id, const std::string& text);
  int FamilyCode() const;
  std::string TypeName() const;
  std::string ConditionerName() const;
  std::string UnitNameShown() const;
  std::string ElectricalUnit() const;
  std::string NumberText(const std::string& id, const std::string& valid_text) const;

  CardConfig& config_;
  int input_;
  const SensorLibrary& sensors_;

  std::vector<int> families_;  // family codes, by list entry
  int family_index_ = 0;
  std::vector<std::string> types_;
  int type_index_ = -1;
  bool library_types_ = false;  // the family has types in the library
  std::vector<std::string> conditioners_;
  int conditioner_index_ = -1;
  std::string tag_;
  std::string user_unit_;
  int connected_ = 0;
  int unit_ = 0;  // the last sensitivity unit shown
  int power_supply_ = 0;
  int transmission_ = 0;
  double sensitivity_ = 0;         // uA or mV per unit, as shown
  std::string sensitivity_text_;  // as shown; may be one that cannot be stored
  // The stored encoding is kept unless the sensitivity or the mode changed:
  // one value has several encodings, and an untouched page keeps its bytes.
  bool sensitivity_changed_ = false;
  double dynamic_ = 0;             // unrounded between unit changes
  int upper_ok_ = 0;
  int lower_ok_ = 0;
  // Typed texts that are no number within their field's range, by field.
  std::map<std::string, std::string> invalid_;
  bool edited_ = false;
};

}  // namespace rz
