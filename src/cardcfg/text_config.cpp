// Import of the old ".hdr" header files and text configurations into a
// record of layout (1,13).
#include "cardcfg/text_config.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "base/fixed_text.h"
#include "base/message_table.h"
#include "base/messages.h"
#include "base/privilege_level.h"
#include "base/search_path.h"
#include "base/text_file.h"
#include "base/text_rules.h"

namespace rz {
namespace {

constexpr size_t kMaxHeaderWords = 16;

// Messages of the text import, one per part of the file that failed.
constexpr int kVibChannelsFailed = 269;
constexpr int kDualOrSpeedFailed = 46;
constexpr int kDiscreteFailed = 268;
constexpr int kSignalRangesFailed = 266;
constexpr int kRelaysFailed = 267;

// Files without a version line count as this version.
constexpr int kUnversionedVersion = 0;
constexpr int kUnversionedRevision = 92;

std::optional<int32_t> ParseInteger(const std::string& text, int base) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(begin, &end, base);
  if (end == begin || errno == ERANGE) return std::nullopt;
  if (value < std::numeric_limits<int32_t>::min() ||
      value > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(value);
}

// ---- header file -------------------------------------------------------

using StoreValue = std::function<void(HeaderStrings&, const std::string&)>;

struct HeaderKey {
  std::string key;
  StoreValue store;
};

template <size_t N>
StoreValue StoreText(char (HeaderStrings::*field)[N]) {
  return [field](HeaderStrings& h, const std::string& value) {
    SetText(h.*field, value);
  };
}

void StoreInteger(int32_t& field, const std::string& value) {
  if (auto number = ParseInteger(value, 10)) field = *number;
}

std::vector<HeaderKey> MakeHeaderKeys() {
  std::vector<HeaderKey> keys;
  for (int m = 0; m < 2; ++m) {
    const std::string n = std::to_string(m + 1);
    keys.push_back({"MACHINE_MODEL_" + n + ":",
                    [m](HeaderStrings& h, const std::string& v) {
                      SetText(h.machine_model[m], v);
                    }});
    keys.push_back({"MACHINE_TAG_" + n + ":",
                    [m](HeaderStrings& h, const std::string& v) {
                      SetText(h.machine_tag[m], v);
                    }});
    keys.push_back({"MACHINE_TYPE_" + n + ":",
                    [m](HeaderStrings& h, const std::string& v) {
                      SetText(h.machine_type[m], v);
                    }});
  }
  keys.push_back({"LOCATION:", StoreText(&HeaderStrings::location)});
  keys.push_back({"RACK_ID:", StoreText(&HeaderStrings::rack_id)});
  keys.push_back(
      {"LAST_DOWNLOAD:", StoreText(&HeaderStrings::last_download_text)});
  keys.push_back({"SLOT_NUMBER:", [](HeaderStrings& h, const std::string& v) {
                    int32_t slot = h.slot_number;
                    StoreInteger(slot, v);
                    h.slot_number = slot;
                  }});
  // Sensor texts: tags keep 16 characters, types and conditioners 64.
  auto sensor_keys = [&keys](const std::string& prefix, int count,
                             bool vibration) {
    for (int i = 0; i < count; ++i) {
      const std::string p = prefix + std::to_string(i + 1) + "_";
      auto text_of = [vibration, i](HeaderStrings& h) -> SensorText& {
        return vibration ? h.vib_text[i] : h.speed_text[i];
      };
      keys.push_back({p + "TAG:", [text_of](HeaderStrings& h, const std::string& v) {
                        SetText(text_of(h).tag, v, 16);
                      }});
      keys.push_back({p + "TYPE:", [text_of](HeaderStrings& h, const std::string& v) {
                        SetText(text_of(h).sensor_type, v, 64);
                      }});
      keys.push_back({p + "COND:", [text_of](HeaderStrings& h, const std::string& v) {
                        SetText(text_of(h).conditioner, v, 64);
                      }});
      const std::string number_key = vibration ? p + "FAMILY:" : p + "UNIT:";
      keys.push_back({number_key, [text_of, vibration](HeaderStrings& h,
                                                       const std::string& v) {
                        SensorText& t = text_of(h);
                        int32_t value = vibration ? t.family : t.speed_unit;
                        StoreInteger(value, v);
                        if (vibration) {
                          t.family = value;
                        } else {
                          t.speed_unit = value;
                        }
                      }});
    }
  };
  sensor_keys("VIB", kVibChannels, true);
  sensor_keys("SPEED", kSpeedChannels, false);
  return keys;
}

const HeaderKey* FindHeaderKey(const std::string& word) {
  static const std::vector<HeaderKey> keys = MakeHeaderKeys();
  for (const auto& key : keys)
    if (key.key == word) return &key;
  return nullptr;
}

// ---- text configuration ------------------------------------------------

// The numbers of a text configuration, one per line.
class ValueReader {
 public:
  explicit ValueReader(TextFile& file) : file_(file) {}

  std::optional<int32_t> Next() {
    while (auto line = file_.ReadLine(1023, TextFile::LongLine::kDiscard)) {
      // A line left blank once a carriage return is gone holds no value.
      const auto last = line->find_last_not_of(" \t\r\n");
      if (last == std::string::npos) continue;
      // Old files use lines of a single character as separators; a single
      // digit on its own line is still a value.
      if (line->size() == 1 && !IsDigit((*line)[0]))
        continue;
      return ParseTextValue(line->substr(0, last + 1));
    }
    return std::nullopt;
  }

  template <size_t N>
  bool Read(std::array<int32_t, N>& values) {
    for (auto& value : values) {
      auto next = Next();
      if (!next) return false;
      value = *next;
    }
    return true;
  }

  // Reads `count` words into `words[0..count)` of a plain int32 array.
  bool ReadInto(int32_t* words, int count) {
    for (int i = 0; i < count; ++i) {
      auto next = Next();
      if (!next) return false;
      std::memcpy(words + i, &*next, sizeof(int32_t));
    }
    return true;
  }

 private:
  TextFile& file_;
};

struct ImportRules {
  bool versioned;
  int version;
  int revision;
  int filter_words() const { return versioned ? kFilterWords : 4; }
};

// Output words in file order: words 0..5, the alarms as alert high, danger
// high, alert low, danger low, then words 27 and 28, the speeds, factors.
bool ReadOutput(ValueReader& reader, ProcOutput& out) {
  std::array<int32_t, 48> w{};
  if (!reader.Read(w)) return false;
  out.used = w[0];
  out.unit = w[1];
  out.detection = w[2];
  out.rrt = w[3];
  out.rdt = w[4];
  out.fsd = w[5];
  constexpr std::array<int, kAlarmsPerOutput> kFileOrder = {
      kAlertHigh, kDangerHigh, kAlertLow, kDangerLow};
  for (int i = 0; i < kAlarmsPerOutput; ++i) {
    LevelAlarm& alarm = out.alarm[kFileOrder[static_cast<size_t>(i)]];
    const size_t at = 6 + 5 * static_cast<size_t>(i);
    alarm.level = w[at];
    alarm.hysteresis = w[at + 1];
    alarm.delay = w[at + 2];
    alarm.enable = w[at + 3];
    alarm.latch = w[at + 4];
  }
  out.adaptive_mode = w[26];
  out.adaptive_aux = w[27];
  for (size_t b = 0; b < kAdaptiveBands; ++b) {
    out.adaptive_speed[b] = w[28 + b];
    out.adaptive_factor[b] = w[38 + b];
  }
  return true;
}

bool ReadHead(ValueReader& reader, OldGroup& group) {
  std::array<int32_t, 4> head{};
  if (!reader.Read(head)) return false;
  group.kind = head[0];
  group.input = head[1];
  group.speed_ref1 = head[2];
  group.speed_ref2 = head[3];
  return true;
}

bool ReadRpp(ValueReader& reader, const ImportRules& rules, ProcOutput& out) {
  out.rpp = 0;
  if (!rules.versioned) return true;
  auto value = reader.Next();
  if (!value) return false;
  out.rpp = *value;
  return true;
}

bool ReadSlots(ValueReader& reader, const ImportRules& rules, OldGroup& group) {
  for (auto& slot : group.slot) {
    slot[4] = 0;
    if (!reader.ReadInto(slot, rules.filter_words())) return false;
  }
  return true;
}

bool ReadVibChannel(ValueReader& reader, const ImportRules& rules,
                    Layout113& record, int c) {
  std::array<int32_t, 8> in{};
  if (!reader.Read(in)) return false;
  OldVibInput& input = record.vib_input[c];
  input.connected = in[0];
  input.unit = in[1];
  input.power_supply = in[2];
  input.transmission = in[3];
  input.sensitivity = in[4];
  input.signal_dynamic = in[5];
  input.upper_ok_level = in[6];
  input.lower_ok_level = in[7];
  OldGroup& group = record.vib_proc[c];
  for (auto& out : group.out)
    if (!ReadOutput(reader, out)) return false;
  if (!ReadHead(reader, group)) return false;
  for (auto& out : group.out)
    if (!ReadRpp(reader, rules, out)) return false;
  return ReadSlots(reader, rules, group);
}

bool ReadDualGroup(ValueReader& reader, const ImportRules& rules,
                   OldGroup& group) {
  return ReadOutput(reader, group.out[0]) && ReadHead(reader, group) &&
         ReadRpp(reader, rules, group.out[0]) &&
         ReadSlots(reader, rules, group);
}

bool ReadSpeedInput(ValueReader& reader, const ImportRules& rules,
                    Layout113& record, int s) {
  // source, 2 dropped, edge, numerator, denominator, upper, lower,
  // 2 dropped, wheel number, two alarms of five words.
  std::array<int32_t, 21> w{};
  if (!reader.Read(w)) return false;
  SpeedInput& in = record.speed_input[s];
  in.source = w[0];
  in.edge = w[3];
  in.ratio_numerator = w[4];
  in.ratio_denominator = w[5];
  in.upper_ok_level = w[6];
  in.lower_ok_level = w[7];
  in.wheel_number = w[10];
  for (int a = 0; a < kAlarmsPerSpeed; ++a) {
    LevelAlarm& alarm = record.speed_alarms[s].alarm[a];
    const size_t at = 11 + 5 * static_cast<size_t>(a);
    alarm.level = w[at];
    alarm.hysteresis = w[at + 1];
    alarm.delay = w[at + 2];
    alarm.enable = w[at + 3];
    alarm.latch = w[at + 4];
  }
  in.transmission = 0;
  in.tacho_out = 0;
  if (!rules.versioned) return true;
  auto transmission = reader.Next();
  if (!transmission) return false;
  in.transmission = *transmission;
  return true;
}

bool ReadSignalRanges(ValueReader& reader, const ImportRules& rules,
                      Layout113& record) {
  const int count = rules.versioned ? kSignals : kOldSpeedSignals;
  for (int i = 0; i < kSignals; ++i) {
    SignalRange& range = record.signal_range[i];
    if (i >= count) {
      range = {-1, 0, 0};
      continue;
    }
    std::array<int32_t, 3> w{};
    if (!reader.Read(w)) return false;
    range = {w[0], w[1], w[2]};
  }
  return true;
}

bool ReadRelaysAndLogic(ValueReader& reader, Layout113& record) {
  for (auto& relay : record.relay)
    if (!reader.ReadInto(relay.word, kOldRelayWords)) return false;
  return reader.ReadInto(record.logic_word, kLogicWords);
}

int32_t HeldInRange(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(
      value, std::numeric_limits<int32_t>::min(),
      std::numeric_limits<int32_t>::max()));
}

// Filter slots of single-channel functions as older files left them.
void FixFilterSlots(const ImportRules& rules, OldGroup& group) {
  auto& bandpass = group.slot[1];
  auto& tracking = group.slot[5];
  if (!rules.versioned) {
    // These files had no fifth word; give it the value the card expects.
    for (auto& slot : group.slot) slot[4] = 0;
    bandpass[4] = bandpass[1] > 249 ? HeldInRange(4LL * bandpass[1]) : 1000;
    tracking[4] = 100;
  }
  if (rules.version == 0 && rules.revision < 99) {
    const int32_t old_first = tracking[0];
    tracking[0] = 0;
    tracking[1] = old_first / 10;
    tracking[2] = 0;
    tracking[3] = 24;
    tracking[4] = 100;
  }
  if (rules.version == 0 && rules.revision < 100) {
    auto outside = [](int32_t v, int32_t low, int32_t high) {
      return v < low || v > high;
    };
    if (outside(tracking[1], 5, 10)) tracking[1] = 5;
    if (outside(tracking[3], 1, 60)) tracking[3] = 24;
    if (outside(bandpass[2], 1, 60)) bandpass[2] = 24;
    if (outside(bandpass[3], 1, 60)) bandpass[3] = 24;
  }
}

// A zero here would divide the speed by zero; returns true when any changed.
bool FixZeroTacho(Layout113& record) {
  bool changed = false;
  for (auto& in : record.speed_input) {
    auto fix = [&changed](int32_t value) {
      if (value != 0) return value;
      changed = true;
      return int32_t{1};
    };
    in.wheel_number = fix(in.wheel_number);
    in.ratio_numerator = fix(in.ratio_numerator);
    in.ratio_denominator = fix(in.ratio_denominator);
  }
  return changed;
}

bool Fail(int message) {
  ShowMessage(kZducMessages, message);
  return false;
}

}  // namespace

std::optional<int32_t> ParseTextValue(const std::string& line) {
  return ParseInteger(line, 0);
}

std::string HeaderPathOf(const std::string& cfg_path) {
  const size_t n = cfg_path.size();
  if (EndsWithIgnoringCase(cfg_path, ".cfg")) {
    const bool upper = cfg_path[n - 3] == 'C';
    return cfg_path.substr(0, n - 4) + (upper ? ".HDR" : ".hdr");
  }
  return cfg_path + ".hdr";
}

void ReadHeaderFile(const std::string& cfg_path, Layout113& record) {
  std::memset(&record.strings, 0, sizeof record.strings);
  const std::string header_path = HeaderPathOf(cfg_path);
  const auto found = FindFile(header_path);
  if (!found) return;
  TextFile file(*found);
  if (!file.IsOpen()) {
    ShowMessage(kZducMessages, 199, *found);
    return;
  }
  while (auto line = file.ReadLine(1023, TextFile::LongLine::kDiscard)) {
    const auto words = SplitWords(*line, kMaxHeaderWords);
    if (words.size() < 2) continue;
    const HeaderKey* key = FindHeaderKey(words[0]);
    if (!key) {
      ShowMessage(kZducMessages, 314, file.LineNumber(), words[0], *found);
      continue;
    }
    key->store(record.strings, JoinWords(words, 1));
  }
  if (!file.HasVersionLine()) {
    for (auto& text : record.strings.speed_text) text.speed_unit = 0;  // Hz
  }
}

bool ImportTextConfig(const std::string& path, Layout113& record) {
  std::memset(&record, 0, sizeof record);
  ReadHeaderFile(path, record);
  TextFile file(path);
  if (!file.IsOpen()) {
    ShowMessage(kZducMessages, 199, path);
    return false;
  }
  ImportRules rules{false, kUnversionedVersion, kUnversionedRevision};
  if (file.HasVersionLine()) {
    rules.version = file.Version();
    rules.revision = file.Revision();
    rules.versioned = !(rules.version == kUnversionedVersion &&
                        rules.revision == kUnversionedRevision);
  }

  ValueReader reader(file);
  for (int c = 0; c < kVibChannels; ++c)
    if (!ReadVibChannel(reader, rules, record, c))
      return Fail(kVibChannelsFailed);
  for (auto& group : record.dual_proc)
    if (!ReadDualGroup(reader, rules, group)) return Fail(kDualOrSpeedFailed);
  for (int s = 0; s < kSpeedChannels; ++s)
    if (!ReadSpeedInput(reader, rules, record, s))
      return Fail(kDualOrSpeedFailed);
  if (!reader.ReadInto(record.discrete, kOldDiscreteSignals))
    return Fail(kDiscreteFailed);
  if (!ReadSignalRanges(reader, rules, record)) return Fail(kSignalRangesFailed);
  if (!ReadRelaysAndLogic(reader, record)) return Fail(kRelaysFailed);

  for (auto& group : record.vib_proc) FixFilterSlots(rules, group);
  if (FixZeroTacho(record) && CurrentPrivilegeLevel() > kUser)
    ShowError(kZeroTachoText, std::nullopt, WindowKind::kWarning);

  // The record now reads like a binary file of the text's version.
  record.magic1 = kCfgMagic1;
  record.magic2 = kCfgMagic2;
  record.format = rules.version;
  record.revision = rules.revision;
  return true;
}

}  // namespace rz
