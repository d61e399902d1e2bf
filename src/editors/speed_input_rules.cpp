// The rules of one speed input page.
#include "editors/speed_input_rules.h"

#include <fmt/printf.h>

#include <algorithm>

#include "base/fixed_text.h"
#include "base/message_table.h"
#include "base/messages.h"
#include "cardcfg/code_tables.h"
#include "editors/input_numbers.h"

namespace rz {
namespace {

constexpr int kMsgNone = 112;
constexpr int kMsgOwnSensor = 90;
constexpr int kMsgSource = 629;     // source number
constexpr int kMsgTachoOut = 628;   // output number
constexpr int kMsgCurrent = 28;
constexpr int kMsgVoltage = 213;
constexpr int kMsgRising = 545;
constexpr int kMsgFalling = 56;
constexpr int kMsgUpperOk = 202;
constexpr int kMsgLowerOk = 92;
constexpr int kMsgOkLevelsCrossed = 201;
constexpr int kMsgSpeedInUse = 179;  // input number, function list
constexpr int kSourceOwnSensor = 1;
constexpr size_t kTagLength = 16;
constexpr const char* kOkLevelRange = "-32768..32767";

// A missing message shows its own number as text.
std::string Text(int number) {
  return MessageOr(kZducMessages, number, fmt::sprintf("%d", number));
}

// Position of the first equal name, or -1 when absent.
int IndexOf(const std::vector<std::string>& names, const std::string& name) {
  auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

}  // namespace

SpeedInputRules::SpeedInputRules(CardConfig& config, int input, const SensorLibrary& sensors)
    : config_(config), input_(input), sensors_(sensors), alarm_(config, input) {
  Load();
}

// An index of -1 or past the list gives an empty name, which Store then writes as the record's
// type.
std::string SpeedInputRules::TypeName() const {
  return type_index_ >= 0 && type_index_ < static_cast<int>(types_.size()) ? types_[type_index_]
                                                                            : std::string();
}

std::string SpeedInputRules::ConditionerName() const {
  return conditioner_index_ >= 0 && conditioner_index_ < static_cast<int>(conditioners_.size())
             ? conditioners_[conditioner_index_]
             : std::string();
}

// Lists each conditioner once, in library order, from speed entries of the current type; a kept
// name the library lacks is appended and chosen, while an empty `keep` chooses the first entry, or
// -1 when there is none.
void SpeedInputRules::FillConditioners(const std::string& keep) {
  conditioners_.clear();
  const std::string type = TypeName();
  for (int i = 0; i < sensors_.Count(kFamilySpeed); ++i) {
    const SensorEntry* entry = sensors_.Entry(kFamilySpeed, i);
    if (entry->sensor_type == type && IndexOf(conditioners_, entry->conditioner) < 0)
      conditioners_.push_back(entry->conditioner);
  }
  if (!keep.empty() && IndexOf(conditioners_, keep) < 0) conditioners_.push_back(keep);
  conditioner_index_ =
      keep.empty() ? (conditioners_.empty() ? -1 : 0) : IndexOf(conditioners_, keep);
}

void SpeedInputRules::Load() {
  const SensorText& text = config_.speed_text[input_];
  const SpeedInput& in = config_.speed_input[input_];
  types_.clear();
  // Each library type is listed once, in library order.
  for (int i = 0; i < sensors_.Count(kFamilySpeed); ++i) {
    const std::string& name = sensors_.Entry(kFamilySpeed, i)->sensor_type;
    if (IndexOf(types_, name) < 0) types_.push_back(name);
  }
  // Records whether the library offered any type before names from the record are appended; both
  // name choice fields receive it.
  library_types_ = !types_.empty();
  // Names the library lacks are kept as extra entries.
  const std::string stored_type = GetText(text.sensor_type);
  const std::string stored_conditioner = GetText(text.conditioner);
  if (!stored_type.empty() && IndexOf(types_, stored_type) < 0) types_.push_back(stored_type);
  type_index_ = stored_type.empty() ? -1 : IndexOf(types_, stored_type);
  FillConditioners(stored_conditioner);
  // With neither name stored nothing is selected, even if FillConditioners chose a first entry.
  if (stored_type.empty() && stored_conditioner.empty()) conditioner_index_ = -1;
  tag_ = GetText(text.tag);
  // Any stored unit other than Hz reads as RPM.
  speed_unit_ = text.speed_unit == kSpeedUnitHz ? kSpeedUnitHz : kSpeedUnitRpm;
  source_ = in.source;
  tacho_out_ = in.tacho_out;
  transmission_ = in.transmission;
  edge_ = in.edge;
  wheel_ = in.wheel_number;
  numerator_ = in.ratio_numerator;
  denominator_ = in.ratio_denominator;
  upper_ok_ = in.upper_ok_level;
  lower_ok_ = in.lower_ok_level;
  invalid_.clear();
  edited_ = false;
  // The alarm rules reload too, so Load resets the whole page including its pane.
  alarm_.Load();
}

std::string SpeedInputRules::NumberText(const std::string& id, int value) const {
  auto it = invalid_.find(id);
  return it == invalid_.end() ? fmt::sprintf("%d", value) : it->second;
}

FieldList SpeedInputRules::Fields() const {
  using namespace speed_ids;
  // Source 0 is none; the signal fields below are all passed `used`, which is false without a
  // source.
  const bool used = source_ != 0;
  const std::string electrical = SensitivityUnitName(transmission_);
  FieldList fields;
  fields.push_back(ChoiceField(kType, types_, type_index_, library_types_));
  fields.push_back(ChoiceField(kConditioner, conditioners_, conditioner_index_, library_types_));
  EditorField tag = TextField(kTag, tag_);
  tag.max_length = kTagLength;
  fields.push_back(tag);

  // The choice index equals the stored source: 0 none, 1 own sensor, then eight numbered sources
  // at 2..9.
  std::vector<std::string> sources = {Text(kMsgNone), Text(kMsgOwnSensor)};
  for (int n = 1; n <= 8; ++n) sources.push_back(MessageOr(kZducMessages, kMsgSource, "%d", n));
  fields.push_back(ChoiceField(kSource, sources, source_));
  std::vector<std::string> outputs = {Text(kMsgNone)};
  for (int n = 1; n <= 8; ++n) outputs.push_back(MessageOr(kZducMessages, kMsgTachoOut, "%d", n));
  // The tacho output is offered only while the own sensor is the source.
  fields.push_back(ChoiceField(kTachoOut, outputs, tacho_out_, source_ == kSourceOwnSensor));

  EditorField unit = ChoiceField(kSpeedUnit, {SpeedUnitName(kSpeedUnitHz), SpeedUnitName(kSpeedUnitRpm)},
                                 speed_unit_);
  unit.option_ids = {kHz, kRpm};
  fields.push_back(unit);
  // A stored transmission other than current or voltage is shown with no option selected; the edge
  // below is handled the same way.
  EditorField transmission =
      ChoiceField(kTransmission, {Text(kMsgCurrent), Text(kMsgVoltage)},
                  transmission_ == kCurrentTransmission || transmission_ == kVoltageTransmission
                      ? transmission_
                      : -1,
                  used);
  transmission.option_ids = {kCurrent, kVoltage};
  fields.push_back(transmission);
  EditorField edge = ChoiceField(kEdge, {Text(kMsgRising), Text(kMsgFalling)},
                                 edge_ == kEdgeRising || edge_ == kEdgeFalling ? edge_ : -1, used);
  edge.option_ids = {kRising, kFalling};
  fields.push_back(edge);

  fields.push_back(NumberField(kUpperOk, NumberText(kUpperOk, upper_ok_), kOkLevelRange, used));
  fields.push_back(NumberField(kLowerOk, NumberText(kLowerOk, lower_ok_), kOkLevelRange, used));
  fields.push_back(
      NumberField(kNumerator, NumberText(kNumerator, numerator_), kSpeedTermRange, used));
  fields.push_back(
      NumberField(kDenominator, NumberText(kDenominator, denominator_), kSpeedTermRange, used));
  fields.push_back(NumberField(kWheel, NumberText(kWheel, wheel_), kSpeedTermRange, used));
  // Read-only numerator / denominator × wheel: 1, 2 and 60 show "30"; blank while the denominator
  // is 0.
  EditorField ratio = TextField(
      kRatio, denominator_ != 0
                  ? fmt::sprintf("%g", static_cast<double>(numerator_) / denominator_ * wheel_)
                  : std::string());
  ratio.read_only = true;
  fields.push_back(ratio);

  // The OK-level labels carry the electrical unit of the chosen transmission.
  fields.push_back(
      LabelField(kUpperOkLabel, fmt::sprintf("%s (%s)", Text(kMsgUpperOk), electrical)));
  fields.push_back(
      LabelField(kLowerOkLabel, fmt::sprintf("%s (%s)", Text(kMsgLowerOk), electrical)));
  return fields;
}

void SpeedInputRules::Change(const FieldChange& change) {
  using namespace speed_ids;
  // Any change marks the page edited, including one ignored or refused below.
  edited_ = true;
  const std::string& id = change.id;
  if (id == kType) {
    ChooseType(change.index);
  } else if (id == kConditioner) {
    // Only the name is kept; a speed sensor's conditioner brings no defaults.
    if (change.index >= 0 && change.index < static_cast<int>(conditioners_.size()))
      conditioner_index_ = change.index;
  } else if (id == kTag) {
    // The typed tag is cut to kTagLength before it is kept.
    tag_ = std::string(CutUtf8(change.text, kTagLength));
  } else if (id == kSource) {
    ChooseSource(change.index);
  } else if (id == kTachoOut) {
    if (change.index >= 0 && change.index < kTachoOutputs && source_ == kSourceOwnSensor)
      tacho_out_ = change.index;
  } else if (id == kSpeedUnit) {
    // The alarm rules switch their display unit with the page; their RPM values stay as they are.
    if (change.index == kSpeedUnitHz || change.index == kSpeedUnitRpm) {
      speed_unit_ = change.index;
      alarm_.SetUnit(speed_unit_);
    }
  } else if (id == kTransmission) {
    if (change.index == kCurrentTransmission || change.index == kVoltageTransmission)
      transmission_ = change.index;
  } else if (id == kEdge) {
    if (change.index == kEdgeRising || change.index == kEdgeFalling) edge_ = change.index;
  } else {
    // Every other id goes to the numeric fields, where an unknown id is ignored.
    EditNumber(id, change.text);
  }
}

void SpeedInputRules::ChooseType(int index) {
  // An index outside the type list is ignored.
  if (index < 0 || index >= static_cast<int>(types_.size())) return;
  type_index_ = index;
  // The conditioner list is rebuilt for the new type with its first entry chosen, and that type
  // and conditioner pair is looked up for defaults.
  FillConditioners("");
  const SensorEntry* entry = sensors_.Find(kFamilySpeed, TypeName(), ConditionerName());
  if (!entry) return;  // a name kept from the record brings no defaults
  // A library entry selects the own sensor with no tacho output and supplies the electrical
  // defaults.
  source_ = kSourceOwnSensor;
  tacho_out_ = 0;
  transmission_ = entry->transmission;
  // A library entry sets one of the two edge keys; only the falling one
  // alone chooses the falling edge.
  edge_ = entry->falling_edge != 0 && entry->rising_edge == 0 ? kEdgeFalling : kEdgeRising;
  // The wheel and ratio terms must never become 0: an entry that leaves
  // them unset keeps the page's values.
  if (entry->wheel_number > 0) wheel_ = entry->wheel_number;
  if (entry->ratio_numerator > 0) numerator_ = entry->ratio_numerator;
  if (entry->ratio_denominator > 0) denominator_ = entry->ratio_denominator;
  upper_ok_ = entry->upper_ok_level;
  lower_ok_ = entry->lower_ok_level;
  // Refused texts are dropped since the fields now hold the library's values.
  invalid_.clear();
}

void SpeedInputRules::ChooseSource(int index) {
  if (index < 0 || index >= kSpeedSources) return;
  // Choosing none is refused while any configured single function names this input as speed
  // reference 1 or 2 (references are 1-based); the message lists those functions 1-based and the
  // source is set to the own sensor.
  if (index == 0) {
    int users[kVibChannels];
    int count = 0;
    for (int f = 0; f < kVibChannels; ++f) {
      const VibProcessing& proc = config_.vib_proc[f];
      if (KindIndexOfSingle(proc.kind) == kKindNone) continue;
      if (proc.speed_ref1 == input_ + 1 || proc.speed_ref2 == input_ + 1) users[count++] = f + 1;
    }
    if (count > 0) {
      ShowMessage(kZducMessages, kMsgSpeedInUse, input_ + 1, NumberList(users, count));
      source_ = kSourceOwnSensor;
      return;
    }
  }
  source_ = index;
  // Only the own sensor drives a tacho output, so any other source resets it to none.
  if (source_ != kSourceOwnSensor) tacho_out_ = 0;
}

void SpeedInputRules::EditNumber(const std::string& id, const std::string& text) {
  using namespace speed_ids;
  int* target = id == kUpperOk       ? &upper_ok_
                : id == kLowerOk     ? &lower_ok_
                : id == kNumerator   ? &numerator_
                : id == kDenominator ? &denominator_
                : id == kWheel       ? &wheel_
                                     : nullptr;
  // Ids of no numeric field change nothing.
  if (!target) return;
  const bool ok_level = id == kUpperOk || id == kLowerOk;
  auto value = ReadInteger(text, ok_level ? kOkLevelRange : kSpeedTermRange);
  if (!value) {
    invalid_[id] = text;
    return;
  }
  // A text that reads is cleared from the refused ones before it is taken.
  invalid_.erase(id);
  *target = *value;
  // The third argument tells the helper which level was just typed, true for the upper one.
  if (ok_level && KeepOkLevelsOrdered(upper_ok_, lower_ok_, id == kUpperOk))
    ShowMessage(kZducMessages, kMsgOkLevelsCrossed);
}

bool SpeedInputRules::Store() {
  // The alarm checks run first, and any refusal returns false before anything is written, so a
  // failed Store leaves the record as it was.
  if (!alarm_.Validate()) return false;
  using namespace speed_ids;
  // Refused number texts are checked in this fixed order and only the first is reported, with its
  // own range.
  for (const char* id : {kUpperOk, kLowerOk, kNumerator, kDenominator, kWheel}) {
    auto it = invalid_.find(id);
    if (it == invalid_.end()) continue;
    const bool ok_level = std::string(id) == kUpperOk || std::string(id) == kLowerOk;
    ShowMessage(kZducMessages, kMsgValueOutOfRange, it->second,
                std::string(ok_level ? kOkLevelRange : kSpeedTermRange));
    return false;
  }
  // Reached only after every check has passed, so the alarms and the input are written together.
  alarm_.Store();
  SensorText& text = config_.speed_text[input_];
  SpeedInput& in = config_.speed_input[input_];
  // The tag is written with the same length limit it was cut to when typed.
  SetText(text.tag, tag_, kTagLength);
  text.speed_unit = speed_unit_;
  SetText(text.sensor_type, TypeName());
  SetText(text.conditioner, ConditionerName());
  in.source = source_;
  in.edge = edge_;
  in.transmission = transmission_;
  in.tacho_out = tacho_out_;
  in.ratio_numerator = numerator_;
  in.ratio_denominator = denominator_;
  in.upper_ok_level = upper_ok_;
  in.lower_ok_level = lower_ok_;
  in.wheel_number = wheel_;
  return true;
}

// The caption uses the 1-based input number and the current tag.
std::string SpeedInputRules::TabCaption() const { return InputTabCaption(input_ + 1, tag_); }

}  // namespace rz
