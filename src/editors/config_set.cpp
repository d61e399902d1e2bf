// One field of a configuration set through its editor page.
#include "editors/config_set.h"

#include <charconv>
#include <memory>
#include <optional>
#include <sstream>

#include "editors/alarm_rules.h"
#include "editors/analog_output_rules.h"
#include "editors/config_check.h"
#include "editors/general_rules.h"

namespace rz {
namespace {

std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  std::stringstream in(path);
  for (std::string part; std::getline(in, part, '/');) parts.push_back(part);
  return parts;
}

std::optional<int> Index(const std::string& text, int count) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value >= count)
    return std::nullopt;
  return value;
}

// The change a user makes to `field` by typing or choosing `value`.
std::optional<FieldChange> ChangeOf(const EditorField& field, const std::string& value) {
  if (field.kind == FieldKind::kNumber || field.kind == FieldKind::kText)
    return FieldChange{field.id, value, -1};
  const int count = field.kind == FieldKind::kChoice ? static_cast<int>(field.items.size()) : 2;
  const std::optional<int> index = Index(value, count);
  if (!index) return std::nullopt;
  return FieldChange{field.id, {}, *index};
}

// Loads a page on a copy, applies the change and stores; the record takes
// the copy only when the page accepted it.
template <typename Rules>
SetResult ThroughPage(CardConfig& config, Rules& rules, CardConfig& copy, const std::string& id,
                      const std::string& value) {
  MessageCapture capture;
  SetResult result;
  result.status = SetResult::Status::kRefused;
  rules.Load();
  const FieldList fields = rules.Fields();
  const EditorField* field = FindField(fields, id);
  std::optional<FieldChange> change;
  if (field && field->enabled && field->visible && !field->read_only)
    change = ChangeOf(*field, value);
  if (!change) {
    result.messages.push_back("the field cannot take \"" + value + "\" in this configuration");
    return result;
  }
  rules.Change(*change);
  const bool stored = rules.Store();
  result.messages = capture.Take();
  if (stored && result.messages.empty()) {
    config = copy;
    result.status = SetResult::Status::kStored;
  }
  return result;
}

const std::vector<std::pair<std::string, std::string>>& OutputFieldIds() {
  static const std::vector<std::pair<std::string, std::string>> ids = {
      {"used", "E_OUT_USED"}, {"unit", "E_OUT_RZU"}, {"detection", "E_OUT_RZR"},
      {"rrt", "E_OUT_RRT"},   {"rdt", "E_OUT_RDT"},  {"fsd", "E_OUT_FSD"},
      {"rpp", "E_OUT_RPP"}};
  return ids;
}

const std::vector<std::pair<std::string, std::string>>& AlarmFieldIds() {
  static const std::vector<std::pair<std::string, std::string>> ids = {
      {"level", "E_LEVEL"}, {"hysteresis", "E_HYSTERISIS"}, {"delay", "E_DELAY"},
      {"enable", "B_ENABLE"}, {"latch", "B_LATCH"}};
  return ids;
}

std::string IdOf(const std::vector<std::pair<std::string, std::string>>& ids,
                 const std::string& name) {
  for (const auto& [field, id] : ids) {
    if (field == name) return id;
  }
  return {};
}

SetResult SetOutputField(CardConfig& config, const std::vector<std::string>& parts,
                         const std::string& value) {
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
  return ThroughPage(config, rules, *copy, AlarmControlId(*alarm, id), value);
}

// The analog output window's dialog for one signal, confirmed, then the
// window's OK.
SetResult SetSignalField(CardConfig& config, const std::vector<std::string>& parts,
                         const std::string& value) {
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
  const bool chosen = name != "output" || FindField(after, id)->index == change->index;
  if (!chosen) result.messages.push_back("the output carries another signal");
  if (chosen && dialog.Confirm()) {
    window.Store();
  }
  for (std::string& text : capture.Take()) result.messages.push_back(std::move(text));
  if (result.messages.empty()) result.status = SetResult::Status::kStored;
  return result;
}

}  // namespace

SetResult SetConfigField(CardConfig& config, const std::string& path, const std::string& value) {
  const std::vector<std::string> parts = Split(path);
  if (parts.size() >= 5 && (parts[0] == "vib_proc" || parts[0] == "dual_proc") &&
      parts[2] == "out")
    return SetOutputField(config, parts, value);
  if (!parts.empty() && parts[0] == "signal_range") return SetSignalField(config, parts, value);
  return {};
}

}  // namespace rz
