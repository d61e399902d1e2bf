// The rules of the processing function page.
#include "editors/processing_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include <fmt/printf.h>

#include "base/message_table.h"
#include "base/messages.h"
#include "cardcfg/code_tables.h"
#include "cardcfg/units.h"
#include "cardcfg/value_format.h"
#include "editors/alarm_order.h"
#include "editors/dmf_check.h"
#include "editors/filter_shape.h"
#include "editors/smax_pairing.h"

namespace rz {
namespace {

// Refusals and warnings.
constexpr int kMsgNoSpeedInput = 113;
// Shown with the 1-based number of the vibration input, both when a kind is chosen
// (AcceptSingleKind) and when the input is changed under a kind other than none (ChooseInput).
constexpr int kMsgInputNotConnected = 160;
constexpr int kMsgSpeedInputUnused = 183;
// Formatted with the 1-based numbers of both single functions' inputs, each masked with & 3 before
// use.
constexpr int kMsgPairInputsNotConnected = 385;
constexpr int kMsgDheNeedsPsOrHe = 388;
constexpr int kMsgRstNeedsPs = 389;
constexpr int kMsgRscNeedsPs = 390;
constexpr int kMsgSmaxNeedsRs = 391;
constexpr int kMsgAsNeedsBabbAndRs = 392;
// Refuses any change of a single function's kind, including back to none, while the dual function
// at Pair() has a kind other than none.
constexpr int kMsgPairFeedsDual = 393;
constexpr int kMsgNbFrequencyOrder = 420;
constexpr int kMsgNoCutoff = 421;
constexpr int kMsgCutoffOrder = 422;
constexpr int kMsgEcDetection = 439;
constexpr int kMsgAlarmOrder = 449;
constexpr int kMsgSecondOutputOrder = 451;
constexpr int kMsgDqspNeedsQsp = 466;
constexpr int kMsgDqstNeedsQst = 467;
// Raised by Validate when this RS function and its pair partner hold different words 1 while their
// dual function is SMAX.
constexpr int kMsgSmaxSetPoints = 481;
// These three are shown as information by WarnIntegration and never stop a store.
constexpr int kMsgAccelerationVelocity = 547;
constexpr int kMsgAccelerationDisplacement = 549;
constexpr int kMsgVelocityDisplacement = 550;
// Labels.
constexpr int kMsgVibInputEntry = 159;
// Message 116 reads "1 Revolution" in the output's revolution choice; the
// choice of no speed input reads "None".
constexpr int kMsgNoSpeedEntry = 114;
// Formatted with the 1-based speed channel number and that channel's tag; entry n of SpeedItems is
// speed channel n - 1.
constexpr int kMsgSpeedEntry = 178;
constexpr int kMsgVibChannels = 394;
// Formatted with the output unit name; the PS family uses it except QSP and QST, which have labels
// of their own.
constexpr int kMsgSetPointLabel = 136;
constexpr int kMsgElectricalOffset = 164;
constexpr int kMsgNbLower = 195;
constexpr int kMsgNbUpper = 196;
constexpr int kMsgLowCutoffLabel = 1140;
constexpr int kMsgNbEntry = 1141;
// Hint on the low cutoff's unit label when the current band has no low cutoff.
constexpr int kMsgNotApplicableHint = 1090;

// Cutoff words count steps of 0.2: word 51 shows as "10.2", and a typed 10.3 is rounded to the
// step 10.4 and stores as word 52.
constexpr double kCutoffStep = 0.2;
// Word 0 of NB keeps its choice in the low three bits, so eight entries cover every value it can
// show.
constexpr int kNbChoices = 8;
constexpr char kCutoffFormat[] = "%.1lf";
// Ranges are "low..high" texts read by ParseRange; the high cutoff starts at one step because 0 is
// kept apart as "no edge" in ChangeNumber.
constexpr char kLowCutoffRange[] = "0.0..13106.0";
constexpr char kHighCutoffRange[] = "0.2..13106.0";
// EC's high cutoff is pulled into this range on loading; a value outside it then stores as
// clamped.
constexpr char kEcCutoffRange[] = "5.0..10.0";
constexpr char kRsIntegerRange[] = "250..10000";
// NBFS speed range; loading clamps word 0 into it, and kNbfsHint adds the unit shown beside the
// field.
constexpr char kNbfsRange[] = "100..30000";
constexpr char kNbfsHint[] = "100..30000 RPM";
// RST values are kept in tenths, so the top value 3276.7 is word 32767.
constexpr char kRstRange[] = "0.0..3276.7";
constexpr char kIntegerRange[] = "-32768..32767";
// Range of both filter slopes; a typed 130 is clamped to 120.
constexpr char kSlopeRange[] = "0..120";

// Falls back to the message number itself as text when the table has no entry, so a label is never
// blank.
std::string Msg(int number) { return MessageOr(kZducMessages, number, fmt::format("{}", number)); }

template <typename... Args>
std::string MsgF(int number, const Args&... args) {
  // Same fallback as Msg, with the arguments formatted into the message.
  return MessageOr(kZducMessages, number, fmt::format("{}", number), args...);
}

// Accepts a text only when strtod reads all of it, trailing spaces allowed: "12.5  " gives 12.5,
// while "", "abc", "12x", "inf" and "nan" give nullopt.
std::optional<double> ParseNumber(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  if (end == start) return std::nullopt;
  while (*end == ' ') ++end;
  // A non-finite result is refused so clamping and word conversion only ever see real numbers.
  if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

struct Limits {
  double low, high;
};

// Splits at the first "..": "-32768..32767" gives {-32768, 32767}; callers pass only the range
// constants and field ranges built from them.
Limits ParseRange(const std::string& range) {
  const auto dots = range.find("..");
  return {std::strtod(range.substr(0, dots).c_str(), nullptr),
          std::strtod(range.substr(dots + 2).c_str(), nullptr)};
}

// Clamps into the limits of a range text; ParseRange runs again on every call.
double Clamp(double value, const std::string& range) {
  const Limits limits = ParseRange(range);
  return std::clamp(value, limits.low, limits.high);
}

std::string Format(const char* format, double value) { return fmt::sprintf(format, value); }

int Truncated(double value) { return static_cast<int>(std::trunc(value + (value >= 0 ? 1e-9 : -1e-9))); }
// Rounds half away from zero; cutoff and NB words use it, integer fields use Truncated.
int Rounded(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

// All group label ids, in the order Fields() appends them; only the one ShownGroup() returns is
// made visible.
const std::vector<std::string>& ParameterGroups() {
  static const std::vector<std::string> groups = {kGroupFilter, kGroupNb,  kGroupRs, kGroupPs,
                                                  kGroupGeneral, kGroupRst, kGroupDmf};
  return groups;
}

// Position n is stored code n and holds its kind index; StoredCode() turns a kind index back into
// its position. Built once on first use.
const std::vector<int>& SingleKinds() {
  static const std::vector<int> kinds = [] {
    std::vector<int> list;
    for (int code = 0; code < kSingleCodes; ++code) list.push_back(KindIndexOfSingle(code));
    return list;
  }();
  return kinds;
}

// Same mapping for the dual codes, used when the page edits a dual function.
const std::vector<int>& DualKinds() {
  static const std::vector<int> kinds = [] {
    std::vector<int> list;
    for (int code = 0; code < kDualCodes; ++code) list.push_back(KindIndexOfDual(code));
    return list;
  }();
  return kinds;
}

int KindLabelMessage(int kind_index) {
  // Message 354 names the speed sensor family in the sensor lists; the
  // choice of no processing shows "None" (114) instead of that name.
  static const std::map<int, int> labels = {
      {0, 114},  {1, 355},  {2, 356},  {3, 357},  {4, 358},  {5, 359},  {6, 360},
      {7, 361},  {8, 362},  {9, 363},  {10, 364}, {11, 365}, {12, 366}, {13, 459},
      {14, 654}, {15, 655}, {16, 462}, {17, 463}, {18, 464}, {19, 465}};
  // A kind index missing from the table gives 0, which Msg then shows as the text "0".
  const auto it = labels.find(kind_index);
  return it == labels.end() ? 0 : it->second;
}

// A dual function has one output whatever its kind; single kinds have two unless listed here.
int OutputCountOfKind(int kind_index, bool dual) {
  if (dual) return 1;
  switch (kind_index) {
    case kKindPS: case kKindHE: case kKindSEP: case kKindNBFS: case kKindQSP: case kKindQST:
      return 1;
    default:
      return 2;
  }
}

// Starts from the default pair of captions, replaces it for NB, NBFS and RS, then cuts it to the
// output count: PS keeps only 639 and NBFS only 381.
std::vector<int> OutputCaptionMessagesOfKind(int kind_index, bool dual) {
  std::vector<int> captions = {639, 640};
  if (!dual && kind_index == kKindNB) captions = {381, 382};
  if (!dual && kind_index == kKindNBFS) captions = {381};
  if (!dual && kind_index == kKindRS) captions = {212, 383};
  captions.resize(std::min<size_t>(captions.size(), OutputCountOfKind(kind_index, dual)));
  return captions;
}

// Loads at once, so shown_, loaded_ and loaded_words_ match the record before any field is built.
ProcessingRules::ProcessingRules(CardConfig& config, int function, bool dual)
    : config_(config), function_(function), dual_(dual) {
  Load();
}

// Null on a dual page; every caller of the single record runs on the single path only.
VibProcessing* ProcessingRules::Single() const { return dual_ ? nullptr : &config_.vib_proc[function_]; }
VibProcessing* ProcessingRules::Single(int index) const { return &config_.vib_proc[index]; }

// Kind index of the dual function at Pair(); kKindNone there means the pair does not feed a dual
// function.
int ProcessingRules::DualKindOfPair() const { return KindIndexOfDual(config_.dual_proc[Pair()].kind); }

// Position of kind_ in the list for this page; 0 when kind_ is not found in it.
int ProcessingRules::StoredCode() const {
  const std::vector<int>& kinds = dual_ ? DualKinds() : SingleKinds();
  const auto it = std::find(kinds.begin(), kinds.end(), kind_);
  return it == kinds.end() ? 0 : static_cast<int>(it - kinds.begin());
}

void ProcessingRules::Load() {
  if (dual_) {
    kind_ = KindIndexOfDual(config_.dual_proc[function_].kind);
  } else {
    const VibProcessing& f = *Single();
    kind_ = KindIndexOfSingle(f.kind);
    // Input and speed references are clamped so later indexing of vib_input and speed_text stays
    // in range; speed 0 means no speed input.
    shown_.input = std::clamp(f.input, 0, kVibChannels - 1);
    shown_.speed = std::clamp(f.speed_ref1, 0, kSpeedChannels);
    shown_.revolution = std::clamp(f.speed_ref2, 0, kSpeedChannels);
  }
  LoadParameters();
}

int ProcessingRules::NbSpeedUnit() const {
  // Without a speed input the NB frequencies are shown in RPM.
  if (shown_.speed < 1) return kSpeedUnitRpm;
  return config_.speed_text[shown_.speed - 1].speed_unit == kSpeedUnitHz ? kSpeedUnitHz
                                                                          : kSpeedUnitRpm;
}

// Stored NB words count per minute: word 1500 shows "1500" in RPM or "25.00" in Hz, and 25.00 Hz
// stores as 1500.
double ProcessingRules::NbFactor() const { return NbSpeedUnit() == kSpeedUnitHz ? 60.0 : 1.0; }

// RS sets its point in the second output's scale, the PS family in the first's.
int ProcessingRules::SetPointFsd() const {
  // A dual function has no single output scale, so its set point scale is 0.
  if (dual_) return 0;
  return Single()->out[kind_ == kKindRS ? 1 : 0].fsd;
}

void ProcessingRules::LoadParameters() {
  // The same words mean different things per kind, so every reading is filled in and only the
  // shown group's fields use theirs.
  const int32_t* p = dual_ ? config_.dual_proc[function_].filter : Single()->filter;
  Shown& s = shown_;
  // Cutoff words are read as unsigned 16-bit values: a stored -1 reads as 65535 and shows as
  // "13107.0".
  s.low_cutoff = Format(kCutoffFormat, static_cast<uint16_t>(p[0]) * kCutoffStep);
  s.high_cutoff = Format(kCutoffFormat, static_cast<uint16_t>(p[1]) * kCutoffStep);
  if (kind_ == kKindEC) {
    s.high_cutoff = Format(kCutoffFormat, Clamp(static_cast<uint16_t>(p[1]) * kCutoffStep, kEcCutoffRange));
  }
  s.low_slope = fmt::format("{}", p[2]);
  s.high_slope = fmt::format("{}", p[3]);
  // The band choice is derived from the raw cutoff words, not from the formatted texts.
  s.band = static_cast<int>(BandOfCutoffs(static_cast<uint16_t>(p[0]), static_cast<uint16_t>(p[1])));
  // Only the low three bits count, giving 0..7 to match the eight NB entries.
  s.nb_choice = p[0] & 7;
  // Uses the low 16 bits divided by NbFactor: word 3000 shows "3000" in RPM or "50.00" in Hz.
  s.nb_low = Format(NbSpeedUnit() == kSpeedUnitHz ? "%.2lf" : "%.0lf", (p[1] & 0xFFFF) / NbFactor());
  s.nb_high = Format(NbSpeedUnit() == kSpeedUnitHz ? "%.2lf" : "%.0lf", (p[2] & 0xFFFF) / NbFactor());
  s.nb_integer = fmt::format("{}", p[3]);
  const int fsd = SetPointFsd();
  // The raw point is clamped to plus or minus kFullScaleRaw, converted in the output's full scale,
  // then clamped again to plus or minus the absolute full scale.
  const double point = std::clamp(ValueFromRaw(std::clamp(p[0], -kFullScaleRaw, kFullScaleRaw), fsd),
                                  -std::abs(static_cast<double>(fsd)), std::abs(static_cast<double>(fsd)));
  s.set_point = Format(FormatsForFullScale(fsd).value, point);
  s.rs_integer = fmt::format("{}", static_cast<int>(Clamp(p[1], kRsIntegerRange)));
  // A word 2 of 1 shows direction 0 and any other value direction 1; WriteParameters writes 1 or 0
  // back, so a stored 2 turns into 0 on the next store of a PS-family kind.
  s.ps_direction = p[2] == 1 ? 0 : 1;
  s.ps_integer = fmt::format("{}", p[3]);
  s.nbfs_speed = fmt::format("{}", static_cast<int>(Clamp(p[0], kNbfsRange)));
  // Negative choice words show as the first entry.
  s.as_choice = std::max(0, p[3]);
  // RST words are tenths: word 125 shows as "12.5".
  s.rst_first = Format("%.1lf", p[0] / 10.0);
  s.rst_second = Format("%.1lf", p[1] / 10.0);
  s.dmf_choice = std::max(0, p[0]);
  // loaded_ is the reference WriteParameters and NbWord compare against: a text still equal to it
  // keeps its raw word exactly.
  loaded_ = s;
  // A value brought into its range on loading stores as shown, not as it was.
  const bool rs_clamped = p[1] < 250 || p[1] > 10000;
  const bool nbfs_clamped = p[0] < 100 || p[0] > 30000;
  const bool point_clamped = std::abs(p[0]) > kFullScaleRaw;
  const double ec_high = static_cast<uint16_t>(p[1]) * kCutoffStep;
  if (rs_clamped) loaded_.rs_integer.clear();
  if (nbfs_clamped) loaded_.nbfs_speed.clear();
  if (point_clamped) loaded_.set_point.clear();
  if (kind_ == kKindEC && Clamp(ec_high, kEcCutoffRange) != ec_high) loaded_.high_cutoff.clear();
  // Raw words kept for the texts that store unchanged.
  std::copy(p, p + kFilterWords, loaded_words_);
}

// One entry per vibration channel, numbered from 1 and followed by the channel's tag; the index
// equals shown_.input.
std::vector<std::string> ProcessingRules::InputItems() const {
  std::vector<std::string> items;
  for (int i = 0; i < kVibChannels; ++i) {
    items.push_back(MsgF(kMsgVibInputEntry, i + 1, std::string(config_.vib_text[i].tag)));
  }
  return items;
}

// Entry 0 is "no speed input" and entry n is speed channel n - 1, the same encoding as
// shown_.speed and shown_.revolution.
std::vector<std::string> ProcessingRules::SpeedItems() const {
  std::vector<std::string> items = {Msg(kMsgNoSpeedEntry)};
  for (int i = 0; i < kSpeedChannels; ++i) {
    items.push_back(MsgF(kMsgSpeedEntry, i + 1, std::string(config_.speed_text[i].tag)));
  }
  return items;
}

std::string ProcessingRules::ShownGroup() const {
  // Kinds not listed here use the general group, which also carries the NBFS speed and the AS
  // choice.
  switch (kind_) {
    case kKindBABB: case kKindBBP: case kKindEC: return kGroupFilter;
    case kKindNB: return kGroupNb;
    case kKindRS: return kGroupRs;
    case kKindPS: case kKindHE: case kKindSEP: case kKindQSP: case kKindQST: return kGroupPs;
    case 11: return kGroupRst;
    case kKindDMF: return kGroupDmf;
    default: return kGroupGeneral;
  }
}

// Rebuilt from shown_ on every call; the kind choice selects StoredCode(), so it reads the same on
// single and dual pages.
FieldList ProcessingRules::Fields() const {
  FieldList fields;
  std::vector<std::string> kinds;
  for (int kind : dual_ ? DualKinds() : SingleKinds()) kinds.push_back(Msg(KindLabelMessage(kind)));
  fields.push_back(ChoiceField("E_FUNCTION", kinds, StoredCode()));
  // A dual page passes -1, so no input entry is selected on the hidden choice.
  EditorField input = ChoiceField("E_VIBRATION_IP", InputItems(), dual_ ? -1 : shown_.input);
  input.option_ids = {"E_VIBIP1", "E_VIBIP2", "E_VIBIP3", "E_VIBIP4"};
  input.visible = !dual_;
  fields.push_back(input);
  // The speed choices get nb as their last argument; ChooseSpeed likewise ignores every change
  // unless the kind is NB.
  const bool nb = !dual_ && kind_ == kKindNB;
  EditorField speed = ChoiceField("E_SPEED_IP", SpeedItems(), dual_ ? 0 : shown_.speed, nb);
  speed.visible = !dual_;
  fields.push_back(speed);
  EditorField revolution =
      ChoiceField("E_REVOLUTION_IP", SpeedItems(), dual_ ? 0 : shown_.revolution, nb);
  revolution.visible = !dual_;
  fields.push_back(revolution);
  // These labels exist on both pages but show only on single pages.
  for (const char* label : {"P_VIB", "P_SPEED", "P_REV"}) {
    EditorField f = LabelField(label, "", !dual_);
    f.text = Msg(label == std::string("P_VIB") ? 308 : label == std::string("P_SPEED") ? 309 : 310);
    fields.push_back(f);
  }
  std::string channels;
  // Shows the 1-based inputs of single functions 2f and 2f + 1 that feed this dual function; empty
  // while its kind is none.
  if (dual_ && kind_ != kKindNone) {
    channels = MsgF(kMsgVibChannels, config_.vib_proc[2 * function_].input + 1,
                    config_.vib_proc[2 * function_ + 1].input + 1);
  }
  fields.push_back(LabelField("P_VIB_CHANNELS", channels, dual_));
  const std::string shown_group = ShownGroup();
  // Every group label is added so the page can hide the others; only the shown group's label is
  // made visible.
  for (const std::string& group : ParameterGroups()) {
    fields.push_back(LabelField(group, "", group == shown_group));
  }
  // Captions of the shown group.
  int caption = 66;
  // Kinds without a case keep the default caption 66.
  switch (kind_) {
    case kKindBABB: case kKindBBP: caption = 12; break;
    case kKindEC: caption = 39; break;
    case kKindNB: caption = 109; break;
    case kKindRS: caption = 276; break;
    case kKindPS: caption = 128; break;
    case kKindHE: caption = 2; break;
    case kKindSEP: caption = 129; break;
    case kKindQSP: caption = 478; break;
    case kKindQST: caption = 479; break;
    case kKindNBFS: caption = 656; break;
    case kKindAS: caption = 3; break;
    case 11: caption = 445; break;
    case kKindDMF: caption = 661; break;
    default: break;
  }
  // The caption is written into the label whose id is the shown group's name.
  for (EditorField& f : fields) {
    if (f.id == shown_group) f.text = Msg(caption);
  }
  return fields;
}

FieldList ProcessingRules::GroupFields(const std::string& group) const {
  // Any name not matched here, including the general group's, yields the general fields.
  if (group == kGroupFilter) return FilterFields();
  if (group == kGroupNb) return NbFields();
  if (group == kGroupRs) return RsFields();
  if (group == kGroupPs) return PsFields();
  if (group == kGroupRst) return RstFields();
  if (group == kGroupDmf) return DmfFields();
  return GeneralFields();
}

FieldList ProcessingRules::FilterFields() const {
  // EC keeps a fixed low-pass look: its band choice shows low pass and gets !ec, its low cutoff
  // and slope are off and its high cutoff uses the EC range.
  const bool ec = kind_ == kKindEC;
  // Low pass has no low edge and high pass no high edge; band pass turns both on.
  const bool low_on = !ec && shown_.band != static_cast<int>(Band::kLowPass);
  const bool high_on = ec || shown_.band != static_cast<int>(Band::kHighPass);
  FieldList fields;
  EditorField band = ChoiceField("E_PROC_FILTER_TYPE", {Msg(541), Msg(543), Msg(542)},
                                 ec ? static_cast<int>(Band::kLowPass) : shown_.band, !ec);
  band.option_ids = {"E_BAND_PASS", "E_BAND_LOWPASS", "E_BAND_HIGHPASS"};
  fields.push_back(band);
  fields.push_back(NumberField("E_PROC_FILTER_REG1", shown_.low_cutoff, kLowCutoffRange, low_on));
  fields.push_back(NumberField("E_PROC_FILTER_REG2", shown_.high_cutoff,
                               ec ? kEcCutoffRange : kHighCutoffRange, high_on));
  fields.push_back(NumberField("E_PROC_FILTER_REG3", shown_.low_slope, kSlopeRange, low_on));
  fields.push_back(NumberField("E_PROC_FILTER_REG4", shown_.high_slope, kSlopeRange, high_on));
  fields.push_back(LabelField("E_PROC_FILTER_LAB0", Msg(397)));
  fields.push_back(LabelField("E_PROC_FILTER_LAB1", Msg(kMsgLowCutoffLabel)));
  fields.push_back(LabelField("E_PROC_FILTER_LAB2", Msg(59)));
  fields.push_back(LabelField("E_PROC_FILTER_LAB3", Msg(62)));
  fields.push_back(LabelField("E_PROC_FILTER_LAB4", Msg(60)));
  // When the low edge does not apply, its unit label shows a placeholder and carries the
  // not-applicable hint.
  EditorField low_unit = LabelField("E_PROC_FILTER_LAB1A", low_on ? Msg(395) : "x Hz");
  if (!low_on) low_unit.hint = Msg(kMsgNotApplicableHint);
  fields.push_back(low_unit);
  fields.push_back(LabelField("E_PROC_FILTER_LAB2A", Msg(395)));
  fields.push_back(LabelField("E_PROC_FILTER_LAB3A", Msg(396)));
  fields.push_back(LabelField("E_PROC_FILTER_LAB4A", Msg(396)));
  return fields;
}

FieldList ProcessingRules::NbFields() const {
  // The range follows the speed unit: 65535 per minute is 1092.25 Hz, so both units reach the same
  // top word.
  const bool hz = NbSpeedUnit() == kSpeedUnitHz;
  const std::string unit = hz ? "Hz" : "RPM";
  const std::string range = hz ? "0.00..1092.25" : "0..65535";
  std::vector<std::string> entries;
  for (int i = 0; i < kNbChoices; ++i) entries.push_back(MsgF(kMsgNbEntry, i + 1));
  return {LabelField("E_PROC_LAB1", Msg(71)),
          ChoiceField("E_PROC_NB_REG1", entries, shown_.nb_choice),
          LabelField("E_PROC_LAB2", MsgF(kMsgNbLower, unit)),
          NumberField("E_PROC_NB_REG2", shown_.nb_low, range),
          LabelField("E_PROC_LAB3", MsgF(kMsgNbUpper, unit)),
          NumberField("E_PROC_NB_REG3", shown_.nb_high, range),
          LabelField("E_PROC_LAB4", Msg(165)),
          NumberField("E_PROC_NB_REG4", shown_.nb_integer, kIntegerRange),
          LabelField("P_PROC_NB_NOTE1", Msg(1093)),
          LabelField("P_PROC_NB_NOTE2", Msg(1093))};
}

FieldList ProcessingRules::RsFields() const {
  // RS takes its set point range from the second output's full scale and its label unit from
  // output 1.
  const int fsd = SetPointFsd();
  return {LabelField("E_PROC_LAB1", MsgF(kMsgSetPointLabel, OutputUnitName(config_, function_, 1))),
          NumberField("E_PROC_REG1", shown_.set_point, OutputRangeText(fsd)),
          LabelField("E_PROC_LAB2", Msg(475)),
          NumberField("E_PROC_I2", shown_.rs_integer, kRsIntegerRange)};
}

FieldList ProcessingRules::PsFields() const {
  // QSP and QST have their own labels; other PS-family kinds share the set point label.
  const int label = kind_ == kKindQSP ? 476 : kind_ == kKindQST ? 477 : kMsgSetPointLabel;
  // The electrical offset's unit follows the transmission of the selected input, so changing the
  // input changes this label.
  const VibInput& input = config_.vib_input[shown_.input];
  EditorField direction = ChoiceField("E_PROC_PS_DIRECTION", {Msg(163), Msg(537)}, shown_.ps_direction);
  direction.option_ids = {"B_REG3_0", "B_REG3_1"};
  return {LabelField("E_PROC_LAB1", MsgF(label, OutputUnitName(config_, function_, 0))),
          NumberField("E_PROC_PS_REG1", shown_.set_point, OutputRangeText(SetPointFsd())),
          direction,
          LabelField("E_PROC_LAB4", MsgF(kMsgElectricalOffset, SensitivityUnitName(input.transmission))),
          NumberField("E_PROC_I4", shown_.ps_integer, kIntegerRange)};
}

FieldList ProcessingRules::GeneralFields() const {
  FieldList fields;
  // Both fields are always in the list and the kind only decides which of them shows.
  const bool nbfs = kind_ == kKindNBFS;
  const bool as = kind_ == kKindAS;
  fields.push_back(LabelField("E_PROC_LAB1", Msg(nbfs ? 657 : as ? 8 : 114)));
  // Kinds other than NBFS get an empty speed text in the hidden field.
  EditorField speed = NumberField("E_PROC_I1", nbfs ? shown_.nbfs_speed : "", kNbfsRange);
  speed.hint = kNbfsHint;
  speed.visible = nbfs;
  fields.push_back(speed);
  EditorField choice = ChoiceField("E_PROC_AS_REG1", {MsgF(1142), MsgF(1143)}, shown_.as_choice);
  choice.hint = Msg(7);
  choice.visible = as;
  fields.push_back(choice);
  return fields;
}

FieldList ProcessingRules::RstFields() const {
  // Both RST values share one range and one decimal.
  return {LabelField("E_PROC_LAB1", Msg(446)), NumberField("E_PROC_RST_REG1", shown_.rst_first, kRstRange),
          LabelField("E_PROC_LAB2", Msg(447)), NumberField("E_PROC_RST_REG2", shown_.rst_second, kRstRange)};
}

FieldList ProcessingRules::DmfFields() const {
  // The DMF choice index stores directly as word 0.
  return {LabelField("E_PROC_LAB1", Msg(658)),
          ChoiceField("E_PROC_DMF_REG1", {Msg(659), Msg(660)}, shown_.dmf_choice)};
}

void ProcessingRules::Change(const FieldChange& change) {
  const std::string& id = change.id;
  // A kind change is handled first on both pages.
  if (id == "E_FUNCTION") return ChooseKind(change.index);
  // Dual pages have no input, speed or band choices; every other id goes to ChangeNumber, which
  // ignores ids it does not know.
  if (dual_) {
    // Negative indices count as the first entry.
    if (id == "E_PROC_AS_REG1") shown_.as_choice = std::max(0, change.index);
    else if (id == "E_PROC_DMF_REG1") shown_.dmf_choice = std::max(0, change.index);
    else ChangeNumber(change);
    return;
  }
  if (id == "E_VIBRATION_IP") return ChooseInput(change.index);
  if (id == "E_SPEED_IP") return ChooseSpeed(change.index, false);
  if (id == "E_REVOLUTION_IP") return ChooseSpeed(change.index, true);
  if (id == "E_PROC_FILTER_TYPE") return ChooseBand(change.index);
  if (id == "E_PROC_NB_REG1") {
    // Kept within the eight NB entries.
    shown_.nb_choice = std::clamp(change.index, 0, kNbChoices - 1);
    return;
  }
  if (id == "E_PROC_PS_DIRECTION") {
    // Any index other than 0 means direction 1.
    shown_.ps_direction = change.index == 0 ? 0 : 1;
    return;
  }
  ChangeNumber(change);
}

// The format a number field shows its value in; nullptr for integers.
const char* ProcessingRules::NumberFormat(const std::string& id) const {
  // Both cutoffs keep one decimal to match their 0.2 steps.
  if (id == "E_PROC_FILTER_REG1" || id == "E_PROC_FILTER_REG2") return kCutoffFormat;
  if (id == "E_PROC_NB_REG2" || id == "E_PROC_NB_REG3") {
    return NbSpeedUnit() == kSpeedUnitHz ? "%.2lf" : "%.0lf";
  }
  // The set point's decimals follow the full scale of the output it is measured in.
  if (id == "E_PROC_REG1" || id == "E_PROC_PS_REG1") return FormatsForFullScale(SetPointFsd()).value;
  if (id == "E_PROC_RST_REG1" || id == "E_PROC_RST_REG2") return "%.1lf";
  return nullptr;
}

void ProcessingRules::ChangeNumber(const FieldChange& change) {
  // Maps each number field to the shown text it edits; E_PROC_REG1 and E_PROC_PS_REG1 share the
  // set point text.
  struct Target {
    const char* id;
    std::string* text;
  };
  const Target targets[] = {
      {"E_PROC_FILTER_REG1", &shown_.low_cutoff}, {"E_PROC_FILTER_REG2", &shown_.high_cutoff},
      {"E_PROC_FILTER_REG3", &shown_.low_slope},  {"E_PROC_FILTER_REG4", &shown_.high_slope},
      {"E_PROC_NB_REG2", &shown_.nb_low},         {"E_PROC_NB_REG3", &shown_.nb_high},
      {"E_PROC_NB_REG4", &shown_.nb_integer},     {"E_PROC_REG1", &shown_.set_point},
      {"E_PROC_PS_REG1", &shown_.set_point},      {"E_PROC_I2", &shown_.rs_integer},
      {"E_PROC_I4", &shown_.ps_integer},          {"E_PROC_I1", &shown_.nbfs_speed},
      {"E_PROC_RST_REG1", &shown_.rst_first},     {"E_PROC_RST_REG2", &shown_.rst_second}};
  for (const Target& target : targets) {
    if (change.id != target.id) continue;
    // The field is looked up in the group as it is built now, so its range follows the current
    // kind and speed unit.
    const FieldList group = GroupFields(ShownGroup());
    const EditorField* field = FindField(group, change.id);
    const std::optional<double> value = ParseNumber(change.text);
    // A field of another group, or not a number: the last value shows again.
    if (!field || !value) return;
    // Working copy that is clamped and, for cutoffs, rounded before formatting.
    double v = *value;
    const bool cutoff = change.id == "E_PROC_FILTER_REG1" || change.id == "E_PROC_FILTER_REG2";
    // A cutoff of 0 means "no edge" (but EC always has its high cutoff).
    const bool no_edge = cutoff && v == 0 && kind_ != kKindEC;
    // Skipping the clamp keeps a 0 on either cutoff, which the high range would otherwise raise to
    // 0.2; for EC a typed 0 clamps to 5.0.
    if (!no_edge && !field->range.empty()) v = Clamp(v, field->range);
    // Cutoffs snap to the nearest step: 10.3 becomes 10.4.
    if (cutoff) v = std::round(v / kCutoffStep) * kCutoffStep;
    const char* format = NumberFormat(change.id);
    *target.text = format ? Format(format, v) : fmt::format("{}", Truncated(v));
    // A changed cutoff can change the band, so the band choice follows it.
    if (cutoff) FollowCutoffs();
    return;
  }
}

void ProcessingRules::FollowCutoffs() {
  // Only the band filter kinds have a band choice; EC keeps its fixed look.
  if (kind_ != kKindBABB && kind_ != kKindBBP) return;
  // An unreadable cutoff text counts as 0, the "no edge" value.
  const double low = ParseNumber(shown_.low_cutoff).value_or(0);
  const double high = ParseNumber(shown_.high_cutoff).value_or(0);
  shown_.band = static_cast<int>(BandOfCutoffs(low, high));
}

void ProcessingRules::ChooseBand(int band) {
  // Ignored for other kinds, including EC, whose band choice is fixed.
  if (kind_ != kKindBABB && kind_ != kKindBBP) return;
  shown_.band = std::clamp(band, 0, 2);
  // Choosing low or high pass zeroes the edge that band lacks; band pass leaves both cutoffs as
  // they were.
  if (shown_.band == static_cast<int>(Band::kLowPass)) shown_.low_cutoff = Format(kCutoffFormat, 0.0);
  if (shown_.band == static_cast<int>(Band::kHighPass)) shown_.high_cutoff = Format(kCutoffFormat, 0.0);
}

bool ProcessingRules::AcceptSingleKind(int kind) const {
  // Checks run in this order and the first failure shows its message; none passes the input check
  // but is still refused while the pair feeds a dual function.
  const int input = shown_.input;
  if (kind != kKindNone && !config_.vib_input[input].connected) {
    ShowMessage(kZducMessages, kMsgInputNotConnected, input + 1);
    return false;
  }
  if (DualKindOfPair() != kKindNone) {
    ShowMessage(kZducMessages, kMsgPairFeedsDual);
    return false;
  }
  // Only speed inputs 0 and 1 are examined; NB and NBFS are refused when neither has a source.
  if ((kind == kKindNB || kind == kKindNBFS) &&
      config_.speed_input[0].source == 0 && config_.speed_input[1].source == 0) {
    ShowMessage(kZducMessages, kMsgNoSpeedInput);
    return false;
  }
  return true;
}

bool ProcessingRules::AcceptDualKind(int kind) {
  // Dual function p is fed by single functions 2p and 2p + 1; their inputs are masked with & 3
  // before indexing.
  const int pair = function_;
  const VibProcessing& a = config_.vib_proc[2 * pair];
  const VibProcessing& b = config_.vib_proc[2 * pair + 1];
  if (kind != kKindNone &&
      (!config_.vib_input[a.input & 3].connected || !config_.vib_input[b.input & 3].connected)) {
    ShowMessage(kZducMessages, kMsgPairInputsNotConnected, (a.input & 3) + 1, (b.input & 3) + 1);
    return false;
  }
  const int ka = KindIndexOfSingle(a.kind);
  const int kb = KindIndexOfSingle(b.kind);
  const auto both = [&](int k) { return ka == k && kb == k; };
  const auto refuse = [](int message) {
    ShowMessage(kZducMessages, message);
    return false;
  };
  // Each dual kind needs particular single kinds on both functions; AS needs BABB and RS in either
  // order.
  switch (kind) {
    case kKindSMAX:
      if (!both(kKindRS)) return refuse(kMsgSmaxNeedsRs);
      // A failing SMAX pair check returns false here without a message of its own.
      if (!CheckSmaxPair(config_, pair, SmaxMoment::kKindChosen)) return false;
      // On acceptance the dual output takes the unit of the first function's input and detection
      // 1, so accepting SMAX writes the record even before ChooseKind continues.
      config_.dual_proc[pair].out[0].unit = config_.vib_input[a.input & 3].unit;
      config_.dual_proc[pair].out[0].detection = 1;
      return true;
    case kKindAS:
      if (!((ka == kKindBABB && kb == kKindRS) || (ka == kKindRS && kb == kKindBABB))) {
        return refuse(kMsgAsNeedsBabbAndRs);
      }
      return true;
    case 10:  // DHE
      return both(kKindPS) || both(kKindHE) ? true : refuse(kMsgDheNeedsPsOrHe);
    case 11:  // RST
      return both(kKindPS) ? true : refuse(kMsgRstNeedsPs);
    case 12:  // RSC
      return both(kKindPS) ? true : refuse(kMsgRscNeedsPs);
    case 17:  // DQSP
      return both(kKindQSP) ? true : refuse(kMsgDqspNeedsQsp);
    case 19:  // DQST
      return both(kKindQST) ? true : refuse(kMsgDqstNeedsQst);
    case kKindDMF:
      // DMF is accepted when DmfUnitClass finds a class; it runs on the record itself with true as
      // its last argument.
      return rz::DmfUnitClass(config_, pair, true).has_value();
    // Kinds without a rule here are accepted.
    default:
      return true;
  }
}

void ProcessingRules::ChooseKind(int index) {
  const std::vector<int>& kinds = dual_ ? DualKinds() : SingleKinds();
  // The index is a position in the page's kinds list; out-of-range indices are ignored.
  if (index < 0 || index >= static_cast<int>(kinds.size())) return;
  const int kind = kinds[index];
  // Choosing the current kind again does nothing and does not reload the parameters.
  if (kind == kind_) return;
  // A refused kind leaves kind_, the record and shown_ untouched.
  if (!(dual_ ? AcceptDualKind(kind) : AcceptSingleKind(kind))) return;
  kind_ = kind;
  // The kind goes into the record at once: the output pages built for it
  // read their ranges and captions from there.
  if (dual_) {
    // The record gets the stored code (the list position), not the kind index.
    config_.dual_proc[function_].kind = index;
  } else {
    VibProcessing& f = *Single();
    f.kind = index;
    if (kind_ == kKindNB) {
      // NB with no speed input picks the first speed input with a source, 1-based; if none has one
      // the reference stays 0 and is written as 0.
      if (shown_.speed == 0) {
        for (int n = 0; n < kSpeedChannels; ++n) {
          if (config_.speed_input[n].source != 0) {
            shown_.speed = n + 1;
            break;
          }
        }
        f.speed_ref1 = shown_.speed;
      }
    } else {
      // Other kinds drop both speed references, matching the choices that only NB enables.
      shown_.speed = 0;
      shown_.revolution = 0;
    }
  }
  // Re-reads the record's words under the new kind's meaning, so unsaved edits made under the old
  // kind are dropped.
  LoadParameters();
}

void ProcessingRules::ChooseInput(int input) {
  // Out-of-range or unchanged choices are ignored without a message.
  if (input < 0 || input >= kVibChannels || input == shown_.input) return;
  // Under kind none any input may be chosen, connected or not.
  if (kind_ != kKindNone) {
    if (!config_.vib_input[input].connected) {
      ShowMessage(kZducMessages, kMsgInputNotConnected, input + 1);
      return;
    }
    if (DualKindOfPair() == kKindSMAX) {
      // An even function is the first of its pair; the partner's stored input fills the other
      // position of the check.
      const bool first = function_ % 2 == 0;
      const int other = config_.vib_proc[first ? function_ + 1 : function_ - 1].input;
      if (!CheckSmaxPair(config_, Pair(), SmaxMoment::kKindChosen, first ? input : other,
                         first ? other : input)) {
        return;
      }
    }
  }
  // The PS family's unit label follows the input, which Fields() reads.
  shown_.input = input;
}

void ProcessingRules::ChooseSpeed(int choice, bool revolution) {
  // Only NB uses speed references; choice 0 (none) is allowed as long as it stays in range.
  if (kind_ != kKindNB || choice < 0 || choice > kSpeedChannels) return;
  if (choice > 0 && config_.speed_input[choice - 1].source == 0) {
    ShowMessage(kZducMessages, kMsgSpeedInputUnused, choice);
    return;
  }
  // The revolution reference changes no displayed value, so it is only recorded.
  if (revolution) {
    shown_.revolution = choice;
    return;
  }
  if (choice == shown_.speed) return;
  // The frequencies keep their value in cycles per minute and are shown
  // again in the unit of the new speed input.
  const int32_t low = NbWord(shown_.nb_low, loaded_.nb_low, loaded_words_[1]);
  const int32_t high = NbWord(shown_.nb_high, loaded_.nb_high, loaded_words_[2]);
  shown_.speed = choice;
  const char* format = NbSpeedUnit() == kSpeedUnitHz ? "%.2lf" : "%.0lf";
  // Both shown and reference texts are replaced, so the converted values count as unedited and
  // store their words exactly: 1500 shown in RPM becomes "25.00" after a switch to an Hz input and
  // still stores 1500.
  shown_.nb_low = loaded_.nb_low = Format(format, low / NbFactor());
  shown_.nb_high = loaded_.nb_high = Format(format, high / NbFactor());
  // Updated so a later unit switch or store starts from these words.
  loaded_words_[1] = low;
  loaded_words_[2] = high;
}

int32_t ProcessingRules::NbWord(const std::string& text, const std::string& loaded_text,
                                int32_t loaded_word) const {
  // An unedited text returns the loaded word's low 16 bits.
  if (text == loaded_text) return loaded_word & 0xFFFF;
  // An edited text converts in the current unit and is clamped to 0..65535: "25.5" in Hz gives
  // 1530, and unreadable text gives 0.
  return std::clamp(Rounded(ParseNumber(text).value_or(0) * NbFactor()), 0, 0xFFFF);
}

void ProcessingRules::WriteParameters(int32_t words[kFilterWords]) const {
  // Starts from the record's words so the band filter kinds and EC keep every word they do not
  // set.
  const int32_t* record = dual_ ? config_.dual_proc[function_].filter : Single()->filter;
  std::copy(record, record + kFilterWords, words);
  // Texts left as loaded keep their words exactly.
  const auto number = [](const std::string& text, const std::string& loaded, int32_t word,
                         auto convert) -> int32_t {
    // Texts equal to the loaded ones keep their word, so formatting and rounding never alter
    // values the user left alone.
    if (text == loaded) return word;
    return convert(ParseNumber(text).value_or(0));
  };
  const auto integer = [](double v) { return Truncated(v); };
  // Converts hertz back to steps: 10.4 gives word 52.
  const auto cutoff = [](double hz) { return Rounded(hz / kCutoffStep); };
  const Shown& s = shown_;
  const Shown& l = loaded_;
  const int32_t* w = loaded_words_;
  if (kind_ == kKindBABB || kind_ == kKindBBP) {
    words[0] = number(s.low_cutoff, l.low_cutoff, w[0], cutoff);
    words[1] = number(s.high_cutoff, l.high_cutoff, w[1], cutoff);
    words[2] = number(s.low_slope, l.low_slope, w[2], integer);
    words[3] = number(s.high_slope, l.high_slope, w[3], integer);
    return;
  }
  if (kind_ == kKindEC) {
    words[1] = number(s.high_cutoff, l.high_cutoff, w[1], cutoff);
    words[3] = number(s.high_slope, l.high_slope, w[3], integer);
    return;
  }
  // All other kinds store 0 in every word they do not set.
  std::fill(words, words + kFilterWords, 0);
  const int fsd = SetPointFsd();
  // The set point converts in the same full scale it was shown in and is clamped to plus or minus
  // kFullScaleRaw.
  const auto set_point = [fsd](double v) {
    return std::clamp(RawFromValue(v, fsd), -kFullScaleRaw, kFullScaleRaw);
  };
  const auto tenths = [](double v) { return Truncated(v * 10.0); };
  switch (kind_) {
    case kKindNB:
      words[0] = s.nb_choice;
      words[1] = NbWord(s.nb_low, l.nb_low, w[1]);
      words[2] = NbWord(s.nb_high, l.nb_high, w[2]);
      words[3] = number(s.nb_integer, l.nb_integer, w[3], integer);
      break;
    case kKindRS:
      words[0] = number(s.set_point, l.set_point, w[0], set_point);
      words[1] = number(s.rs_integer, l.rs_integer, w[1], integer);
      break;
    case kKindPS: case kKindHE: case kKindSEP: case kKindQSP: case kKindQST:
      // The kept word is clamped to the same limits as a converted one.
      words[0] = number(s.set_point, l.set_point, std::clamp(w[0], -kFullScaleRaw, kFullScaleRaw), set_point);
      // Direction 0 writes 1 and direction 1 writes 0, the reverse of LoadParameters.
      words[2] = s.ps_direction == 0 ? 1 : 0;
      words[3] = number(s.ps_integer, l.ps_integer, w[3], integer);
      break;
    case kKindNBFS:
      words[0] = number(s.nbfs_speed, l.nbfs_speed, w[0], integer);
      break;
    case 11:  // RST
      words[0] = number(s.rst_first, l.rst_first, w[0], tenths);
      words[1] = number(s.rst_second, l.rst_second, w[1], tenths);
      break;
    case kKindAS:
      // AS keeps its choice in word 3 and DMF in word 0, both stored as indices.
      words[3] = s.as_choice;
      break;
    case kKindDMF:
      words[0] = s.dmf_choice;
      break;
    default:
      break;
  }
}

bool ProcessingRules::Store() {
  // Filled in full by WriteParameters before use.
  int32_t words[kFilterWords];
  WriteParameters(words);
  if (dual_) {
    DualProcessing& f = config_.dual_proc[function_];
    // Both pages store the position of kind_ in their kinds list.
    f.kind = StoredCode();
    std::copy(words, words + kFilterWords, f.filter);
  } else {
    VibProcessing& f = *Single();
    f.kind = StoredCode();
    f.input = shown_.input;
    f.speed_ref1 = shown_.speed;
    f.speed_ref2 = shown_.revolution;
    // The coefficients the card runs follow from the first four words only.
    if (!std::equal(words, words + 4, f.filter)) config_.coef_stale[function_] = 1;
    std::copy(words, words + kFilterWords, f.filter);
  }
  // The record now holds the shown values; they are the new reference.
  LoadParameters();
  // The record is already written when these checks run, so false leaves the new values stored;
  // the alarm check runs only after Validate passes.
  return Validate() && CheckAlarmOrder();
}

bool ProcessingRules::Validate() const {
  // Dual functions have no parameter checks here; their alarm order is checked in CheckAlarmOrder.
  if (dual_) return true;
  const VibProcessing& f = *Single();
  switch (kind_) {
    case kKindBABB: case kKindBBP:
      return ValidateFilter();
    case kKindNB:
      // NB's lower word must be strictly below its upper word; equal words are refused.
      if ((f.filter[1] & 0xFFFF) >= (f.filter[2] & 0xFFFF)) {
        ShowMessage(kZducMessages, kMsgNbFrequencyOrder);
        return false;
      }
      return true;
    case kKindRS: {
      if (DualKindOfPair() != kKindSMAX) return true;
      // function_ ^ 1 is the other single function of the same pair, e.g. 3 for 2.
      const VibProcessing& partner = config_.vib_proc[function_ ^ 1];
      if (partner.filter[1] != f.filter[1]) {
        ShowMessage(kZducMessages, kMsgSmaxSetPoints);
        return false;
      }
      return true;
    }
    case kKindEC:
      for (const ProcOutput& out : f.out) {
        // On an EC function each used output must have detection 2 or 8.
        if (out.used && out.detection != 2 && out.detection != 8) {
          ShowMessage(kZducMessages, kMsgEcDetection);
          return false;
        }
      }
      return true;
    default:
      return true;
  }
}

bool ProcessingRules::ValidateFilter() const {
  const VibProcessing& f = *Single();
  // Read as unsigned 16-bit like the shown cutoffs, where 0 means "no edge".
  const int low = static_cast<uint16_t>(f.filter[0]);
  const int high = static_cast<uint16_t>(f.filter[1]);
  // At least one edge is needed; with both edges present, low must lie strictly below high.
  if (low == 0 && high == 0) {
    ShowMessage(kZducMessages, kMsgNoCutoff);
    return false;
  }
  if (low != 0 && high != 0 && low >= high) {
    ShowMessage(kZducMessages, kMsgCutoffOrder);
    return false;
  }
  // The warning comes only after both checks pass and does not change the result.
  WarnIntegration();
  return true;
}

// Two outputs of one band filter that integrate differently cannot both be
// right for the same cutoffs; the user is told, not stopped.
void ProcessingRules::WarnIntegration() const {
  const VibProcessing& f = *Single();
  // The warning needs both outputs in use.
  if (!f.out[0].used || !f.out[1].used) return;
  // Only these three unit-class combinations produce a warning; any other pairing stays silent.
  const int input = UnitClassOf(config_.vib_input[f.input & 3].unit);
  const int a = UnitClassOf(f.out[0].unit);
  const int b = UnitClassOf(f.out[1].unit);
  const auto pair = [&](int x, int y) { return (a == x && b == y) || (a == y && b == x); };
  if (input == kAccelerationClass && pair(kAccelerationClass, kVelocityClass)) {
    ShowInformationMessage(kZducMessages, kMsgAccelerationVelocity);
  } else if (input == kAccelerationClass && pair(kAccelerationClass, kDisplacementClass)) {
    ShowInformationMessage(kZducMessages, kMsgAccelerationDisplacement);
  } else if (input == kVelocityClass && pair(kVelocityClass, kDisplacementClass)) {
    ShowInformationMessage(kZducMessages, kMsgVelocityDisplacement);
  }
}

// The first output's alarm order is refused, the second's only repaired; on a dual page only its
// single output is checked.
bool ProcessingRules::CheckAlarmOrder() {
  if (dual_) {
    const ProcOutput& out = config_.dual_proc[function_].out[0];
    if (out.used && !AlarmLevelsInOrder(out)) {
      ShowMessage(kZducMessages, kMsgAlarmOrder);
      return false;
    }
    return true;
  }
  VibProcessing& f = *Single();
  if (f.out[0].used && !AlarmLevelsInOrder(f.out[0])) {
    ShowMessage(kZducMessages, kMsgAlarmOrder);
    return false;
  }
  // The second output is repaired rather than refused: its alarms go off.
  // NB's second output runs its alarms in its own order and is not checked.
  if (OutputCount() > 1 && kind_ != kKindNB && f.out[1].used && !AlarmLevelsInOrder(f.out[1])) {
    ShowMessage(kZducMessages, kMsgSecondOutputOrder, function_ + 1);
    // Every alarm of the second output is switched off, and the store still succeeds.
    for (LevelAlarm& alarm : f.out[1].alarm) alarm.enable = 0;
  }
  return true;
}

std::optional<int> ProcessingRules::DmfUnitClass() const {
  // Has a value only on a dual page whose kind is DMF.
  if (!dual_ || kind_ != kKindDMF) return std::nullopt;
  // The check runs on a copy of the whole configuration, so the record is left unchanged.
  CardConfig copy = config_;  // the check presets the unit; the page only asks
  return rz::DmfUnitClass(copy, function_, false);
}

}  // namespace rz
