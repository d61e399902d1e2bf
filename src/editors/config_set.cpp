// One field of a configuration set through its editor page.
#include "editors/config_set.h"

#include <fmt/format.h>

#include <charconv>
#include <memory>
#include <optional>
#include <sstream>

#include "editors/alarm_rules.h"
#include "editors/analog_output_rules.h"
#include "editors/config_check.h"
#include "editors/general_rules.h"
#include "editors/processing_rules.h"
#include "editors/speed_alarm_rules.h"
#include "editors/speed_input_rules.h"
#include "editors/vib_input_rules.h"

namespace rz {
namespace {

// "vib_proc/0/out/1/alarm/2/level" gives seven parts; an empty segment between slashes stays as an
// empty part, and a trailing slash adds none.
std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  std::stringstream in(path);
  for (std::string part; std::getline(in, part, '/');) parts.push_back(part);
  return parts;
}

std::optional<int> Index(const std::string& text, int count) {
  int value = 0;
  // The whole text must be a plain decimal in 0..count-1: "01" gives 1, while "+1", " 1", "1x" and
  // anything at or above count give nothing.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value >= count)
    return std::nullopt;
  return value;
}

// The change a user makes to `field` by typing or choosing `value`.
std::optional<FieldChange> ChangeOf(const EditorField& field, const std::string& value) {
  // Number and text fields take the value as typed; a choice takes an index below its item count,
  // and any other kind only 0 or 1.
  if (field.kind == FieldKind::kNumber || field.kind == FieldKind::kText)
    return FieldChange{field.id, value, -1};
  const int count = field.kind == FieldKind::kChoice ? static_cast<int>(field.items.size()) : 2;
  const std::optional<int> index = Index(value, count);
  if (!index) return std::nullopt;
  return FieldChange{field.id, {}, *index};
}

// Loads a page on a copy, applies the change and stores; the record takes
// the copy only when the page accepted it without a word. `fields` gives
// the controls the field is looked for among, as the page shows them.
template <typename Rules, typename FieldsOf, typename Apply>
SetResult ThroughPage(CardConfig& config, Rules& rules, CardConfig& copy, const std::string& id,
                      const std::string& value, FieldsOf fields_of, Apply apply) {
  // The capture covers Load too, so a message shown while loading, such as a clamp notice, is
  // returned and stops the copy from being kept.
  MessageCapture capture;
  SetResult result;
  result.status = SetResult::Status::kRefused;
  rules.Load();
  const FieldList fields = fields_of(rules);
  const EditorField* field = FindField(fields, id);
  std::optional<FieldChange> change;
  // Only an enabled, visible, writable field takes a change; any other gives the same refusal as
  // an unknown control.
  if (field && field->enabled && field->visible && !field->read_only)
    change = ChangeOf(*field, value);
  if (!change) {
    // On this path the messages captured during Load are dropped, and only this line is returned.
    result.messages.push_back("the field cannot take \"" + value + "\" in this configuration");
    return result;
  }
  apply(rules, *change);
  const bool stored = rules.Store();
  result.messages = capture.Take();
  if (stored && result.messages.empty()) {
    // The rules worked on the copy, so the record changes only here, taking the whole copied
    // record at once.
    config = copy;
    result.status = SetResult::Status::kStored;
  }
  return result;
}

template <typename Rules, typename FieldsOf>
SetResult ThroughPage(CardConfig& config, Rules& rules, CardConfig& copy, const std::string& id,
                      const std::string& value, FieldsOf fields_of) {
  return ThroughPage(config, rules, copy, id, value, fields_of,
                     [](Rules& r, const FieldChange& change) { r.Change(change); });
}

template <typename Rules>
SetResult ThroughPage(CardConfig& config, Rules& rules, CardConfig& copy, const std::string& id,
                      const std::string& value) {
  // The page's own Fields is the default list of controls in which the field is looked for.
  return ThroughPage(config, rules, copy, id, value, [](const Rules& r) { return r.Fields(); });
}

using FieldIds = std::vector<std::pair<std::string, std::string>>;

const FieldIds& VibInputFieldIds() {
  // Path names map to control ids; a name that is not listed gives an empty id, which the callers
  // refuse.
  static const FieldIds ids = {
      {"connected", "E_SENSOR_CONNECTED"},        {"unit", "E_SENSOR_SENSITIVITY_UNIT"},
      {"power_supply", "E_SENSOR_POWER_SUPPLY"},  {"transmission", "E_SIGNAL_TRANSMISSION_MODE"},
      {"sensitivity", "E_SIGNAL_SENSITIVITY"},    {"signal_dynamic", "E_SIGNAL_DYNAMIC"},
      {"upper_ok_level", "E_UPPER_OK_LEVEL"},     {"lower_ok_level", "E_LOWER_OK_LEVEL"}};
  return ids;
}

const FieldIds& SpeedInputFieldIds() {
  static const FieldIds ids = {
      {"tacho_out", "E_TACHO_OUT"},
      {"transmission", "E_STM"},
      {"edge", "E_SPEED_SENSOR_EDGE"},
      {"wheel_number", "E_SPEED_PHONIC_WHEEL_NUMBER"},
      {"ratio_numerator", "E_TACHO_RATIO_NUM"},
      {"ratio_denominator", "E_TACHO_RATIO_DEN"},
      {"upper_ok_level", "E_SPEED_UPPER_OK_LEVEL"},
      {"lower_ok_level", "E_SPEED_LOWER_OK_LEVEL"},
      {"speed_unit", "E_SPEED_UNIT"}};
  return ids;
}

const FieldIds& OutputFieldIds() {
  static const FieldIds ids = {
      {"used", "E_OUT_USED"}, {"unit", "E_OUT_RZU"}, {"detection", "E_OUT_RZR"},
      {"rrt", "E_OUT_RRT"},   {"rdt", "E_OUT_RDT"},  {"fsd", "E_OUT_FSD"},
      {"rpp", "E_OUT_RPP"}};
  return ids;
}

const FieldIds& AlarmFieldIds() {
  static const FieldIds ids = {
      {"level", "E_LEVEL"}, {"hysteresis", "E_HYSTERISIS"}, {"delay", "E_DELAY"},
      {"enable", "B_ENABLE"}, {"latch", "B_LATCH"}};
  return ids;
}

std::string IdOf(const FieldIds& ids, const std::string& name) {
  for (const auto& [field, id] : ids) {
    if (field == name) return id;
  }
  return {};
}

SetResult SetOutputField(CardConfig& config, const std::vector<std::string>& parts,
                         const std::string& value) {
  // Path layout: "vib_proc/F/out/O/name" goes to the general page, and
  // "vib_proc/F/out/O/alarm/A/name" to the alarm page; dual_proc works the same. An unmatched path
  // gives an empty result.
  const bool dual = parts[0] == "dual_proc";
  const auto function = Index(parts[1], dual ? kDualChannels : kVibChannels);
  const auto output = Index(parts[3], kOutputsPerChannel);
  if (!function || !output) return {};
  auto copy = std::make_unique<CardConfig>(config);
  if (parts.size() == 5) {
    const std::string id = IdOf(OutputFieldIds(), parts[4]);
    if (id.empty()) return {};
    GeneralRules rules(*copy, *function, *output, dual);
    return ThroughPage(config, rules, *copy, id, value);
  }
  if (parts.size() != 7 || parts[4] != "alarm") return {};
  const auto alarm = Index(parts[5], kAlarmsPerOutput);
  const std::string id = IdOf(AlarmFieldIds(), parts[6]);
  if (!alarm || id.empty()) return {};
  AlarmRules rules(*copy, *function, *output, dual);
  // The alarm number uses record order and is joined to the control's id, as in
  // E_DANGER_HIGH_E_LEVEL.
  return ThroughPage(config, rules, *copy, AlarmControlId(*alarm, id), value);
}

// The analog output window's dialog for one signal, confirmed, then the
// window's OK.
SetResult SetSignalField(CardConfig& config, const std::vector<std::string>& parts,
                         const std::string& value) {
  // Path layout: "signal_range/S/name", where name is output, low or high.
  const auto signal = parts.size() == 3 ? Index(parts[1], kSignals) : std::nullopt;
  const std::string& name = parts.size() == 3 ? parts[2] : std::string();
  const char* id = name == "output" ? "E_JUC_CHANNELS"
                   : name == "low"  ? "E_MIN"
                   : name == "high" ? "E_MAX"
                                    : nullptr;
  if (!signal || !id) return {};
  MessageCapture capture;
  SetResult result;
  result.status = SetResult::Status::kRefused;
  // The window works directly on the record, with no copy; the record changes only through
  // window.Store, which runs only after the dialog confirmed. Unlike the other pages, the field's
  // enabled state is not checked here.
  AnalogOutputRules window(config);
  AnalogSignalRules dialog(window, *signal);
  const FieldList fields = dialog.Fields();
  const EditorField* field = FindField(fields, id);
  const std::optional<FieldChange> change = field ? ChangeOf(*field, value) : std::nullopt;
  if (!change) {
    result.messages.push_back("the field cannot take \"" + value + "\"");
    return result;
  }
  dialog.Change(*change);
  // An output that carries another signal cannot be chosen: the choice stays.
  const FieldList after = dialog.Fields();
  // Change ignores an output held by another signal, so the field still shows the previous entry;
  // comparing the indices reveals that refusal.
  const bool chosen = name != "output" || FindField(after, id)->index == change->index;
  if (!chosen) result.messages.push_back("the output carries another signal");
  if (chosen && dialog.Confirm()) {
    // Writes the whole working table, in which only this signal's row changed.
    window.Store();
  }
  for (std::string& text : capture.Take()) result.messages.push_back(std::move(text));
  // Stored is reported only when nothing was captured; a failed Confirm has already shown its
  // message, so its row is never reported as stored.
  if (result.messages.empty()) result.status = SetResult::Status::kStored;
  return result;
}

// The input pages check without a sensor library: its lists only offer
// choices and never refuse a stored value.
const SensorLibrary& NoSensors() {
  // One empty library shared by every input page.
  static const SensorLibrary sensors;
  return sensors;
}

SetResult SetInputField(CardConfig& config, const std::vector<std::string>& parts,
                        const std::string& value) {
  // speed_text paths go to the speed input page too; they are accepted only for speed_unit, and
  // speed_unit only under speed_text: "speed_text/0/speed_unit" passes, while
  // "speed_input/0/speed_unit" is refused.
  const bool speed = parts[0] != "vib_input";
  const auto input = Index(parts[1], speed ? kSpeedChannels : kVibChannels);
  const std::string id = IdOf(speed ? SpeedInputFieldIds() : VibInputFieldIds(), parts[2]);
  // The speed unit is kept with the input's texts but set on its page.
  const bool unit_in_texts = parts[0] == "speed_text";
  if (!input || id.empty() || unit_in_texts != (parts[2] == "speed_unit")) return {};
  auto copy = std::make_unique<CardConfig>(config);
  if (speed) {
    SpeedInputRules rules(*copy, *input, NoSensors());
    return ThroughPage(config, rules, *copy, id, value);
  }
  VibInputRules rules(*copy, *input, NoSensors());
  return ThroughPage(config, rules, *copy, id, value);
}

// A speed alarm (alarm 0 high, 1 low) of a speed input, on the alarm pane of
// the input's page: levels and hysteresis in the input's Hz or RPM as the
// pane shows them, delays in seconds.
SetResult SetSpeedAlarmField(CardConfig& config, const std::vector<std::string>& parts,
                             const std::string& value) {
  const auto input = Index(parts[1], kSpeedChannels);
  // Path layout: "speed_alarms/I/alarm/A/name", with the same names as the output alarms.
  const auto alarm = parts[2] == "alarm" ? Index(parts[3], kAlarmsPerSpeed) : std::nullopt;
  const std::string control = IdOf(AlarmFieldIds(), parts[4]);
  if (!input || !alarm || control.empty()) return {};
  auto copy = std::make_unique<CardConfig>(config);
  SpeedInputRules rules(*copy, *input, NoSensors());
  return ThroughPage(
      config, rules, *copy, speed_alarm_ids::Id(*alarm, control.c_str()), value,
      [](const SpeedInputRules& r) { return r.Alarm().Fields(); },
      [](SpeedInputRules& r, const FieldChange& change) { r.Alarm().Change(change); });
}

// The function's kind, or a filter word (filter/K is the K+1-th cutoff
// field) while the function's kind shows the filter group.
SetResult SetProcessingField(CardConfig& config, const std::vector<std::string>& parts,
                             const std::string& value) {
  const bool dual = parts[0] == "dual_proc";
  const auto function = Index(parts[1], dual ? kDualChannels : kVibChannels);
  if (!function) return {};
  auto copy = std::make_unique<CardConfig>(config);
  ProcessingRules rules(*copy, *function, dual);
  if (parts.size() == 3 && parts[2] == "kind")
    return ThroughPage(config, rules, *copy, "E_FUNCTION", value);
  // filter/0..filter/3 address E_PROC_FILTER_REG1..4.
  const auto word = parts.size() == 4 && parts[2] == "filter" ? Index(parts[3], 4) : std::nullopt;
  if (!word) return {};
  return ThroughPage(config, rules, *copy, fmt::format("E_PROC_FILTER_REG{}", *word + 1), value,
                     [](const ProcessingRules& r) {
                       const FieldList page = r.Fields();
                       const EditorField* group = FindField(page, kGroupFilter);
                       // While the function's kind hides the filter group, the list is empty, so
                       // the lookup fails and the value is refused.
                       return group && group->visible ? r.GroupFields(kGroupFilter) : FieldList{};
                     });
}

}  // namespace

SetResult SetConfigField(CardConfig& config, const std::string& path, const std::string& value) {
  const std::vector<std::string> parts = Split(path);
  // Output paths are matched before processing paths, so "vib_proc/0/out/1/..." never reaches
  // SetProcessingField; a shorter "vib_proc/0/out" falls through to it and is refused there.
  if (parts.size() >= 5 && (parts[0] == "vib_proc" || parts[0] == "dual_proc") &&
      parts[2] == "out")
    return SetOutputField(config, parts, value);
  // Any length of signal_range path is sent on; SetSignalField itself accepts only three parts.
  if (!parts.empty() && parts[0] == "signal_range") return SetSignalField(config, parts, value);
  if (parts.size() == 3 &&
      (parts[0] == "vib_input" || parts[0] == "speed_input" || parts[0] == "speed_text"))
    return SetInputField(config, parts, value);
  if (parts.size() >= 3 && (parts[0] == "vib_proc" || parts[0] == "dual_proc"))
    return SetProcessingField(config, parts, value);
  if (parts.size() == 5 && parts[0] == "speed_alarms") return SetSpeedAlarmField(config, parts, value);
  // An empty result for a path that no page handles.
  return {};
}

}  // namespace rz
