// The rules of one vibration input page.
#include "editors/vib_input_rules.h"

#include <fmt/printf.h>

#include <algorithm>

#include "base/fixed_text.h"
#include "base/message_table.h"
#include "base/messages.h"
#include "cardcfg/code_tables.h"
#include "cardcfg/sensitivity.h"
#include "cardcfg/units.h"
#include "editors/input_numbers.h"

namespace rz {
namespace {

constexpr int kMsgNo = 112;
constexpr int kMsgYes = 215;
constexpr int kMsgCurrent = 28;
constexpr int kMsgVoltage = 213;
constexpr int kMsgFirstPowerSupply = 348;
constexpr int kPowerSupplies = 5;
constexpr int kMsgSensitivity = 174;
constexpr int kMsgDynamic = 173;
constexpr int kMsgUpperOk = 202;
constexpr int kMsgLowerOk = 92;
constexpr int kMsgPassive = 455;
constexpr int kMsgPowered = 456;
constexpr int kMsgDynamicHint = 428;   // dynamic, unit name
constexpr int kMsgCurrentHint = 645;   // sensitivity x 0.3245, unit name
constexpr int kMsgOkLevelsCrossed = 201;
constexpr int kMsgInputInUse = 208;    // input number, function list
constexpr int kMsgDynamicLimited = 647;
// uA per unit across the card's input resistor give this many mV per unit.
constexpr double kInputResistorKiloOhm = 0.3245;
// The tag is cut to this length both when typed (Change) and when stored (SetText).
constexpr size_t kTagLength = 16;

// A missing message shows its own number as text, e.g. "215".
std::string Text(int number) { return MessageOr(kZducMessages, number, fmt::sprintf("%d", number)); }

// %g gives six significant digits and no trailing zeros, e.g. 2.5 shows as "2.5".
std::string SensitivityText(double value) { return fmt::sprintf("%g", value); }

// Index of `name` in `names`, or -1.
int IndexOf(const std::vector<std::string>& names, const std::string& name) {
  auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

}  // namespace

// Loads at once, so Fields() is valid before any Change. The config and the library are held by
// reference, not copied.
VibInputRules::VibInputRules(CardConfig& config, int input, const SensorLibrary& sensors)
    : config_(config), input_(input), sensors_(sensors) {
  Load();
}

// Gives 0 when the index is outside the family list.
int VibInputRules::FamilyCode() const {
  return family_index_ >= 0 && family_index_ < static_cast<int>(families_.size())
             ? families_[family_index_]
             : 0;
}

std::string VibInputRules::TypeName() const {
  return type_index_ >= 0 && type_index_ < static_cast<int>(types_.size()) ? types_[type_index_]
                                                                            : std::string();
}

std::string VibInputRules::ConditionerName() const {
  return conditioner_index_ >= 0 && conditioner_index_ < static_cast<int>(conditioners_.size())
             ? conditioners_[conditioner_index_]
             : std::string();
}

std::string VibInputRules::UnitNameShown() const { return UnitName(unit_, user_unit_); }

std::string VibInputRules::ElectricalUnit() const { return SensitivityUnitName(transmission_); }

// The family's types in file order, each once; `keep` (a stored name the
// library lacks) is added so that loading never loses it.
void VibInputRules::FillTypes(const std::string& keep) {
  // library_types_ is set before the kept name is added, so it tells only whether the library
  // itself had names. With "A", "B" from the library and keep "C", the list becomes A, B, C with
  // index 2. With no keep, the first name is chosen, or -1 when the list is empty.
  types_.clear();
  const int family = FamilyCode();
  for (int i = 0; i < sensors_.Count(family); ++i) {
    const std::string& name = sensors_.Entry(family, i)->sensor_type;
    if (IndexOf(types_, name) < 0) types_.push_back(name);
  }
  library_types_ = !types_.empty();
  if (!keep.empty() && IndexOf(types_, keep) < 0) types_.push_back(keep);
  type_index_ = keep.empty() ? (types_.empty() ? -1 : 0) : IndexOf(types_, keep);
}

// Lists only the conditioners the library pairs with the current type, each once. The kept name
// and the index follow the same rule as FillTypes.
void VibInputRules::FillConditioners(const std::string& keep) {
  conditioners_.clear();
  const int family = FamilyCode();
  const std::string type = TypeName();
  for (int i = 0; i < sensors_.Count(family); ++i) {
    const SensorEntry* entry = sensors_.Entry(family, i);
    if (entry->sensor_type == type && IndexOf(conditioners_, entry->conditioner) < 0)
      conditioners_.push_back(entry->conditioner);
  }
  if (!keep.empty() && IndexOf(conditioners_, keep) < 0) conditioners_.push_back(keep);
  conditioner_index_ =
      keep.empty() ? (conditioners_.empty() ? -1 : 0) : IndexOf(conditioners_, keep);
}

void VibInputRules::Load() {
  const SensorText& text = config_.vib_text[input_];
  const VibInput& in = config_.vib_input[input_];
  // A stored family code missing from kVibFamilies is appended and chosen, so loading keeps it.
  families_.assign(std::begin(kVibFamilies), std::end(kVibFamilies));
  auto known = std::find(families_.begin(), families_.end(), text.family);
  if (known == families_.end()) {
    families_.push_back(text.family);
    family_index_ = static_cast<int>(families_.size()) - 1;
  } else {
    family_index_ = static_cast<int>(known - families_.begin());
  }
  const std::string stored_type = GetText(text.sensor_type);
  FillTypes(stored_type);
  // FillTypes("") would have chosen the first library type, so the choice is reset here. The
  // conditioner list then holds at most the stored name.
  if (stored_type.empty()) {
    // A new record names no type: nothing is chosen until the user picks one.
    type_index_ = -1;
    conditioners_.clear();
    conditioner_index_ = -1;
    const std::string stored_conditioner = GetText(text.conditioner);
    if (!stored_conditioner.empty()) {
      conditioners_.push_back(stored_conditioner);
      conditioner_index_ = 0;
    }
  } else {
    FillConditioners(GetText(text.conditioner));
  }
  tag_ = GetText(text.tag);
  user_unit_ = GetText(config_.vib_user_unit[input_]);
  connected_ = in.connected ? 1 : 0;
  unit_ = in.unit;
  power_supply_ = in.power_supply;
  transmission_ = in.transmission;
  // Decoded with the stored transmission. Because sensitivity_changed_ is cleared, Store reuses
  // the stored mantissa and exponent unless something touches the sensitivity.
  sensitivity_ = DecodeSensitivity(in.sens_mantissa, in.sens_exponent, in.transmission);
  sensitivity_text_ = SensitivityText(sensitivity_);
  sensitivity_changed_ = false;
  dynamic_ = in.signal_dynamic;
  upper_ok_ = in.upper_ok_level;
  lower_ok_ = in.lower_ok_level;
  invalid_.clear();
  edited_ = false;
}

// A value that failed to parse shows as typed until it is corrected or replaced.
std::string VibInputRules::NumberText(const std::string& id,
                                      const std::string& valid_text) const {
  auto it = invalid_.find(id);
  return it == invalid_.end() ? valid_text : it->second;
}

FieldList VibInputRules::Fields() const {
  using namespace vib_ids;
  // Every electrical field is disabled while the input is not connected.
  const bool on = connected_ == 1;
  const std::string unit_name = UnitNameShown();
  const std::string electrical = ElectricalUnit();
  FieldList fields;

  std::vector<std::string> family_names;
  for (int code : families_) {
    const std::string name = SensorFamilyName(code);
    // A family with no known name is shown by its code, e.g. "7".
    family_names.push_back(name.empty() ? fmt::sprintf("%d", code) : name);
  }
  fields.push_back(ChoiceField(kFamily, family_names, family_index_));
  fields.push_back(ChoiceField(kType, types_, type_index_, library_types_));
  fields.push_back(ChoiceField(kConditioner, conditioners_, conditioner_index_, library_types_));
  EditorField tag = TextField(kTag, tag_);
  tag.max_length = kTagLength;
  fields.push_back(tag);

  EditorField connected = ChoiceField(kConnected, {Text(kMsgNo), Text(kMsgYes)}, connected_);
  connected.option_ids = {kConnectedNo, kConnectedYes};
  fields.push_back(connected);

  std::vector<std::string> units;
  for (int u = 0; u < kUnitCount; ++u) units.push_back(UnitName(u));
  fields.push_back(ChoiceField(kUnit, units, unit_, on));
  EditorField user = TextField(kUserUnit, user_unit_, on && unit_ == kUserDefinedUnit);
  user.max_length = kUnitTextSize - 1;
  fields.push_back(user);
  EditorField user_label = LabelField(kUserUnitLabel, Text(527));
  user_label.enabled = user.enabled;
  fields.push_back(user_label);

  std::vector<std::string> supplies;
  for (int i = 0; i < kPowerSupplies; ++i) supplies.push_back(Text(kMsgFirstPowerSupply + i));
  // A stored choice beyond the known ones stays choosable.
  for (int i = kPowerSupplies; i <= power_supply_; ++i) supplies.push_back(fmt::sprintf("%d", i));
  fields.push_back(ChoiceField(kPowerSupply, supplies, power_supply_, on));

  // A stored transmission that is neither mode selects no entry (-1).
  EditorField transmission =
      ChoiceField(kTransmission, {Text(kMsgCurrent), Text(kMsgVoltage)},
                  transmission_ == kCurrentTransmission || transmission_ == kVoltageTransmission
                      ? transmission_
                      : -1,
                  on);
  transmission.option_ids = {kCurrent, kVoltage};
  // The hint gets sensitivity × 0.3245: a sensitivity of 10 gives 3.245, with the unit name.
  if (transmission_ == kCurrentTransmission) {
    transmission.hint = MessageOr(kZducMessages, kMsgCurrentHint, "",
                                  sensitivity_ * kInputResistorKiloOhm, unit_name);
  }
  fields.push_back(transmission);

  fields.push_back(NumberField(kSensitivity, NumberText(kSensitivity, sensitivity_text_), "", on));
  EditorField dynamic = NumberField(
      kDynamic, NumberText(kDynamic, fmt::sprintf("%d", ShownDynamic(dynamic_))), kDynamicRange, on);
  // Both the field and the hint show ShownDynamic(dynamic_), the value that Store writes.
  dynamic.hint = MessageOr(kZducMessages, kMsgDynamicHint, "", ShownDynamic(dynamic_), unit_name);
  fields.push_back(dynamic);
  fields.push_back(NumberField(kUpperOk, NumberText(kUpperOk, fmt::sprintf("%d", upper_ok_)),
                               kOkLevelRange, on));
  fields.push_back(NumberField(kLowerOk, NumberText(kLowerOk, fmt::sprintf("%d", lower_ok_)),
                               kOkLevelRange, on));

  fields.push_back(LabelField(
      kSensitivityLabel, fmt::sprintf("%s (%s/%s)", Text(kMsgSensitivity), electrical, unit_name)));
  fields.push_back(
      LabelField(kDynamicLabel, fmt::sprintf("%s (%s)", Text(kMsgDynamic), unit_name)));
  fields.push_back(
      LabelField(kUpperOkLabel, fmt::sprintf("%s (%s)", Text(kMsgUpperOk), electrical)));
  fields.push_back(
      LabelField(kLowerOkLabel, fmt::sprintf("%s (%s)", Text(kMsgLowerOk), electrical)));
  // Supply index 0 gets the passive text; any other index gets the powered text.
  fields.push_back(LabelField(kPassiveLabel, Text(power_supply_ == 0 ? kMsgPassive : kMsgPowered)));
  return fields;
}

void VibInputRules::Change(const FieldChange& change) {
  using namespace vib_ids;
  // Set for every change, including ones refused below. Ids not matched here go to EditNumber,
  // which ignores all but the four number fields.
  edited_ = true;
  const std::string& id = change.id;
  if (id == kFamily) {
    ChooseFamily(change.index);
  } else if (id == kType) {
    ChooseType(change.index);
  } else if (id == kConditioner) {
    ChooseConditioner(change.index);
  } else if (id == kTag) {
    tag_ = std::string(CutUtf8(change.text, kTagLength));
  } else if (id == kUserUnit) {
    user_unit_ = std::string(CutUtf8(change.text, kUnitTextSize - 1));
  } else if (id == kConnected) {
    ChooseConnected(change.index);
  } else if (id == kUnit) {
    ChooseUnit(change.index);
  } else if (id == kPowerSupply) {
    // A negative index (no selection) leaves the supply unchanged.
    if (change.index >= 0) power_supply_ = change.index;
  } else if (id == kTransmission) {
    if (change.index == kCurrentTransmission || change.index == kVoltageTransmission) {
      transmission_ = change.index;
      // Marks the sensitivity for re-encoding, so Store encodes the shown value under the new mode
      // and not the old one.
      sensitivity_changed_ = true;
    }
  } else {
    EditNumber(id, change.text);
  }
}

// Types are refilled with no kept name. An empty family clears the conditioners. Otherwise the
// first type is chosen, which may bring that type's library defaults.
void VibInputRules::ChooseFamily(int index) {
  if (index < 0 || index >= static_cast<int>(families_.size())) return;
  family_index_ = index;
  FillTypes("");
  if (types_.empty()) {
    conditioners_.clear();
    conditioner_index_ = -1;
    return;
  }
  ChooseType(0);
}

// The conditioners are refilled and the first is chosen. Defaults come from that type/conditioner
// entry, with keep_connected false, so the input becomes connected.
void VibInputRules::ChooseType(int index) {
  if (index < 0 || index >= static_cast<int>(types_.size())) return;
  type_index_ = index;
  FillConditioners("");
  const SensorEntry* entry = sensors_.Find(FamilyCode(), TypeName(), ConditionerName());
  // A name kept from the record that the library lacks brings no defaults.
  if (entry) TakeDefaults(*entry, false);
}

// Only the conditioner changes, so the defaults keep the user's connected choice.
void VibInputRules::ChooseConditioner(int index) {
  if (index < 0 || index >= static_cast<int>(conditioners_.size())) return;
  conditioner_index_ = index;
  if (const SensorEntry* entry = sensors_.Find(FamilyCode(), TypeName(), ConditionerName()))
    TakeDefaults(*entry, true);
}

// Clears invalid_ because every number is replaced. SetSensitivity runs last because it encodes
// with the transmission_ assigned just above.
void VibInputRules::TakeDefaults(const SensorEntry& entry, bool keep_connected) {
  if (!keep_connected) connected_ = 1;
  unit_ = entry.unit;
  power_supply_ = entry.power_supply;
  transmission_ = entry.transmission;
  dynamic_ = entry.signal_dynamic;
  upper_ok_ = entry.upper_ok_level;
  lower_ok_ = entry.lower_ok_level;
  invalid_.clear();
  SetSensitivity(entry.sensitivity);
}

// Shows the value its encoding stands for, or the value itself when it
// cannot be encoded (storing then refuses it).
void VibInputRules::SetSensitivity(double value) {
  // The encoding round trip makes the shown value equal to what Store will write.
  const EncodedSensitivity encoded = EncodeSensitivity(value, transmission_);
  sensitivity_ = encoded.valid
                     ? DecodeSensitivity(encoded.mantissa, encoded.exponent, transmission_)
                     : value;
  sensitivity_text_ = SensitivityText(sensitivity_);
  sensitivity_changed_ = true;
}

void VibInputRules::ChooseConnected(int index) {
  // Yes is always accepted; indices other than 0 and 1 are ignored.
  if (index == 1) {
    connected_ = 1;
    return;
  }
  if (index != 0) return;
  int users[kVibChannels];
  int count = 0;
  // No is refused while any processing channel of a non-none kind reads this input. If channels 0
  // and 2 use it, the message names input input_+1 with channels 1 and 3, and the input stays
  // connected.
  for (int f = 0; f < kVibChannels; ++f) {
    const VibProcessing& proc = config_.vib_proc[f];
    if (KindIndexOfSingle(proc.kind) != kKindNone && proc.input == input_) users[count++] = f + 1;
  }
  if (count > 0) {
    ShowMessage(kZducMessages, kMsgInputInUse, input_ + 1, NumberList(users, count));
    connected_ = 1;
    return;
  }
  connected_ = 0;
}

void VibInputRules::ChooseUnit(int unit) {
  // An out-of-range unit or the current unit does nothing.
  if (unit < 0 || unit >= kUnitCount || unit == unit_) return;
  // With a factor of 2, a sensitivity of 10 becomes 5 and a dynamic of 100 becomes 200. The
  // dynamic is limited to kMaxDynamic after a message. Without a factor, only the unit changes.
  if (auto factor = ConversionFactor(unit_, unit)) {
    SetSensitivity(sensitivity_ / *factor);
    dynamic_ *= *factor;
    invalid_.erase(vib_ids::kSensitivity);
    invalid_.erase(vib_ids::kDynamic);
    if (ShownDynamic(dynamic_) > kMaxDynamic) {
      ShowInformationMessage(kZducMessages, kMsgDynamicLimited);
      dynamic_ = kMaxDynamic;
    }
  }
  unit_ = unit;
}

void VibInputRules::EditNumber(const std::string& id, const std::string& text) {
  using namespace vib_ids;
  if (id == kSensitivity) {
    invalid_.erase(id);
    // The sensitivity never uses invalid_; text that cannot be encoded is kept in
    // sensitivity_text_ and checked again by Store.
    auto value = ReadReal(text, "-1e300..1e300");
    if (value && EncodeSensitivity(*value, transmission_).valid) {
      SetSensitivity(*value);
    } else {
      sensitivity_text_ = text;  // kept as typed; storing refuses it
      sensitivity_changed_ = true;
    }
    return;
  }
  // The range is picked before the id check; ids other than the three numbers then return.
  const std::string range = id == kDynamic ? kDynamicRange : kOkLevelRange;
  if (id != kDynamic && id != kUpperOk && id != kLowerOk) return;
  auto value = ReadInteger(text, range);
  if (!value) {
    // The typed text is kept for display and Store; the last valid value stays in the record.
    invalid_[id] = text;
    return;
  }
  invalid_.erase(id);
  if (id == kDynamic) {
    dynamic_ = *value;
    return;
  }
  int& edited = id == kUpperOk ? upper_ok_ : lower_ok_;
  edited = *value;
  // The last argument tells KeepOkLevelsOrdered which level was edited. When it returns true, the
  // crossed-levels message is shown.
  if (KeepOkLevelsOrdered(upper_ok_, lower_ok_, id == kUpperOk))
    ShowMessage(kZducMessages, kMsgOkLevelsCrossed);
}

bool VibInputRules::Store() {
  using namespace vib_ids;
  // Invalid numbers are checked in the order dynamic, upper, lower. The first one found is
  // reported with its range.
  for (const char* id : {kDynamic, kUpperOk, kLowerOk}) {
    auto it = invalid_.find(id);
    if (it == invalid_.end()) continue;
    ShowMessage(kZducMessages, kMsgValueOutOfRange, it->second,
                std::string(id == kDynamic ? kDynamicRange : kOkLevelRange));
    return false;
  }
  // The whole page is refused when the sensitivity cannot be stored, so a
  // new transmission mode never meets the old mode's encoding.
  EncodedSensitivity encoded{config_.vib_input[input_].sens_mantissa,
                             config_.vib_input[input_].sens_exponent, true};
  // Only an edited sensitivity is parsed and re-encoded. Otherwise the stored encoding, marked
  // valid, is written back unchanged.
  if (sensitivity_changed_) {
    auto typed = ReadReal(sensitivity_text_, "-1e300..1e300");
    encoded = typed ? EncodeSensitivity(*typed, transmission_) : EncodedSensitivity{};
  }
  if (!encoded.valid) {
    ShowError(kSensitivityOverflow);
    return false;
  }
  // Nothing is written until both checks pass, so a refusal leaves the record untouched.
  SensorText& text = config_.vib_text[input_];
  VibInput& in = config_.vib_input[input_];
  text.family = FamilyCode();
  SetText(text.tag, tag_, kTagLength);
  SetText(text.sensor_type, TypeName());
  SetText(text.conditioner, ConditionerName());
  SetText(config_.vib_user_unit[input_], user_unit_);
  in.connected = connected_;
  in.unit = unit_;
  in.power_supply = power_supply_;
  in.transmission = transmission_;
  // The dynamic is stored as ShownDynamic(dynamic_), the same value the field displays.
  in.signal_dynamic = ShownDynamic(dynamic_);
  in.upper_ok_level = upper_ok_;
  in.lower_ok_level = lower_ok_;
  in.sens_mantissa = encoded.mantissa;
  in.sens_exponent = encoded.exponent;
  return true;
}

// The caption uses the 1-based input number together with the tag.
std::string VibInputRules::TabCaption() const { return InputTabCaption(input_ + 1, tag_); }

}  // namespace rz
