// Rules of the outputs page: units, detections, time fields, load and store.
#include "editors/general_rules.h"

#include <algorithm>
#include <cmath>

#include "base/fixed_text.h"
#include "base/message_table.h"
#include "base/messages.h"
#include "cardcfg/units.h"

namespace rz {
namespace {

constexpr int kMsgUsedNo = 112, kMsgUsedYes = 215;
constexpr int kMsgRpp[] = {116, 217, 218};
constexpr int kMsgRrtHint = 546;
constexpr int kTagChars = kUnitTextSize - 1;
constexpr int kAngleUnit = 14;

// Unit classes as the unit table names them; "other" is the user-defined
// unit and "angle" the angle unit, which have no class of their own.
enum Offer { kAcc, kVel, kDisp, kPress, kTemp, kOther, kAngle };

std::vector<Offer> UnitOffers(int kind, int output) {
  if (output == 1) {
    switch (kind) {
      case kKindBABB: return {kAcc, kVel, kDisp, kOther};
      case kKindNB: case kKindNBFS: return {kOther, kAngle};
      case kKindRS: case kKindEC: case kKindPS: case kKindHE: case kKindSEP:
        return {kDisp, kOther};
      case kKindBBP: case kKindQSP: return {kPress, kOther};
      case kKindQST: return {kTemp, kOther};
      default: return {};
    }
  }
  switch (kind) {
    case kKindBABB: case kKindNB: case kKindNBFS: return {kAcc, kVel, kDisp, kOther};
    case kKindRS: return {kVel, kDisp, kOther};
    case kKindEC: case kKindPS: case kKindHE: case kKindSEP: case kKindAS:
    case 10: case 11: case 12:  // DHE, RST, RSC
      return {kDisp, kOther};
    case kKindBBP: case kKindQSP: case 17:  // DQSP
      return {kPress, kOther};
    case kKindQST: case 19:  // DQST
      return {kTemp, kOther};
    case kKindSMAX: return {kDisp};
    case kKindDMF: return {kAcc, kVel, kDisp, kPress, kTemp, kOther};
    default: return {};
  }
}

// Detection classes offered beside detection 0.
std::vector<int> DetectionClasses(int kind, int output) {
  if (output == 1) {
    switch (kind) {
      case kKindBABB: case kKindBBP: return {1, 2, 3};
      case kKindEC: return {4};
      default: return {};
    }
  }
  switch (kind) {
    case kKindBABB: case kKindBBP: case kKindRS: return {1, 2, 3};
    case kKindNB: case kKindNBFS: case kKindDMF: return {2};
    case kKindEC: return {4};
    case kKindSMAX: return {1};
    case kKindAS: return {1, 2, 3};
    default: return {};
  }
}

// Within a class the units keep the class table's order (g, m/s**2,
// inch/s**2), which is not the order of their indexes.
void AppendClass(std::vector<int>& units, int unit_class) {
  std::vector<int> members;
  for (int unit = 0; unit < kUnitCount; ++unit) {
    if (unit != kUserDefinedUnit && unit != kAngleUnit && UnitClassOf(unit) == unit_class)
      members.push_back(unit);
  }
  std::sort(members.begin(), members.end(),
            [](int a, int b) { return PlaceOfUnit(a).index < PlaceOfUnit(b).index; });
  units.insert(units.end(), members.begin(), members.end());
}

int IndexOf(const std::vector<int>& list, int value) {
  const auto it = std::find(list.begin(), list.end(), value);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// A table without the number gives an empty text; the label keeps a word.
std::string Text(int number, const std::string& fallback) {
  std::string text = MessageOr(kZducMessages, number, fallback);
  return text.empty() ? fallback : text;
}

bool OneOf(int kind, std::initializer_list<int> kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

std::vector<int> OfferedUnits(int kind_index, int output,
                              std::optional<int> dmf_unit_class) {
  std::vector<int> units;
  for (Offer offer : UnitOffers(kind_index, output)) {
    if (kind_index == kKindDMF && dmf_unit_class) {
      // The DMF check found the class both single functions measure in;
      // units 13 and 14 belong to no class and stand for "other".
      const bool other = offer == kOther;
      if (other ? *dmf_unit_class != kNoClass : static_cast<int>(offer) != *dmf_unit_class)
        continue;
    }
    switch (offer) {
      case kOther: units.push_back(kUserDefinedUnit); break;
      case kAngle: units.push_back(kAngleUnit); break;
      default: AppendClass(units, static_cast<int>(offer)); break;
    }
  }
  return units;
}

std::vector<int> OfferedDetections(int kind_index, int output) {
  const std::vector<int> classes = DetectionClasses(kind_index, output);
  std::vector<int> detections = {0};
  for (int d = 1; d < kDetectionCount; ++d) {
    if (IndexOf(classes, DetectionClassOf(d, kind_index)) >= 0) detections.push_back(d);
  }
  return detections;
}

GeneralRules::GeneralRules(CardConfig& config, int function, int output, bool dual,
                           std::optional<int> dmf_unit_class)
    : ref_(config, function, output, dual), kind_(ref_.Kind()) {
  units_ = OfferedUnits(kind_, ref_.Output(), dual ? dmf_unit_class : std::nullopt);
  detections_ = OfferedDetections(kind_, ref_.Output());
  Load();
}

void GeneralRules::Load() {
  const ProcOutput& out = ref_.Out();
  tag_ = GetText(ref_.Tag());
  user_unit_ = GetText(ref_.UserUnit());
  used_ = out.used != 0;
  // A unit or detection the kind does not offer (the kind was just
  // changed) gives way to the first one it offers, which the page then
  // shows and stores.
  unit_ = IndexOf(units_, out.unit) >= 0 || units_.empty() ? out.unit : units_.front();
  detection_ = IndexOf(detections_, out.detection) >= 0 ? out.detection : detections_.front();
  rpp_ = std::clamp(out.rpp, 0, 2);
  rrt_.Show(out.rrt, "%.0lf");
  rdt_.Show(FromTenths(out.rdt), "%.1lf");
  fsd_.Show(out.fsd, "%.0lf");
}

bool GeneralRules::DetectionShown() const {
  if (OneOf(kind_, {kKindNone, 10, 11, 12, kKindQSP, 17, kKindQST, 19, kKindDMF})) return false;
  return !(kind_ == kKindRS && ref_.Output() == 1);
}

bool GeneralRules::TimeFieldsShown() const {
  return DetectionShown() && kind_ != kKindNB && kind_ != kKindNBFS;
}

FieldList GeneralRules::Fields() const {
  const bool on = used_;
  FieldList fields;
  // The second output of the one-output kinds does not exist.
  const bool used_fixed = ref_.Output() == 1 &&
                          OneOf(kind_, {kKindPS, kKindHE, kKindSEP, kKindNBFS, kKindQSP, kKindQST});
  EditorField used = ChoiceField("E_OUT_USED", {Text(kMsgUsedNo, "No"), Text(kMsgUsedYes, "Yes")},
                                 used_ ? 1 : 0, !used_fixed);
  used.option_ids = {"E_OUT_USED_NO", "E_OUT_USED_YES"};
  fields.push_back(used);

  EditorField tag = TextField("E_OUT_TAG", tag_, on);
  tag.max_length = kTagChars;
  fields.push_back(tag);

  std::vector<std::string> unit_names;
  for (int unit : units_) unit_names.push_back(UnitName(unit));
  const bool unit_fixed = (!ref_.Dual() && kind_ == kKindNone) || (ref_.Dual() && kind_ == kKindSMAX);
  fields.push_back(ChoiceField("E_OUT_RZU", unit_names, IndexOf(units_, unit_), on && !unit_fixed));

  const bool user_unit = unit_ == kUserDefinedUnit;
  EditorField user = TextField("E_OUT_USER_DEF", user_unit_, on);
  user.visible = user_unit;
  user.max_length = kTagChars;
  fields.push_back(user);
  fields.push_back(LabelField("P_OUT_USER_DEF", Text(527, "User-defined unit"), user_unit));

  std::vector<std::string> detection_names;
  for (int d : detections_) detection_names.push_back(DetectionLongName(d));
  const bool detection_shown = DetectionShown();
  const bool detection_fixed = kind_ == kKindNone || kind_ == kKindSMAX ||
                               ((kind_ == kKindNB || kind_ == kKindNBFS) && ref_.Output() == 1);
  EditorField detection = ChoiceField("E_OUT_RZR", detection_names, IndexOf(detections_, detection_),
                                      on && !detection_fixed);
  detection.visible = detection_shown;
  fields.push_back(detection);
  fields.push_back(LabelField("P_OUT_RZR", Text(210, "Detection"), detection_shown));

  // The detection decides which time setting applies: the decay time of
  // the peak detections, the revolutions of p-p/r, the response time of
  // the others; the decay time takes the response time's place.
  const bool times = TimeFieldsShown();
  const bool peak = detection_ == 1 || detection_ == 2;
  const bool per_rev = detection_ == 8;
  const bool rms = detection_ >= 3 && detection_ <= 7;
  EditorField rrt = NumberField("E_OUT_RRT", rrt_.Text(), kRrtRange, on && rms);
  rrt.visible = times && !peak;
  rrt.hint = Text(kMsgRrtHint, kRrtRange);
  fields.push_back(rrt);
  fields.push_back(LabelField("P_OUT_RRT", Text(150, "Response time"), times && !peak));
  EditorField rdt = NumberField("E_OUT_RDT", rdt_.Text(), kRdtRange, on && peak);
  rdt.visible = times && peak;
  fields.push_back(rdt);
  fields.push_back(LabelField("P_OUT_RDT", Text(149, "Decay time"), times && peak));
  std::vector<std::string> rpp_names;
  for (int n : kMsgRpp) rpp_names.push_back(Text(n, std::to_string(n)));
  EditorField rpp = ChoiceField("E_OUT_RPP", rpp_names, rpp_, on && per_rev);
  rpp.visible = times;
  fields.push_back(rpp);
  fields.push_back(LabelField("P_OUT_RPP", Text(380, "Revolutions"), times));

  fields.push_back(NumberField("E_OUT_FSD", fsd_.Text(), kFsdRange, on));
  return fields;
}

void GeneralRules::Change(const FieldChange& change) {
  const std::string& id = change.id;
  if (id == "E_OUT_USED") {
    used_ = change.index == 1;
  } else if (id == "E_OUT_TAG") {
    tag_ = change.text;
  } else if (id == "E_OUT_USER_DEF") {
    user_unit_ = change.text;
  } else if (id == "E_OUT_RZU") {
    if (change.index >= 0 && change.index < static_cast<int>(units_.size()))
      unit_ = units_[change.index];
  } else if (id == "E_OUT_RZR") {
    if (change.index >= 0 && change.index < static_cast<int>(detections_.size()))
      detection_ = detections_[change.index];
  } else if (id == "E_OUT_RPP") {
    if (change.index >= 0 && change.index <= 2) rpp_ = change.index;
  } else if (id == "E_OUT_RRT") {
    rrt_.Take(change.text, kRrtRange, "%.0lf");
  } else if (id == "E_OUT_RDT") {
    rdt_.Take(change.text, kRdtRange, "%.1lf");
  } else if (id == "E_OUT_FSD") {
    fsd_.Take(change.text, kFsdRange, "%.0lf");
  }
}

bool GeneralRules::Store() {
  // Only what the user can still correct is checked: a field disabled
  // after a wrong entry keeps its last good value.
  const FieldList fields = Fields();
  const std::pair<const NumberEntry*, const char*> entries[] = {
      {&rrt_, "E_OUT_RRT"}, {&rdt_, "E_OUT_RDT"}, {&fsd_, "E_OUT_FSD"}};
  for (const auto& [entry, id] : entries) {
    const EditorField* field = FindField(fields, id);
    if (!entry->Valid() && field && field->enabled && field->visible) {
      ReportInvalidEntry(*entry, field->range);
      return false;
    }
  }
  ProcOutput& out = ref_.Out();
  SetText(ref_.Tag(), tag_, kTagChars);
  SetText(ref_.UserUnit(), user_unit_, kTagChars);
  out.used = used_ ? 1 : 0;
  out.unit = unit_;
  out.detection = detection_;
  if (rrt_.Valid()) out.rrt = static_cast<int32_t>(std::trunc(rrt_.Value()));
  if (rdt_.Valid()) out.rdt = static_cast<int32_t>(rdt_.Value() * 10.0 + 0.5);
  out.rpp = rpp_;
  if (fsd_.Valid()) out.fsd = static_cast<int32_t>(std::trunc(fsd_.Value()));
  return true;
}

}  // namespace rz
