// The sensor library: sensor types with their conditioners and default
// settings, read from "sens_rz.txt".
#include "cardcfg/sensor_library.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>

#include "base/message_table.h"
#include "base/messages.h"
#include "base/search_path.h"
#include "base/text_file.h"
#include "base/text_rules.h"

namespace rz {
namespace {

constexpr size_t kMaxWords = 16;
constexpr size_t kLineOutsideEntry = 1023;
constexpr size_t kLineInsideEntry = 127;

// Skips leading blanks and a '+' (from_chars takes only '-'); an empty view
// when no digit follows, so a word like "abc" or "-x" reads as 0.
std::string_view NumberStart(const std::vector<std::string>& words) {
  if (words.size() < 2) return {};
  std::string_view text = words[1];
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return {};
  }
  return text;
}

// Decimal integer from the start of the value word, read up to the first
// other character; too large a number is held at the int limits.
int IntegerValue(const std::vector<std::string>& words) {
  const std::string_view text = NumberStart(words);
  int value = 0;
  const std::errc ec =
      std::from_chars(text.data(), text.data() + text.size(), value).ec;
  if (ec == std::errc::result_out_of_range)
    return text.front() == '-' ? std::numeric_limits<int>::min()
                               : std::numeric_limits<int>::max();
  return ec == std::errc() ? value : 0;
}

// Decimal real from the start of the value word. Locale-independent, so a
// library reads the same under any user language; no hexadecimal, infinity
// or NaN forms.
double RealValue(const std::vector<std::string>& words) {
  const std::string_view text = NumberStart(words);
  double value = 0;
  const std::errc ec =
      std::from_chars(text.data(), text.data() + text.size(), value,
                      std::chars_format::general)
          .ec;
  if (ec != std::errc() || !std::isfinite(value)) return 0;
  return value;
}

// Applies one line of an entry; keys that do not belong to the family are
// ignored.
void ApplyKey(SensorEntry& entry, const std::vector<std::string>& words) {
  const std::string& key = words[0];
  const bool speed = entry.family == kFamilySpeed;
  if (key == "SENSTYPE:") {
    entry.sensor_type = JoinWords(words, 1);
  } else if (key == "CONDTYPE:") {
    entry.conditioner = JoinWords(words, 1);
  } else if (key == "SPS:") {
    entry.power_supply = IntegerValue(words);
  } else if (key == "STM:") {
    entry.transmission = IntegerValue(words);
  } else if (key == "SUOKL:") {
    entry.upper_ok_level = IntegerValue(words);
  } else if (key == "SLOKL:") {
    entry.lower_ok_level = IntegerValue(words);
  } else if (!speed) {
    if (key == "SSU:") entry.unit = IntegerValue(words);
    else if (key == "VICSR:") entry.sensitivity = RealValue(words);
    else if (key == "VICSDR:") entry.signal_dynamic = IntegerValue(words);
  } else {
    if (key == "TRN:") entry.ratio_numerator = IntegerValue(words);
    else if (key == "TRD:") entry.ratio_denominator = IntegerValue(words);
    else if (key == "PWN:") entry.wheel_number = IntegerValue(words);
    else if (key == "SREDT:") entry.rising_edge = IntegerValue(words);
    else if (key == "SFEDT:") entry.falling_edge = IntegerValue(words);
    else if (key == "DM:") entry.dm = IntegerValue(words);
    else if (key == "EOD:") entry.eod = IntegerValue(words);
    // "SPSL:" is recognised and carries nothing.
  }
}

}  // namespace

int SensorFamilyCode(const std::string& word) {
  if (word == "AC") return kFamilyAc;
  if (word == "DC") return kFamilyDc;
  if (word == "ADC") return kFamilyAdc;
  if (word == "SPD") return kFamilySpeed;
  return 0;
}

bool SensorLibrary::Load() {
  const auto path = FindFile(kSensorLibraryName);
  if (!path) return false;
  return LoadFile(*path);
}

bool SensorLibrary::LoadFile(const std::string& path) {
  TextFile file(path);
  if (!file.IsOpen()) {
    ShowMessage(kZducMessages, 45, path);
    return false;
  }
  // Entries are collected apart so that a file failing half-way adds none.
  std::vector<SensorEntry> read;
  std::optional<SensorEntry> entry;
  // The part of a line beyond the limit is dropped rather than read as a
  // line of its own, which could pass for a key.
  while (auto line = file.ReadLine(
             entry ? kLineInsideEntry : kLineOutsideEntry,
             TextFile::LongLine::kDiscard)) {
    const std::vector<std::string> words = SplitWords(*line, kMaxWords);
    if (words.empty()) continue;
    if (!entry) {
      if (words[0] != "FAMILY:") continue;
      const std::string word = words.size() > 1 ? words[1] : std::string();
      const int family = SensorFamilyCode(word);
      if (family == 0) {
        ShowMessage(kZducMessages, 315, word, file.LineNumber(), path);
        continue;
      }
      entry.emplace();
      entry->family = family;
    } else if (words[0] == "ENDTYPE") {
      read.push_back(std::move(*entry));
      entry.reset();
    } else {
      ApplyKey(*entry, words);
    }
  }
  if (file.ReadFailed()) {
    ShowMessage(kZducMessages, 45, path);
    return false;
  }
  // An entry that the file ends without "ENDTYPE" still counts.
  if (entry) read.push_back(std::move(*entry));
  entries_.insert(entries_.end(), std::make_move_iterator(read.begin()),
                  std::make_move_iterator(read.end()));
  return true;
}

int SensorLibrary::Count(int family) const {
  int count = 0;
  for (const auto& entry : entries_)
    if (entry.family == family) ++count;
  return count;
}

const SensorEntry* SensorLibrary::Entry(int family, int position) const {
  if (position < 0) return nullptr;
  for (const auto& entry : entries_)
    if (entry.family == family && position-- == 0) return &entry;
  return nullptr;
}

const SensorEntry* SensorLibrary::Find(int family,
                                       const std::string& sensor_type,
                                       const std::string& conditioner) const {
  for (const auto& entry : entries_)
    if (entry.family == family && entry.sensor_type == sensor_type &&
        entry.conditioner == conditioner)
      return &entry;
  return nullptr;
}

}  // namespace rz
