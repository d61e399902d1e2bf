// Rules of the analog output editor and its routing dialog.
#include "editors/analog_output_rules.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/messages.h"
#include "cardcfg/code_tables.h"
#include "cardcfg/units.h"
#include "cardcfg/value_format.h"

namespace rz {
namespace {

constexpr int kMsgFirstSignal = 250;      // signals 0..15
constexpr int kMsgFirstSpeedRaw = 361;    // + signal, signals 16 and 17
constexpr int kMsgNone = 1230;
constexpr int kMsgAnalogOutput = 270;
constexpr int kMsgMaxBelowMin = 468;
// The shown value of a processing output is the stored word divided by 16383/fsd, so the stored
// full scale 16383 shows as fsd itself; with fsd 200 the scale is 81.915 and a stored 8191 shows
// about 100.
constexpr double kFullScaleRaw = 16383.0;
// Raw input signals are stored in hundredths: a stored 150 shows as 1.50, and the range text is
// what stored words -32768..32767 give at this scale.
constexpr double kRawSignalScale = 100.0;
constexpr const char* kRawSignalFormat = "%.2lf";
constexpr const char* kRawSignalRange = "-327.68..327.67";

// Falls back both when the message is missing and when its text is empty, so a blank entry in the
// message table never leaves a label empty.
std::string Text(int number, const std::string& fallback) {
  std::string text = MessageOr(kZducMessages, number, fallback);
  return text.empty() ? fallback : text;
}

// The unit of a processing output, with its detection when it has one.
std::string OutputSignalUnit(const std::string& unit, int detection) {
  // Detection 0 shows the plain unit; any other detection is appended to the unit through its
  // short name.
  if (detection == 0) return unit;
  return FormatMessage("%s _ %s", unit, DetectionShortName(detection));
}

SignalScale OutputScale(const ProcOutput& out, const std::string& unit_name) {
  // A full scale of 0 has no shown values; 1 keeps the arithmetic finite.
  const int fsd = std::max(out.fsd, 1);
  SignalScale scale;
  scale.unit = OutputSignalUnit(unit_name, out.detection);
  // The scale stays finite because fsd is at least 1 here; the format and range text are chosen
  // from the same clamped fsd.
  scale.scale = kFullScaleRaw / fsd;
  scale.format = FormatsForFullScale(fsd).value;
  scale.range = OutputRangeText(fsd);
  return scale;
}

// Divides the stored word by the scale and prints the result in the scale's printf format, so a
// stored int always reaches the format as a double.
std::string Shown(int stored, const SignalScale& scale) {
  return FormatMessage(scale.format, stored / scale.scale);
}

}  // namespace

SignalScale ScaleOfSignal(const CardConfig& config, int signal) {
  // An index outside 0..kSignals-1 is treated as the nearest end, so every signal number reads a
  // real row of the record.
  signal = std::clamp(signal, 0, kSignals - 1);
  if (signal < kSignalFirstDual) {
    // Single-function signals come first, kOutputsPerChannel per channel: signal = channel *
    // kOutputsPerChannel + output.
    const int channel = signal / kOutputsPerChannel, output = signal % kOutputsPerChannel;
    return OutputScale(config.vib_proc[channel].out[output],
                       OutputUnitName(config, channel, output));
  }
  if (signal < kSignalFirstSpeed) {
    const int pair = signal - kSignalFirstDual;
    // Dual-function signals show only output 0 of their pair.
    return OutputScale(config.dual_proc[pair].out[0], DualOutputUnitName(config, pair));
  }
  if (signal < kSignalFirstVibRaw) {
    const int speed_unit = config.speed_text[signal - kSignalFirstSpeed].speed_unit;
    const EditFormat edit = SpeedEditFormat(speed_unit);
    // A speed in Hz is shown as the stored word divided by 60, so a stored 3000 shows 50 Hz; an
    // RPM speed is shown as stored.
    const bool hz = speed_unit == kSpeedUnitHz;
    return {hz ? "Hz" : "RPM", hz ? 60.0 : 1.0, edit.format, edit.range};
  }
  // Raw signals before kSignalFirstSpeedRaw read the vibration input table, later ones the speed
  // input table; only voltage transmission shows V, anything else mA.
  const int transmission = signal < kSignalFirstSpeedRaw
                               ? config.vib_input[signal - kSignalFirstVibRaw].transmission
                               : config.speed_input[signal - kSignalFirstSpeedRaw].transmission;
  return {transmission == kVoltageTransmission ? "V" : "mA", kRawSignalScale, kRawSignalFormat,
          kRawSignalRange};
}

std::string SignalName(int signal) {
  // The speed raw messages are numbered from the signal itself, not from its offset: signal 16
  // uses kMsgFirstSpeedRaw + 16. The fallback name counts from 1.
  const int number =
      signal < kSignalFirstSpeedRaw ? kMsgFirstSignal + signal : kMsgFirstSpeedRaw + signal;
  return Text(number, fmt::format("Signal {}", signal + 1));
}

int StoredSignalValue(double shown, double scale) {
  const double stored = shown * scale;
  // A millionth of a step absorbs the binary error of decimal inputs
  // without rounding any real fraction up.
  const double nudge = std::copysign(1e-6, stored);
  // Example: 0.29 x 100 gives 28.999999999999996, the nudge lifts it to 29.000001 and truncation
  // gives 29; -0.29 gives -29 the same way, since the nudge takes the sign of the product.
  return static_cast<int>(std::trunc(stored + nudge));
}

AnalogOutputRules::AnalogOutputRules(CardConfig& config) : config_(config) {
  // The record's ranges are copied into the working table; the record itself changes only in
  // Store.
  std::copy(std::begin(config.signal_range), std::end(config.signal_range), table_.begin());
}

int AnalogOutputRules::SignalOfOutput(int output) const {
  // Linear search in signal order, so if two rows name the same output, the lower signal is the
  // one reported.
  for (int signal = 0; signal < kSignals; ++signal) {
    if (table_[signal].output == output) return signal;
  }
  return -1;
}

FieldList AnalogOutputRules::Fields() const {
  FieldList fields;
  std::vector<std::string> names;
  for (int signal = 0; signal < kSignals; ++signal) names.push_back(SignalName(signal));
  // The list only opens the dialog: nothing stays selected in it.
  fields.push_back(ChoiceField("E_SETUP", names, -1));
  for (int output = 0; output < kAnalogOutputs; ++output) {
    // Group prefixes count outputs from 1: output 0 fills the E_GROUP1_ controls.
    const std::string group = fmt::format("E_GROUP{}_", output + 1);
    const int signal = SignalOfOutput(output);
    if (signal < 0) {
      fields.push_back(LabelField(group + "P_OUTPUT", Text(kMsgNone, "None")));
      for (const char* id : {"P_MIN_VAL", "P_MAX_VAL", "P_MIN_UNIT", "P_MAX_UNIT"})
        fields.push_back(LabelField(group + id, kFreeOutputText));
      continue;
    }
    const SignalScale scale = ScaleOfSignal(config_, signal);
    fields.push_back(LabelField(group + "P_OUTPUT", SignalName(signal)));
    fields.push_back(LabelField(group + "P_MIN_VAL", Shown(table_[signal].low, scale)));
    fields.push_back(LabelField(group + "P_MAX_VAL", Shown(table_[signal].high, scale)));
    fields.push_back(LabelField(group + "P_MIN_UNIT", scale.unit));
    fields.push_back(LabelField(group + "P_MAX_UNIT", scale.unit));
  }
  return fields;
}

void AnalogOutputRules::Store() {
  // The whole table is written back, rows left untouched included.
  std::copy(table_.begin(), table_.end(), std::begin(config_.signal_range));
}

bool AnalogOutputRules::Changed() const {
  // A byte comparison of the entire working table against the record's array.
  return std::memcmp(table_.data(), config_.signal_range, sizeof(config_.signal_range)) != 0;
}

AnalogSignalRules::AnalogSignalRules(AnalogOutputRules& window, int signal)
    : window_(window),
      signal_(std::clamp(signal, 0, kSignals - 1)),
      scale_(ScaleOfSignal(window.Config(), signal_)) {
  const SignalRange& row = window_.Table()[signal_];
  // Only outputs 0..7 count as routed; -1 or any other value selects the None entry and shows 0 in
  // both entries.
  const bool routed = row.output >= 0 && row.output < kAnalogOutputs;
  entry_ = routed ? row.output : kNoOutputEntry;
  min_.Show(routed ? row.low / scale_.scale : 0.0, scale_.format.c_str());
  max_.Show(routed ? row.high / scale_.scale : 0.0, scale_.format.c_str());
}

FieldList AnalogSignalRules::Fields() const {
  const std::string output = Text(kMsgAnalogOutput, "Analog Output");
  // Eight output entries followed by None at index kNoOutputEntry; entry_ marks the current one.
  EditorField channels = ChoiceField("E_JUC_CHANNELS", {}, entry_);
  for (int n = 0; n < kAnalogOutputs; ++n)
    channels.items.push_back(FormatMessage("%s %d", output, n + 1));
  channels.items.push_back(Text(kMsgNone, "None"));
  channels.hint = FormatMessage("%ss", output);
  FieldList fields = {channels};
  fields.push_back(NumberField("E_MIN", min_.Text(), scale_.range));
  fields.push_back(NumberField("E_MAX", max_.Text(), scale_.range));
  fields.push_back(LabelField("P_MIN_UNITS", scale_.unit));
  fields.push_back(LabelField("P_MAX_UNITS", scale_.unit));
  return fields;
}

void AnalogSignalRules::Change(const FieldChange& change) {
  if (change.id == "E_JUC_CHANNELS") {
    // Indices outside 0..kNoOutputEntry are ignored and entry_ keeps its value.
    if (change.index < 0 || change.index > kNoOutputEntry) return;
    // An output that carries another signal cannot be chosen.
    const int holder = change.index < kAnalogOutputs ? window_.SignalOfOutput(change.index) : -1;
    // A refused choice leaves entry_ unchanged, so Fields keeps reporting the old index; the field
    // setter detects a refusal that way.
    if (holder >= 0 && holder != signal_) return;
    entry_ = change.index;
  } else if (change.id == "E_MIN") {
    min_.Take(change.text, scale_.range, scale_.format.c_str());
  } else if (change.id == "E_MAX") {
    max_.Take(change.text, scale_.range, scale_.format.c_str());
  }
}

std::vector<bool> AnalogSignalRules::EnabledEntries() const {
  // kNoOutputEntry + 1 flags, one per list entry; the None entry is always enabled.
  std::vector<bool> enabled(kNoOutputEntry + 1, true);
  for (int output = 0; output < kAnalogOutputs; ++output) {
    const int holder = window_.SignalOfOutput(output);
    enabled[output] = holder < 0 || holder == signal_;
  }
  return enabled;
}

bool AnalogSignalRules::Confirm() {
  // The minimum is checked first, so when both entries are invalid only the minimum's message is
  // shown.
  for (const NumberEntry* entry : {&min_, &max_}) {
    if (!entry->Valid()) {
      ReportInvalidEntry(*entry, scale_.range);
      return false;
    }
  }
  if (max_.Value() < min_.Value()) {
    ShowMessage(kZducMessages, kMsgMaxBelowMin);
    return false;
  }
  SignalRange& row = window_.Table()[signal_];
  // Read before row.output is overwritten: it decides whether values that were never typed keep
  // their stored words.
  const bool was_routed = row.output >= 0 && row.output < kAnalogOutputs;
  // Choosing None stores -1, the value SignalOfOutput and the routing checks treat as unrouted.
  row.output = entry_ == kNoOutputEntry ? -1 : entry_;
  // A value shown but not typed keeps its stored word: the shown text is
  // rounded and would not always give the same word back.
  row.low = min_.Changed() || !was_routed ? StoredSignalValue(min_.Value(), scale_.scale) : row.low;
  row.high = max_.Changed() || !was_routed ? StoredSignalValue(max_.Value(), scale_.scale) : row.high;
  return true;
}

}  // namespace rz
