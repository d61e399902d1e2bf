// Loading every older record layout: the files are built byte by byte from
// the documented offsets, loaded, and checked field by field after conversion.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/fixed_text.h"
#include "base/message_table.h"
#include "base/search_path.h"
#include "cardcfg/cfg_file.h"
#include "cardcfg/migration.h"
#include "support/message_fixture.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

// SetMigrationClock returns this value; it appears as converted_time wherever step E runs.
constexpr int32_t kNow = 0x5F5E1000;       // the clock the conversions see
// Kept as converted_time when no step up to E runs, and by files read raw.
constexpr int32_t kFileTime = 777000111;   // the time stamp inside the files
// Written only by layouts whose string block starts at byte 28, which leaves room for words 20 and
// 24. The 1_13 layout has neither word.
constexpr int32_t kOriginFormat = 5;       // words 20 and 24 where a file has them
constexpr int32_t kOriginRevision = 55;

// Little-endian words at byte offsets; at() so that a wrong offset throws
// instead of writing somewhere.
class Bytes {
 public:
  // Starts all zero, so text fields end at the first unwritten byte and blocks the builder skips
  // read as 0.
  explicit Bytes(size_t size) : bytes_(size, 0) {}
  // Writes the value least-significant byte first; vector::at throws std::out_of_range when the
  // offset passes the end of the layout.
  void Word(size_t at, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) bytes_.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
  }
  // 16-bit variant, used for the filter coefficient tables.
  void Half(size_t at, int16_t value) {
    const auto v = static_cast<uint16_t>(value);
    bytes_.at(at) = static_cast<uint8_t>(v);
    bytes_.at(at + 1) = static_cast<uint8_t>(v >> 8);
  }
  // Copies the characters without a terminator; the zero fill supplies one when the text is
  // shorter than its field.
  void Text(size_t at, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) bytes_.at(at + i) = static_cast<uint8_t>(text[i]);
  }
  // Built from the byte range, so embedded zero bytes are kept in the returned string.
  std::string Str() const { return std::string(bytes_.begin(), bytes_.end()); }

 private:
  std::vector<uint8_t> bytes_;
};

// Old filter storage: kByKind holds 13 five-word slots indexed by kind index; kByCode holds one
// five-word set per function code (12 single, 9 dual); kCurrent holds one five-word filter.
enum class Filters { kByKind, kByCode, kCurrent };

// Where each block of a layout lies, as documented; 0 = not in this layout.
struct Form {
  const char* name;
  int32_t format, revision;
  size_t size;
  // The first migration step the loader applies to this layout; every later step runs too.
  MigrationStep first;
  size_t strings;
  size_t user_units;
  size_t tags;  // out_tag, dual_out_tag, download_time
  size_t vib;
  // 8 words store one sensitivity word; 9 words store a mantissa and an exponent.
  int vib_words;
  size_t speed_alarms, speed_inputs;
  size_t single;
  // single_words and dual_words are group strides in 32-bit words; offsets are in bytes.
  int single_words;
  size_t dual;
  int dual_words;
  Filters filters;
  size_t relays;
  int relay_words;
  size_t logic, signals, discrete;
  // 80 in the oldest layout, 99 in all the others.
  int discrete_count;
  size_t reserved, coef;
};

using S = MigrationStep;
// Steps are compared with <=, so their enum order is the order they run in. 2_7 and 2_8 share
// every offset and differ only in their first step.
const Form kForms[] = {
    {"1_13", 1, 13, 14976, S::kA, 20, 0, 0, 1248, 8, 1376, 1456, 1528, 167, 4200, 167,
     Filters::kByKind, 5536, 5, 5696, 5712, 5928, 80, 6248, 6760},
    {"1_14", 1, 14, 15060, S::kB, 28, 0, 0, 1256, 8, 1384, 1464, 1536, 167, 4208, 167,
     Filters::kByKind, 5544, 5, 5704, 5720, 5936, 99, 6332, 6844},
    {"1_19", 1, 19, 14604, S::kC, 28, 0, 0, 1256, 9, 1400, 1480, 1552, 162, 4144, 98,
     Filters::kByCode, 4928, 10, 5248, 5264, 5480, 99, 5876, 6388},
    {"1_21", 1, 21, 13404, S::kD, 28, 0, 0, 1256, 9, 1400, 1480, 1552, 107, 3264, 58,
     Filters::kCurrent, 3728, 10, 4048, 4064, 4280, 99, 4676, 5188},
    {"2_6", 2, 6, 13644, S::kE, 28, 1256, 0, 1496, 9, 1640, 1720, 1792, 107, 3504, 58,
     Filters::kCurrent, 3968, 10, 4288, 4304, 4520, 99, 4916, 5428},
    {"2_7", 2, 7, 13816, S::kF, 28, 1256, 1494, 1668, 9, 1812, 1892, 1964, 107, 3676, 58,
     Filters::kCurrent, 4140, 10, 4460, 4476, 4692, 99, 5088, 5600},
    {"2_8", 2, 8, 13816, S::kG, 28, 1256, 1494, 1668, 9, 1812, 1892, 1964, 107, 3676, 58,
     Filters::kCurrent, 4140, 10, 4460, 4476, 4692, 99, 5088, 5600},
};

// Throws std::logic_error when the format and revision match no entry.
const Form& FormOf(int format, int revision) {
  for (const auto& form : kForms)
    if (form.format == format && form.revision == revision) return form;
  throw std::logic_error("no such form");
}

// Single-channel codes 3, 4, 6, 7 and dual codes 2, 4: kinds that the last
// step leaves alone, so the plain copy shows.
constexpr std::array<int32_t, 4> kSingleCodes = {3, 4, 6, 7};
constexpr std::array<int32_t, 2> kDualCodes = {2, 4};
// Written into word 5 of each output, chosen by output number mod 4. Where step B runs, codes 0-2
// become 16383, 1638 and 164, while 777 is kept.
constexpr std::array<int32_t, 4> kFsdCodes = {0, 1, 2, 777};

// Word offsets of outputs inside a group.
size_t OutputWord(const Form& f, bool dual, int o) {
  switch (f.filters) {
    case Filters::kByKind: return o == 0 ? 69 : 118;
    case Filters::kByCode: return dual ? 49 : (o == 0 ? 64 : 113);
    case Filters::kCurrent: return o == 0 ? 9 : 58;
  }
  // Reached only for a value outside the enum.
  return 0;
}

// Every word gets a distinct value, so a word at the wrong position shows which output and word it
// came from; for example output 2, word 30 holds 102300.
int32_t OutputValue(int k, int w) {
  if (w == 5) return kFsdCodes[static_cast<size_t>(k % 4)];
  return 100000 + 1000 * k + 10 * w;  // multiples of 10: exact after steps F and G
}
// Values encode channel, slot and word so that a filter taken from the wrong slot can be
// recognised.
int32_t SlotValue(int c, int slot, int w) { return 5000 + 100 * c + 10 * slot + w; }
int32_t SetValue(int c, int set, int w) { return 6000 + 100 * c + 10 * set + w; }
int32_t FilterValue(int c, int w) { return 7000 + 100 * c + w; }
// Speed input s, alarm a: s = 1, a = 1 gives 2100, which converts to 1260.
int32_t SpeedLevel(int s, int a) { return 1000 * (s + 1) + 100 * a; }
// Even channels use voltage transmission (100 mV); odd channels use current (8 uA).
int32_t SensitivityOf(int c) { return c % 2 == 0 ? 100 : 8; }  // mV (voltage) or uA

// Sensor text records are 156 bytes: the family word at 0, the tag at 4, the type at 21, the
// conditioner at 86 and the speed unit word at 152.
void WriteSensorText(Bytes& b, size_t at, const std::string& name, int32_t family,
                     int32_t speed_unit) {
  b.Word(at, family);
  b.Text(at + 4, name + "-tag");
  b.Text(at + 21, name + "-type");
  b.Text(at + 86, name + "-conditioner");
  b.Word(at + 152, speed_unit);
}

// Lays out every block of the layout at its documented offset with recognisable contents; blocks
// whose offset is 0 in the form are skipped.
Bytes BuildFile(const Form& f) {
  Bytes b(f.size);
  // The two identifying words at the start of the file are compared back verbatim after loading.
  b.Word(0, 0x08491905);
  b.Word(4, 0x08495884);
  b.Word(8, f.format);
  b.Word(12, f.revision);
  b.Word(16, kFileTime);
  if (f.strings == 28) {
    b.Word(20, kOriginFormat);
    b.Word(24, kOriginRevision);
  }
  // Machine texts use 32-byte fields. The slot word is at 256 and the download text at 260. Two
  // speed sensor records start at 292, and four vibration ones at 604 (292 + 2 × 156).
  const size_t s0 = f.strings;
  b.Text(s0 + 0, "model one");
  b.Text(s0 + 32, "model two");
  b.Text(s0 + 64, "tag one");
  b.Text(s0 + 96, "tag two");
  b.Text(s0 + 128, "type one");
  b.Text(s0 + 160, "type two");
  b.Text(s0 + 192, "Hall 3 north");
  b.Text(s0 + 224, "rack 7");
  b.Word(s0 + 256, 7);
  b.Text(s0 + 260, "last monday");
  for (int s = 0; s < 2; ++s)
    WriteSensorText(b, s0 + 292 + 156 * s, "speed" + std::to_string(s), 40 + s, 1);
  for (int v = 0; v < 4; ++v)
    WriteSensorText(b, s0 + 604 + 156 * v, "vib" + std::to_string(v), 50 + v, 0);
  // User units use 17-byte fields: four vibration units, eight output units from 68 and two dual
  // units from 204 (68 + 8 × 17).
  if (f.user_units) {
    for (int i = 0; i < 4; ++i) b.Text(f.user_units + 17 * i, "vu" + std::to_string(i));
    for (int i = 0; i < 8; ++i) b.Text(f.user_units + 68 + 17 * i, "ou" + std::to_string(i));
    for (int i = 0; i < 2; ++i) b.Text(f.user_units + 204 + 17 * i, "du" + std::to_string(i));
  }
  // Eight output tags, two dual tags from 136, then the download time word at 170 (136 + 2 × 17).
  if (f.tags) {
    for (int i = 0; i < 8; ++i) b.Text(f.tags + 17 * i, "ot" + std::to_string(i));
    for (int i = 0; i < 2; ++i) b.Text(f.tags + 136 + 17 * i, "dt" + std::to_string(i));
    b.Word(f.tags + 170, 424242);
  }
  // Each input holds connected, unit, power supply and transmission, then the sensitivity, then
  // dynamic and two OK levels; 4 + 1 + 3 = 8 words, or 4 + 2 + 3 = 9.
  for (int c = 0; c < 4; ++c) {
    const size_t at = f.vib + 4 * static_cast<size_t>(f.vib_words) * c;
    b.Word(at, 1);
    b.Word(at + 4, c);
    b.Word(at + 8, 2);
    b.Word(at + 12, c % 2 == 0 ? 1 : 0);
    size_t next = at + 16;
    if (f.vib_words == 8) {
      b.Word(next, SensitivityOf(c));
      next += 4;
    } else {
      b.Word(next, 1234 + c);
      b.Word(next + 4, -6);
      next += 8;
    }
    b.Word(next, 300 + c);
    b.Word(next + 4, 18000 + c);
    b.Word(next + 8, 2000 + c);
  }
  // Each alarm is 5 words: level, hysteresis, delay, enable and latch. Two alarms make 40 bytes
  // per speed input, and each speed input itself has 9 words.
  for (int s = 0; s < 2; ++s) {
    for (int a = 0; a < 2; ++a) {
      const size_t at = f.speed_alarms + 40 * s + 20 * a;
      b.Word(at, SpeedLevel(s, a));
      b.Word(at + 4, 50 + 10 * a);
      b.Word(at + 8, 3);
      b.Word(at + 12, 1);
      b.Word(at + 16, a);
    }
    const size_t at = f.speed_inputs + 36 * s;
    const int32_t words[9] = {1, 3 + s, s, 1, 60 + s, 2, 3, 17000, 3000};
    for (int w = 0; w < 9; ++w) b.Word(at + 4 * w, words[w]);
  }
  // Writes one processing group: the code, the input number c + 1, speed references 1 and 2, the
  // filters in the layout's form, then the outputs.
  auto group = [&](size_t at, int c, int32_t code, bool dual) {
    b.Word(at, code);
    b.Word(at + 4, c + 1);
    b.Word(at + 8, 1);
    b.Word(at + 12, 2);
    switch (f.filters) {
      case Filters::kByKind:
        for (int k = 0; k < 13; ++k)
          for (int w = 0; w < 5; ++w) b.Word(at + 4 * (4 + 5 * k + w), SlotValue(c, k, w));
        break;
      case Filters::kByCode:
        for (int k = 0; k < (dual ? 9 : 12); ++k)
          for (int w = 0; w < 5; ++w) b.Word(at + 4 * (4 + 5 * k + w), SetValue(c, k, w));
        break;
      case Filters::kCurrent:
        for (int w = 0; w < 5; ++w) b.Word(at + 4 * (4 + w), FilterValue(c, w));
        break;
    }
    // Single groups carry two outputs numbered 2c and 2c + 1; dual groups carry one, numbered 8 +
    // c, so all ten outputs are distinct.
    for (int o = 0; o < (dual ? 1 : 2); ++o) {
      const int k = dual ? 8 + c : 2 * c + o;
      for (int w = 0; w < 49; ++w)
        b.Word(at + 4 * (OutputWord(f, dual, o) + w), OutputValue(k, w));
    }
    // The unused second output of an old dual group holds junk.
    if (dual && f.filters == Filters::kByKind)
      for (int w = 0; w < 49; ++w) b.Word(at + 4 * (118 + w), -9);
  };
  for (int c = 0; c < 4; ++c)
    group(f.single + 4 * static_cast<size_t>(f.single_words) * c, c,
          kSingleCodes[static_cast<size_t>(c)], false);
  for (int d = 0; d < 2; ++d)
    group(f.dual + 4 * static_cast<size_t>(f.dual_words) * d, d,
          kDualCodes[static_cast<size_t>(d)], true);
  // Earlier layouts hold 5 words per relay and later ones 10.
  for (int r = 0; r < 8; ++r)
    for (int i = 0; i < f.relay_words; ++i)
      b.Word(f.relays + 4 * (static_cast<size_t>(f.relay_words) * r + i), 0x100 + 10 * r + i);
  for (int i = 0; i < 4; ++i) b.Word(f.logic + 4 * i, 0x8001 + i);
  // Signal ranges are 12 bytes each: output, low and high.
  for (int i = 0; i < 18; ++i) {
    b.Word(f.signals + 12 * i, i % 8);
    b.Word(f.signals + 12 * i + 4, 1000 + 100 * i);
    b.Word(f.signals + 12 * i + 8, 5000 + 100 * i);
  }
  for (int i = 0; i < f.discrete_count; ++i) b.Word(f.discrete + 4 * i, 200 + i);
  for (int i = 0; i < 128; ++i) b.Word(f.reserved + 4 * i, 300000 + i);
  // Four stale flags, then four tables of 1025 halfwords starting 16 bytes further on.
  for (int i = 0; i < 4; ++i) b.Word(f.coef + 4 * i, i % 2);
  for (int ch = 0; ch < 4; ++ch)
    for (int j = 0; j < 1025; ++j)
      b.Half(f.coef + 16 + 2 * (1025 * ch + j), static_cast<int16_t>(ch * 1000 + j));
  return b;
}

// Views an output as its 49 raw words, so each position can be compared with OutputValue.
std::array<int32_t, 49> WordsOf(const ProcOutput& out) {
  std::array<int32_t, 49> words;
  std::memcpy(words.data(), &out, sizeof out);
  return words;
}

// Copies a filter into a std::array so EXPECT_EQ can compare and print it whole.
std::array<int32_t, 5> FilterOf(const int32_t (&filter)[5]) {
  std::array<int32_t, 5> words;
  std::memcpy(words.data(), filter, sizeof words);
  return words;
}

class MigrationTest : public ::testing::Test {
 protected:
  // Clears the shared singletons so each test starts empty. It registers the numbered messages,
  // text 636 as the four-number information format and 551 as its title. It then pins the
  // conversion clock to kNow and resets the current record.
  void SetUp() override {
    SearchPath::Instance().Clear();
    MessageTables::Instance().Clear();
    const MessageEntries entries = test::NumberedMessages(
        {55, 199, 627, 631}, {{636, "M636 %d %d %d %d"}, {551, "T551"}});
    table_ = MessageTables::Instance().Open(kZducMessages, &entries);
    SetMigrationClock([] { return kNow; });
    ResetCurrentConfig();
  }
  // Unpins the clock before the table is released and the tables cleared, so later tests see
  // neither.
  void TearDown() override {
    SetMigrationClock(nullptr);
    table_.reset();
    MessageTables::Instance().Clear();
  }

  // Writes the bytes as name.cfg and loads them into a zeroed record.
  bool Load(const Bytes& bytes, CardConfig& record, const std::string& name = "old") {
    dir_.Write(name + ".cfg", bytes.Str());
    std::memset(&record, 0, sizeof record);
    return LoadConfig(name, record);
  }

  test::TempDir dir_;
  test::RecordingUi ui_;
  std::shared_ptr<const MessageTable> table_;
};

class EveryLayoutTest : public MigrationTest, public ::testing::WithParamInterface<Form> {};

TEST_P(EveryLayoutTest, LoadsFieldByFieldIntoTheCurrentLayout) {
  const Form& f = GetParam();
  auto record = std::make_unique<CardConfig>();
  ASSERT_TRUE(Load(BuildFile(f), *record));
  const CardConfig& r = *record;
  // Each flag is true when that step runs for the layout, which happens when the layout's first
  // step is that step or an earlier one. Flag a is always true and so goes unused.
  const bool a = f.first <= S::kA, b = f.first <= S::kB, c_step = f.first <= S::kC,
             d = f.first <= S::kD, e = f.first <= S::kE, fs = f.first <= S::kF;
  (void)a;

  EXPECT_EQ(r.magic1, 0x08491905u);
  EXPECT_EQ(r.magic2, 0x08495884u);
  EXPECT_EQ(r.format, 2);
  EXPECT_EQ(r.revision, 9);
  // Step E stamps the conversion time; later-starting layouts keep the file's own time stamp.
  EXPECT_EQ(r.converted_time, e ? kNow : kFileTime);
  // Step C sets the origin to the current version; later layouts keep words 20 and 24.
  EXPECT_EQ(r.origin_format, c_step ? 2 : kOriginFormat);
  EXPECT_EQ(r.origin_revision, c_step ? 9 : kOriginRevision);
  // Exactly one information message: the file's format and revision, then 2 and 9.
  EXPECT_EQ(ui_.Informations(), std::vector<std::string>{fmt::format(
                                    "M636 {} {} 2 9", f.format, f.revision)});
  EXPECT_TRUE(ui_.Errors().empty());

  EXPECT_EQ(GetText(r.machine_model[0]), "model one");
  EXPECT_EQ(GetText(r.machine_model[1]), "model two");
  EXPECT_EQ(GetText(r.machine_tag[1]), "tag two");
  EXPECT_EQ(GetText(r.machine_type[0]), "type one");
  EXPECT_EQ(GetText(r.location), "Hall 3 north");
  EXPECT_EQ(GetText(r.rack_id), "rack 7");
  EXPECT_EQ(r.slot_number, 7);
  EXPECT_EQ(GetText(r.last_download_text), "last monday");
  EXPECT_EQ(GetText(r.speed_text[1].conditioner), "speed1-conditioner");
  EXPECT_EQ(r.speed_text[1].family, 41);
  EXPECT_EQ(r.speed_text[1].speed_unit, 1);
  EXPECT_EQ(GetText(r.vib_text[3].tag), "vib3-tag");
  EXPECT_EQ(GetText(r.vib_text[3].sensor_type), "vib3-type");
  EXPECT_EQ(r.vib_text[3].family, 53);

  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(GetText(r.vib_user_unit[i]), d ? "xxx" : "vu" + std::to_string(i));
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(GetText(r.out_user_unit[i]), d ? "xxx" : "ou" + std::to_string(i));
    // Tags and the download time are cleared where step E runs.
    EXPECT_EQ(GetText(r.out_tag[i]), e ? "" : "ot" + std::to_string(i));
  }
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(GetText(r.dual_out_user_unit[i]), d ? "xxx" : "du" + std::to_string(i));
    EXPECT_EQ(GetText(r.dual_out_tag[i]), e ? "" : "dt" + std::to_string(i));
  }
  EXPECT_EQ(r.download_time, e ? 0 : 424242);

  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE("vibration input " + std::to_string(c));
    const VibInput& in = r.vib_input[c];
    EXPECT_EQ(in.connected, 1);
    EXPECT_EQ(in.unit, c);
    EXPECT_EQ(in.power_supply, 2);
    EXPECT_EQ(in.transmission, c % 2 == 0 ? 1 : 0);
    // Step B re-encodes the single sensitivity word: 100 mV becomes 10000 × 10^-5 and 8 uA becomes
    // 8000 × 10^-9.
    if (b) {
      // 100 mV per unit and 8 uA per unit, re-encoded.
      EXPECT_EQ(in.sens_mantissa, c % 2 == 0 ? 10000 : 8000);
      EXPECT_EQ(in.sens_exponent, c % 2 == 0 ? -5 : -9);
    } else {
      EXPECT_EQ(in.sens_mantissa, 1234 + c);
      EXPECT_EQ(in.sens_exponent, -6);
    }
    EXPECT_EQ(in.signal_dynamic, 300 + c);
    EXPECT_EQ(in.upper_ok_level, 18000 + c);
    EXPECT_EQ(in.lower_ok_level, 2000 + c);
  }
  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE("speed input " + std::to_string(s));
    for (int al = 0; al < 2; ++al) {
      const LevelAlarm& alarm = r.speed_alarms[s].alarm[al];
      // ×3/5 is hundredths of Hz × 60 / 100; for example 1000 becomes 600.
      EXPECT_EQ(alarm.level, SpeedLevel(s, al) * 3 / 5);  // hundredths of Hz to RPM
      EXPECT_EQ(alarm.hysteresis, (50 + 10 * al) * 3 / 5);
      EXPECT_EQ(alarm.delay, 3);
      EXPECT_EQ(alarm.enable, 1);
      EXPECT_EQ(alarm.latch, al);
    }
    const SpeedInput& in = r.speed_input[s];
    EXPECT_EQ(in.source, 1);
    // The tacho output is cleared where step E runs.
    EXPECT_EQ(in.tacho_out, e ? 0 : 3 + s);
    EXPECT_EQ(in.transmission, s);
    EXPECT_EQ(in.edge, 1);
    EXPECT_EQ(in.wheel_number, 60 + s);
    EXPECT_EQ(in.ratio_numerator, 2);
    EXPECT_EQ(in.ratio_denominator, 3);
    EXPECT_EQ(in.upper_ok_level, 17000);
    EXPECT_EQ(in.lower_ok_level, 3000);
  }

  // Word 5 takes the rewritten codes where step B runs. Words 29-38 are speeds scaled by 3/5 in
  // every layout. Words from 39 on are divided by 10 only where step F runs, so 2_8 keeps them.
  auto expect_output = [&](const ProcOutput& out, int k) {
    SCOPED_TRACE("output " + std::to_string(k));
    const auto words = WordsOf(out);
    for (int w = 0; w < 49; ++w) {
      int32_t expected = OutputValue(k, w);
      if (w == 5 && b) expected = std::array<int32_t, 4>{16383, 1638, 164, 777}[static_cast<size_t>(k % 4)];
      if (w >= 29 && w <= 38) expected = expected * 3 / 5;
      if (w >= 39 && fs) expected /= 10;
      EXPECT_EQ(words[static_cast<size_t>(w)], expected) << "word " << w;
    }
  };
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE("channel " + std::to_string(c));
    const VibProcessing& p = r.vib_proc[c];
    const int32_t code = kSingleCodes[static_cast<size_t>(c)];
    EXPECT_EQ(p.kind, code);
    EXPECT_EQ(p.input, c + 1);
    EXPECT_EQ(p.speed_ref1, 1);
    EXPECT_EQ(p.speed_ref2, 2);
    // kByKind takes the slot of the kind index, which here equals the code; kByCode takes the set
    // of the code; kCurrent copies the only filter.
    std::array<int32_t, 5> filter;
    for (int w = 0; w < 5; ++w) {
      filter[static_cast<size_t>(w)] = f.filters == Filters::kByKind ? SlotValue(c, code, w)
                                       : f.filters == Filters::kByCode ? SetValue(c, code, w)
                                                                       : FilterValue(c, w);
    }
    // RS in kByKind layouts has filter word 1 set to 250.
    if (f.filters == Filters::kByKind && code == 3) filter[1] = 250;
    EXPECT_EQ(FilterOf(p.filter), filter);
    expect_output(p.out[0], 2 * c);
    expect_output(p.out[1], 2 * c + 1);
  }
  for (int dd = 0; dd < 2; ++dd) {
    SCOPED_TRACE("dual " + std::to_string(dd));
    const DualProcessing& p = r.dual_proc[dd];
    const int32_t code = kDualCodes[static_cast<size_t>(dd)];
    // In kByKind layouts, dual codes 2 and 4 use slots 10 and 12.
    const int kind = code == 2 ? 10 : 12;  // DHE, RSC
    EXPECT_EQ(p.kind, code);
    EXPECT_EQ(p.input, dd + 1);
    std::array<int32_t, 5> filter;
    for (int w = 0; w < 5; ++w) {
      filter[static_cast<size_t>(w)] = f.filters == Filters::kByKind ? SlotValue(dd, kind, w)
                                       : f.filters == Filters::kByCode ? SetValue(dd, code, w)
                                                                       : FilterValue(dd, w);
    }
    EXPECT_EQ(FilterOf(p.filter), filter);
    expect_output(p.out[0], 8 + dd);
  }
  for (int rl = 0; rl < 8; ++rl) {
    int32_t words[10];
    std::memcpy(words, &r.relay[rl], sizeof words);
    // Step B zeroes all ten words of each relay; other layouts copy them.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(words[i], b ? 0 : 0x100 + 10 * rl + i);
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.logic_word[i], 0x8001 + i);
  for (int i = 0; i < 18; ++i) {
    // Signals 10 and 11 are the speed signals and are scaled by 3/5; the others are copied.
    const bool speed = i == 10 || i == 11;
    EXPECT_EQ(r.signal_range[i].output, i % 8);
    EXPECT_EQ(r.signal_range[i].low, speed ? (1000 + 100 * i) * 3 / 5 : 1000 + 100 * i);
    EXPECT_EQ(r.signal_range[i].high, speed ? (5000 + 100 * i) * 3 / 5 : 5000 + 100 * i);
  }
  // The 80 old discrete words are spread over 99. The 19 new positions get -1 and the old values
  // fill the rest in order, so exactly 80 are consumed.
  if (f.discrete_count == 80) {
    const std::vector<int> added = {1, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 31, 43, 55, 67, 74};
    int old = 0;
    for (int i = 1; i <= 99; ++i) {
      const bool is_added = std::find(added.begin(), added.end(), i) != added.end();
      EXPECT_EQ(r.discrete[i - 1], is_added ? -1 : 200 + old++) << "discrete " << i;
    }
    EXPECT_EQ(old, 80);
  } else {
    for (int i = 0; i < 99; ++i) EXPECT_EQ(r.discrete[i], 200 + i);
  }
  for (int i = 0; i < 128; ++i) EXPECT_EQ(r.reserved[i], 300000 + i);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.coef_stale[i], i % 2);
  for (int ch = 0; ch < 4; ++ch) {
    // Only the first and last of the 1025 coefficients per channel are checked.
    EXPECT_EQ(r.coef[ch][0], ch * 1000);
    EXPECT_EQ(r.coef[ch][1024], ch * 1000 + 1024);
  }
}

// Each instance is named after its form, for example OldLayouts/EveryLayoutTest.1_13.
INSTANTIATE_TEST_SUITE_P(OldLayouts, EveryLayoutTest, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

// In 1_13 the strings start at 20, so the slot word lies at 20 + 256. Slots 0-2, 14 and negative
// values become 2; 9 and 13 are kept.
TEST_F(MigrationTest, StepAMovesSlotNumbersOutsideTheRackToSlot2) {
  const Form& f = FormOf(1, 13);
  const std::vector<std::pair<int32_t, int32_t>> cases = {
      {0, 2}, {1, 2}, {2, 2}, {9, 9}, {13, 13}, {14, 2}, {-5, 2}};
  for (const auto& [slot, expected] : cases) {
    Bytes bytes = BuildFile(f);
    bytes.Word(20 + 256, slot);
    CardConfig record;
    ASSERT_TRUE(Load(bytes, record));
    EXPECT_EQ(record.slot_number, expected) << "slot " << slot;
  }
}

// Filter slots of (1,14) are indexed by kind index; each function keeps the
// slot of its kind, and the last step scales some of them.
TEST_F(MigrationTest, StepsBAndCKeepTheFilterSlotOfEachFunction) {
  // Every group is rewritten with code c, and slot k, word w gets 10k + w + 1. Groups are 668
  // bytes (167 words) apart.
  const Form& f = FormOf(1, 14);
  auto slot = [](int k) { return std::array<int32_t, 5>{10 * k + 1, 10 * k + 2, 10 * k + 3, 10 * k + 4, 10 * k + 5}; };
  const std::array<int32_t, 5> zeros{};
  struct Case {
    int32_t code;
    std::array<int32_t, 5> filter;
  };
  // The scaling comes from step G. For example, BABB's slot 1 {11, 12, ...} becomes {55, 60, ...},
  // and NB's 22 and 23 become 1320 and 1380. Codes with no slot get zeros.
  const std::vector<Case> single = {
      {0, slot(0)},
      {1, {55, 60, 13, 14, 15}},      // BABB: words 0 and 1 x 5
      {2, {21, 1320, 1380, 24, 25}},  // NB: words 1 and 2 x 60
      {3, {31, 250, 33, 34, 35}},     // RS: word 1 set to 250
      {4, slot(4)},
      {5, {51, 260, 53, 54, 55}},  // EC: word 1 x 5
      {7, slot(7)},
      {8, {55, 60, 13, 14, 15}},  // BBP takes the slot of BABB
      {9, zeros},
      {11, zeros},
      {12, zeros},  // no such function
  };
  // Dual codes 1, 7, 2, 3 and 4 keep slots 8-12; codes 5, 8 and -1 get zeros.
  const std::vector<Case> dual = {
      {0, slot(0)}, {1, slot(8)}, {7, slot(9)}, {2, slot(10)}, {3, slot(11)},
      {4, slot(12)}, {5, zeros}, {8, zeros}, {-1, zeros},
  };
  auto build = [&](int32_t single_code, int32_t dual_code) {
    Bytes bytes = BuildFile(f);
    for (int g = 0; g < 6; ++g) {
      const size_t at = g < 4 ? f.single + 668 * g : f.dual + 668 * (g - 4);
      bytes.Word(at, g < 4 ? single_code : dual_code);
      for (int k = 0; k < 13; ++k)
        for (int w = 0; w < 5; ++w) bytes.Word(at + 4 * (4 + 5 * k + w), 10 * k + w + 1);
    }
    return bytes;
  };
  for (const auto& c : single) {
    CardConfig record;
    ASSERT_TRUE(Load(build(c.code, 0), record));
    for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(FilterOf(record.vib_proc[ch].filter), c.filter) << "code " << c.code;
  }
  for (const auto& c : dual) {
    CardConfig record;
    ASSERT_TRUE(Load(build(0, c.code), record));
    for (int d = 0; d < 2; ++d) EXPECT_EQ(FilterOf(record.dual_proc[d].filter), c.filter) << "dual code " << c.code;
  }
}

// Step F divides by 10, truncating toward zero: 155 becomes 15, -155 becomes -15, 9 becomes 0 and
// -19 becomes -1.
TEST_F(MigrationTest, StepFDividesAdaptiveFactorsTowardZero) {
  const Form& f = FormOf(2, 7);
  Bytes bytes = BuildFile(f);
  // The factors start at output word 39, and the first output starts at word 9 of the group.
  const size_t factors = f.single + 4 * (9 + 39);  // channel 1, output 1
  // The second dual group starts 232 bytes (58 words) after the first.
  const size_t dual_factors = f.dual + 232 + 4 * (9 + 39);  // pair 3-4
  bytes.Word(factors, 155);
  bytes.Word(factors + 4, -155);
  bytes.Word(factors + 8, 9);
  bytes.Word(factors + 12, 999);
  bytes.Word(dual_factors, -19);
  CardConfig record;
  ASSERT_TRUE(Load(bytes, record));
  const auto& out = record.vib_proc[0].out[0];
  EXPECT_EQ(out.adaptive_factor[0], 15);
  EXPECT_EQ(out.adaptive_factor[1], -15);
  EXPECT_EQ(out.adaptive_factor[2], 0);
  EXPECT_EQ(out.adaptive_factor[3], 99);
  EXPECT_EQ(record.dual_proc[1].out[0].adaptive_factor[0], -1);
}

TEST_F(MigrationTest, StepGTurnsHundredthsOfHertzIntoRpm) {
  const Form& f = FormOf(2, 8);
  // These pairs pin the exact rounding of the ×3/5 conversion, including small and negative
  // values.
  const std::vector<std::pair<int32_t, int32_t>> cases = {
      {1000, 600}, {1, 1}, {2, 1}, {0, 0}, {3, 2}, {-1000, -599}, {1000000, 600000}};
  for (const auto& [stored, rpm] : cases) {
    Bytes bytes = BuildFile(f);
    bytes.Word(f.speed_alarms + 40, stored);            // speed 2, alarm 1 level
    bytes.Word(f.speed_alarms + 4, stored);             // speed 1, alarm 1 hysteresis
    bytes.Word(f.signals + 12 * 11 + 8, stored);        // signal 11 (speed 2) high
    // Channel 4 is group 3 at a 428-byte stride; output 2 starts at word 58, the speeds at word
    // 29, and entry 9 follows.
    bytes.Word(f.single + 428 * 3 + 4 * (58 + 29 + 9), stored);  // ch 4 out 2, speed 10
    CardConfig record;
    ASSERT_TRUE(Load(bytes, record));
    SCOPED_TRACE("stored " + std::to_string(stored));
    EXPECT_EQ(record.speed_alarms[1].alarm[0].level, rpm);
    EXPECT_EQ(record.speed_alarms[0].alarm[0].hysteresis, rpm);
    EXPECT_EQ(record.signal_range[11].high, rpm);
    EXPECT_EQ(record.vib_proc[3].out[1].adaptive_speed[9], rpm);
    // Raw vibration signal ranges are not speeds.
    EXPECT_EQ(record.signal_range[12].low, 1000 + 100 * 12);
  }
}

// For NB, words 1 and 2 are multiplied by 60. For BABB and BBP, words 0 and 1 are multiplied by 5;
// for EC, word 1 is multiplied by 5. RS is copied. Results beyond 32 bits stop at the int32
// limits: 1e8 × 60 gives 2147483647.
TEST_F(MigrationTest, StepGScalesFilterWordsByKindAndHoldsOverflowAtTheLimit) {
  const Form& f = FormOf(2, 8);
  struct Case {
    int32_t code;
    std::array<int32_t, 5> in, out;
  };
  const std::vector<Case> cases = {
      {2, {1, 2, 3, 4, 5}, {1, 120, 180, 4, 5}},
      {1, {1, 2, 3, 4, 5}, {5, 10, 3, 4, 5}},
      {8, {1, 2, 3, 4, 5}, {5, 10, 3, 4, 5}},
      {5, {1, 2, 3, 4, 5}, {1, 10, 3, 4, 5}},
      {3, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
      {2, {0, 100000000, -100000000, 0, 0}, {0, 2147483647, -2147483647 - 1, 0, 0}},
  };
  for (const auto& c : cases) {
    Bytes bytes = BuildFile(f);
    bytes.Word(f.single, c.code);
    // The filter starts after the 4 header words of the first group.
    for (int w = 0; w < 5; ++w) bytes.Word(f.single + 16 + 4 * w, c.in[static_cast<size_t>(w)]);
    CardConfig record;
    ASSERT_TRUE(Load(bytes, record));
    EXPECT_EQ(FilterOf(record.vib_proc[0].filter), c.out) << "code " << c.code;
  }
}

// For dual code 1, step G forces the output to unit 4 with detection 1. When either one changes,
// rdt becomes 47 and fsd becomes 400; otherwise rdt and fsd are kept.
TEST_F(MigrationTest, StepGGivesTheSmaxOutputMicrometresPeak) {
  const Form& f = FormOf(2, 8);
  struct Case {
    int32_t code, unit, detection;
    int32_t want_unit, want_detection, want_rdt, want_fsd;
  };
  const std::vector<Case> cases = {
      {1, 2, 1, 4, 1, 47, 400},   // wrong unit
      {1, 4, 3, 4, 1, 47, 400},   // wrong detection
      {1, 4, 1, 4, 1, 91, 123},   // already right: kept
      {2, 2, 5, 2, 5, 91, 123},   // another function: kept
  };
  for (const auto& c : cases) {
    Bytes bytes = BuildFile(f);
    const size_t group = f.dual + 232;  // pair 3-4
    bytes.Word(group, c.code);
    // The output starts at word 9 of the group; words 1, 2, 4 and 5 are unit, detection, rdt and
    // fsd.
    bytes.Word(group + 4 * (9 + 1), c.unit);
    bytes.Word(group + 4 * (9 + 2), c.detection);
    bytes.Word(group + 4 * (9 + 4), 91);
    bytes.Word(group + 4 * (9 + 5), 123);
    CardConfig record;
    ASSERT_TRUE(Load(bytes, record));
    const ProcOutput& out = record.dual_proc[1].out[0];
    SCOPED_TRACE("code " + std::to_string(c.code) + " unit " + std::to_string(c.unit));
    EXPECT_EQ(out.unit, c.want_unit);
    EXPECT_EQ(out.detection, c.want_detection);
    EXPECT_EQ(out.rdt, c.want_rdt);
    EXPECT_EQ(out.fsd, c.want_fsd);
  }
}

// Format 2 from revision 9 on, and any format but 1 and 2, are read as they
// are: no conversion, no information window.
TEST_F(MigrationTest, CurrentAndUnknownFormatsAreReadRaw) {
  const Form& f = FormOf(2, 8);
  for (const auto& [format, revision] : std::vector<std::pair<int, int>>{{2, 12}, {2, 9}, {7, 3}}) {
    ui_.Clear();
    Bytes bytes = BuildFile(f);
    // Only the header words change, so the 2_8 body is read without conversion: no ×3/5, no
    // division and no cleared tacho output.
    bytes.Word(8, format);
    bytes.Word(12, revision);
    CardConfig record;
    ASSERT_TRUE(Load(bytes, record));
    SCOPED_TRACE(std::to_string(format) + "/" + std::to_string(revision));
    EXPECT_TRUE(ui_.Windows().empty());
    EXPECT_EQ(record.format, format);
    EXPECT_EQ(record.revision, revision);
    EXPECT_EQ(record.converted_time, kFileTime);
    EXPECT_EQ(record.speed_alarms[0].alarm[0].level, SpeedLevel(0, 0));
    EXPECT_EQ(record.vib_proc[0].out[0].adaptive_factor[0], OutputValue(0, 39));
    EXPECT_EQ(record.speed_input[0].tacho_out, 3);
  }
}

TEST_F(MigrationTest, ConversionAnnouncesFileAndCurrentVersionsInAnInformationWindow) {
  CardConfig record;
  ASSERT_TRUE(Load(BuildFile(FormOf(1, 14)), record));
  // Exactly one window is shown for a conversion, with text 636 formatted from both versions and
  // title 551.
  ASSERT_EQ(ui_.Windows().size(), 1u);
  EXPECT_EQ(ui_.Windows()[0].type, test::RecordedWindow::Type::kInformation);
  EXPECT_EQ(ui_.Windows()[0].text, "M636 1 14 2 9");
  EXPECT_EQ(ui_.Windows()[0].title, "T551");
}

// The revisions between the documented ones share a layout.
TEST(LayoutTable, NamesTheLayoutOfEveryFormatAndRevision) {
  struct Case {
    int32_t format, revision;
    size_t bytes;
    MigrationStep first;
  };
  // A revision between documented ones takes the next documented layout; for example 1/15 uses
  // 1_19. A negative revision maps to 1_13. Format 1 from revision 22 and format 2 up to revision
  // 6 use 2_6. Revision 9 onward and any other format need no step, at 13816 bytes.
  const std::vector<Case> cases = {
      {1, -3, 14976, S::kA}, {1, 13, 14976, S::kA}, {1, 14, 15060, S::kB},
      {1, 15, 14604, S::kC}, {1, 19, 14604, S::kC}, {1, 20, 13404, S::kD},
      {1, 21, 13404, S::kD}, {1, 22, 13644, S::kE}, {1, 90, 13644, S::kE},
      {2, 0, 13644, S::kE},  {2, 6, 13644, S::kE},  {2, 7, 13816, S::kF},
      {2, 8, 13816, S::kG},  {2, 9, 13816, S::kNone}, {2, 12, 13816, S::kNone},
      {0, 13, 13816, S::kNone}, {7, 1, 13816, S::kNone},
  };
  for (const auto& c : cases) {
    const LayoutChoice choice = LayoutOf(c.format, c.revision);
    EXPECT_EQ(choice.bytes, c.bytes) << c.format << "/" << c.revision;
    EXPECT_EQ(choice.first_step, c.first) << c.format << "/" << c.revision;
  }
}

}  // namespace
}  // namespace rz
