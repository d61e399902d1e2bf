// The old text exchange: header files and text configurations, written here
// in the documented order by a small emitter that knows nothing of the importer.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "base/fixed_text.h"
#include "base/message_table.h"
#include "base/messages.h"
#include "base/privilege_level.h"
#include "base/search_path.h"
#include "base/text_file.h"
#include "cardcfg/cfg_file.h"
#include "cardcfg/migration.h"
#include "cardcfg/text_config.h"
#include "support/message_fixture.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

using Words5 = std::array<int32_t, 5>;

// A text configuration described in record terms. Output words are in the
// record's order (word 6 is rpp, alarms alert high, alert low, danger high,
// danger low at words 7, 12, 17, 22).
struct Output {
  // Holds the 49 words of one processing output in record order; index 6 is the rpp word, which
  // only versioned files carry.
  std::array<int32_t, 49> w{};
};
// Describes one vibration channel: 8 input words, two outputs, 4 head words and 13 filter slots of
// 5 words each.
struct Channel {
  std::array<int32_t, 8> input{};
  Output out[2];
  std::array<int32_t, 4> head{};
  std::array<Words5, 13> slot{};
};
// Describes a dual-processing block: one output, 4 head words and 13 slots.
struct Dual {
  Output out;
  std::array<int32_t, 4> head{};
  std::array<Words5, 13> slot{};
};
struct Speed {
  // The speed fields are in this struct's own order, not the file's; Emit puts them in file order.
  int32_t source, edge, numerator, denominator, upper, lower, wheel, transmission;
  std::array<Words5, 2> alarm{};
};
struct TextConfig {
  Channel vib[4];
  Dual dual[2];
  Speed speed[2];
  std::array<int32_t, 80> discrete{};
  std::array<std::array<int32_t, 3>, 18> signal{};
  std::array<Words5, 8> relay{};
  std::array<int32_t, 4> logic{};
};

// Tags the part a line belongs to, so the bad-value test can find where each part starts.
enum class Part { kVib, kDual, kSpeed, kDiscrete, kSignals, kRelays };
struct Line {
  Part part;
  std::string text;
};

// Every value gets its own number, so a value in the wrong place shows.
TextConfig Numbered() {
  TextConfig t;
  // Numbering starts at 100 and only rises, so no value is 0, -1 or a single digit by chance, and
  // no two values are equal.
  int32_t n = 100;
  auto fill = [&n](auto& array) {
    for (auto& v : array) v = n++;
  };
  for (auto& c : t.vib) {
    fill(c.input);
    for (auto& o : c.out) fill(o.w);
    fill(c.head);
    for (auto& s : c.slot) fill(s);
  }
  for (auto& d : t.dual) {
    fill(d.out.w);
    fill(d.head);
    for (auto& s : d.slot) fill(s);
  }
  for (auto& s : t.speed) {
    // Speed fields are plain members, so they are numbered by hand and n is moved past the eight
    // used.
    s = {n, n + 1, n + 2, n + 3, n + 4, n + 5, n + 6, n + 7, {}};
    n += 8;
    for (auto& a : s.alarm) fill(a);
  }
  fill(t.discrete);
  for (auto& s : t.signal) fill(s);
  for (auto& r : t.relay) fill(r);
  fill(t.logic);
  return t;
}

// The values in file order: versioned files carry rpp words, fifth filter
// words, speed transmissions and signal ranges 17 and 18.
std::vector<Line> Emit(const TextConfig& t, bool versioned) {
  std::vector<Line> lines;
  Part part = Part::kVib;
  // Each value becomes one line, tagged with the part that is current at the time of the call.
  auto put = [&](int32_t v) { lines.push_back({part, std::to_string(v)}); };
  auto output = [&](const Output& o) {
    for (int w = 0; w <= 5; ++w) put(o.w[static_cast<size_t>(w)]);
    // The file holds the alarms in a different order from the record, so their words are picked
    // out by record offsets 7, 17, 12 and 22.
    for (int alarm_word : {7, 17, 12, 22})  // alert high, danger high, alert low, danger low
      for (int i = 0; i < 5; ++i) put(o.w[static_cast<size_t>(alarm_word + i)]);
    // Word 6 is skipped here; versioned files give it after the head words instead.
    for (int w = 27; w < 49; ++w) put(o.w[static_cast<size_t>(w)]);
  };
  auto slots = [&](const std::array<Words5, 13>& s) {
    // Unversioned files hold only the first four words of each slot.
    for (const auto& slot : s)
      for (int w = 0; w < (versioned ? 5 : 4); ++w) put(slot[static_cast<size_t>(w)]);
  };
  for (const auto& c : t.vib) {
    for (auto v : c.input) put(v);
    output(c.out[0]);
    output(c.out[1]);
    for (auto v : c.head) put(v);
    if (versioned) {
      put(c.out[0].w[6]);
      put(c.out[1].w[6]);
    }
    slots(c.slot);
  }
  part = Part::kDual;
  for (const auto& d : t.dual) {
    output(d.out);
    for (auto v : d.head) put(v);
    if (versioned) put(d.out.w[6]);
    slots(d.slot);
  }
  part = Part::kSpeed;
  for (const auto& s : t.speed) {
    put(s.source);
    // -77, -78, -79 and -80 fill four file positions that no expectation below reads back; they
    // only keep the later values in their places.
    put(-77);
    put(-78);
    put(s.edge);
    put(s.numerator);
    put(s.denominator);
    put(s.upper);
    put(s.lower);
    put(-79);
    put(-80);
    put(s.wheel);
    for (const auto& a : s.alarm)
      for (auto v : a) put(v);
    if (versioned) put(s.transmission);
  }
  part = Part::kDiscrete;
  for (auto v : t.discrete) put(v);
  part = Part::kSignals;
  // Unversioned files stop after 16 signal ranges.
  for (int i = 0; i < (versioned ? 18 : 16); ++i)
    for (auto v : t.signal[static_cast<size_t>(i)]) put(v);
  part = Part::kRelays;
  for (const auto& r : t.relay)
    for (auto v : r) put(v);
  // The logic words follow the relays while still tagged kRelays, so a bad logic word is reported
  // with the relay message.
  for (auto v : t.logic) put(v);
  return lines;
}

// Writes the lines through the shared writer, with a version line when
// given one.
void WriteText(const std::string& path, const std::vector<Line>& lines,
               std::optional<std::pair<int, int>> version, bool scrambled = false) {
  // The scrambled flag goes to the shared writer, and a version line is written only when one is
  // given.
  TextFileWriter writer(path, scrambled);
  // A fatal assertion in a void helper only returns from the helper, so the calling test keeps
  // running after a failure here.
  ASSERT_TRUE(writer.IsOpen());
  if (version) writer.WriteVersionLine(version->first, version->second);
  for (const auto& line : lines) writer.WriteLine(line.text);
  ASSERT_TRUE(writer.Close());
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines,
                bool with_version = true) {
  TextFileWriter writer(path, false);
  // By default the lines follow a version line for 2, 9.
  if (with_version) writer.WriteVersionLine(2, 9);
  for (const auto& line : lines) writer.WriteLine(line);
  ASSERT_TRUE(writer.Close());
}

std::string ReadFile(const std::string& path) {
  // The file is read in binary so the plain and scrambled files can be compared byte for byte.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::array<int32_t, 49> WordsOf(const ProcOutput& out) {
  std::array<int32_t, 49> words;
  // Copies the output's bytes into 49 words in record order, matching the indices that Output
  // uses.
  std::memcpy(words.data(), &out, sizeof out);
  return words;
}
Words5 SlotOf(const int32_t (&slot)[5]) {
  Words5 words;
  std::memcpy(words.data(), slot, sizeof words);
  return words;
}

class TextConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SearchPath::Instance().Clear();
    MessageTables::Instance().Clear();
    // Messages in the first list come back as their number, as the expected "M46" and "M631" show;
    // those in the second list print their arguments, so the tests can check what was passed.
    const MessageEntries entries = test::NumberedMessages(
        {46, 55, 266, 267, 268, 269, 627, 631},
        {{199, "M199 %s"}, {314, "M314 %d %s %s"}, {636, "M636 %d %d %d %d"}, {551, "T551"}});
    table_ = MessageTables::Instance().Open(kZducMessages, &entries);
    // A fixed clock makes the converted time of every load 99.
    SetMigrationClock([] { return 99; });
    previous_level_ = CurrentPrivilegeLevel();
    // Saves the current level and runs at kUser; the tacho test raises the level, and TearDown
    // restores the saved one.
    SetPrivilegeLevel(kUser);
  }
  void TearDown() override {
    SetPrivilegeLevel(previous_level_);
    SetMigrationClock(nullptr);
    table_.reset();
    MessageTables::Instance().Clear();
    // LoadConfig records a current configuration, which is reset here so later tests start without
    // one.
    ResetCurrentConfig();
  }

  // Imports and returns the (1,13) work record.
  std::unique_ptr<Layout113> Import(const std::string& name) {
    auto record = std::make_unique<Layout113>();
    // A failed import is recorded, but the record is still returned for the checks that follow.
    EXPECT_TRUE(ImportTextConfig(dir_.File(name), *record));
    return record;
  }

  test::TempDir dir_;
  test::RecordingUi ui_;
  std::shared_ptr<const MessageTable> table_;
  int previous_level_ = 0;
};

// Checks that every value reached its record field. For unversioned files it expects rpp 0, dual
// slot word 4 at 0, speed transmission 0, and signal ranges 17 and 18 left at {-1, 0, 0}.
void ExpectImported(const TextConfig& t, const Layout113& r, bool versioned) {
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE("channel " + std::to_string(c));
    const auto& in = t.vib[c];
    int32_t input[8];
    std::memcpy(input, &r.vib_input[c], sizeof input);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(input[i], in.input[static_cast<size_t>(i)]);
    for (int o = 0; o < 2; ++o) {
      auto expected = in.out[o].w;
      if (!versioned) expected[6] = 0;
      EXPECT_EQ(WordsOf(r.vib_proc[c].out[o]), expected) << "output " << o;
    }
    // Only head words 0 and 3 of a channel are checked, as kind and speed_ref2.
    EXPECT_EQ(r.vib_proc[c].kind, in.head[0]);
    EXPECT_EQ(r.vib_proc[c].speed_ref2, in.head[3]);
    if (versioned) {  // unversioned slots are fixed up: checked on their own
      for (int k = 0; k < 13; ++k)
        EXPECT_EQ(SlotOf(r.vib_proc[c].slot[k]), in.slot[static_cast<size_t>(k)]);
    }
  }
  for (int d = 0; d < 2; ++d) {
    SCOPED_TRACE("dual " + std::to_string(d));
    auto expected = t.dual[d].out.w;
    if (!versioned) expected[6] = 0;
    EXPECT_EQ(WordsOf(r.dual_proc[d].out[0]), expected);
    // Of a dual block's head words, only word 1 is checked, as its input.
    EXPECT_EQ(r.dual_proc[d].input, t.dual[d].head[1]);
    for (int k = 0; k < 13; ++k) {
      Words5 slot = t.dual[d].slot[static_cast<size_t>(k)];
      if (!versioned) slot[4] = 0;
      EXPECT_EQ(SlotOf(r.dual_proc[d].slot[k]), slot);
    }
  }
  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE("speed " + std::to_string(s));
    const auto& in = t.speed[s];
    const SpeedInput& out = r.speed_input[s];
    EXPECT_EQ(out.source, in.source);
    // tacho_out is expected to be 0 whatever the file held.
    EXPECT_EQ(out.tacho_out, 0);
    EXPECT_EQ(out.transmission, versioned ? in.transmission : 0);
    EXPECT_EQ(out.edge, in.edge);
    EXPECT_EQ(out.wheel_number, in.wheel);
    EXPECT_EQ(out.ratio_numerator, in.numerator);
    EXPECT_EQ(out.ratio_denominator, in.denominator);
    EXPECT_EQ(out.upper_ok_level, in.upper);
    EXPECT_EQ(out.lower_ok_level, in.lower);
    for (int a = 0; a < 2; ++a) {
      Words5 alarm;
      std::memcpy(alarm.data(), &r.speed_alarms[s].alarm[a], sizeof alarm);
      EXPECT_EQ(alarm, in.alarm[static_cast<size_t>(a)]);
    }
  }
  for (int i = 0; i < 80; ++i) EXPECT_EQ(r.discrete[i], t.discrete[static_cast<size_t>(i)]);
  for (int i = 0; i < 18; ++i) {
    const SignalRange& range = r.signal_range[i];
    const std::array<int32_t, 3> got = {range.output, range.low, range.high};
    const std::array<int32_t, 3> none = {-1, 0, 0};
    EXPECT_EQ(got, versioned || i < 16 ? t.signal[static_cast<size_t>(i)] : none) << "signal " << i;
  }
  for (int i = 0; i < 8; ++i) {
    Words5 relay;
    std::memcpy(relay.data(), &r.relay[i], sizeof relay);
    EXPECT_EQ(relay, t.relay[static_cast<size_t>(i)]);
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.logic_word[i], t.logic[static_cast<size_t>(i)]);
}

TEST_F(TextConfigTest, VersionedFileFillsEveryValueInItsPlace) {
  const TextConfig t = Numbered();
  WriteText(dir_.File("v.cfg"), Emit(t, true), std::pair{2, 9});
  auto r = Import("v.cfg");
  ExpectImported(t, *r, true);
  EXPECT_EQ(r->format, 2);
  EXPECT_EQ(r->revision, 9);
}

// Comment lines, blank lines and one-character separator lines carry no
// value; a single digit alone on its line is a value.
TEST_F(TextConfigTest, SeparatorLinesAreSkippedAndSingleDigitsRead) {
  TextConfig t = Numbered();
  // Places single-digit values where a one-character line could be mistaken for a separator: 1, 0,
  // 7 and 9.
  t.vib[0].input[0] = 1;
  t.vib[2].slot[3][4] = 0;
  t.discrete[79] = 7;
  t.logic[3] = 9;
  std::vector<Line> lines;
  for (const auto& line : Emit(t, true)) {
    // Every value line is preceded by separator characters, a comment, an empty line and a blank
    // line, all of which must be skipped.
    for (const char* filler : {"-", "*", "x", "#", "  # note", "", "   "})
      lines.push_back({line.part, filler});
    lines.push_back(line);
  }
  WriteText(dir_.File("sep.cfg"), lines, std::pair{2, 9});
  auto r = Import("sep.cfg");
  ExpectImported(t, *r, true);
}

// Scrambling is recognised by the version line, so scrambled files carry one.
TEST_F(TextConfigTest, ScrambledAndPlainFilesReadTheSame) {
  const TextConfig t = Numbered();
  // Both a format 2 version line and a format 0 version line are tried.
  for (const auto& version : {std::pair{2, 9}, std::pair{0, 95}}) {
    WriteText(dir_.File("plain.cfg"), Emit(t, true), version, false);
    WriteText(dir_.File("scrambled.cfg"), Emit(t, true), version, true);
    EXPECT_NE(ReadFile(dir_.File("plain.cfg")), ReadFile(dir_.File("scrambled.cfg")))
        << "scrambling must change the file";
    auto plain = Import("plain.cfg");
    auto scrambled = Import("scrambled.cfg");
    // memcmp compares the whole records byte for byte, padding included.
    EXPECT_EQ(std::memcmp(plain.get(), scrambled.get(), sizeof *plain), 0) << version.second;
    EXPECT_EQ(scrambled->revision, version.second);
  }
}

// Without a version line: four filter words, no rpp, no speed transmission,
// 16 signal ranges, and the filter slots that older cards expect.
TEST_F(TextConfigTest, UnversionedFileGetsTheOldDefaults) {
  TextConfig t = Numbered();
  t.vib[0].slot[1] = {0, 300, 0, 70, 0};     // second word above 249
  t.vib[1].slot[1] = {0, 249, 30, 60, 0};    // not above: 1000
  t.vib[2].slot[5] = {87, 3, 0, 0, 0};       // rebuilt from its first word
  WriteText(dir_.File("old.cfg"), Emit(t, false), std::nullopt);
  auto r = Import("old.cfg");
  ExpectImported(t, *r, false);
  EXPECT_EQ(r->format, 0);
  // With no version line the record reads as format 0, revision 92.
  EXPECT_EQ(r->revision, 92);
  // The fifth words come in as 0 and are filled in. A second word of 300 gives 1200 with words 2
  // and 3 set to 24, while 249 gives 1000 with the rest kept. Slot 5 is rebuilt from its first
  // word 87 as {0, 8, 0, 24, 100}.
  EXPECT_EQ(SlotOf(r->vib_proc[0].slot[1]), (Words5{0, 300, 24, 24, 1200}));
  EXPECT_EQ(SlotOf(r->vib_proc[1].slot[1]), (Words5{0, 249, 30, 60, 1000}));
  EXPECT_EQ(SlotOf(r->vib_proc[2].slot[5]), (Words5{0, 8, 0, 24, 100}));
  // The other listed slots keep a fifth word of 0.
  for (int c = 0; c < 4; ++c)
    for (int k : {0, 2, 3, 4, 6, 12}) EXPECT_EQ(r->vib_proc[c].slot[k][4], 0) << c << "/" << k;
}

TEST_F(TextConfigTest, OlderRevisionsOfVersionZeroAreRepaired) {
  struct Case {
    int revision;
    Words5 slot5_in, slot5_out, slot1_in, slot1_out;
  };
  // At revision 95, slot 5 is rebuilt as {0, 8, 0, 24, 100} from 80 and as {0, 5, 0, 24, 100} from
  // 40, and slot 1 {1, 2, 0, 61, 9} becomes {1, 2, 24, 24, 9}. At 99, {7, 11, 2, 0, 4} becomes {7,
  // 5, 2, 24, 4} and a third word of -1 becomes 24. At 100 nothing changes.
  const std::vector<Case> cases = {
      // Below 99: slot 5 rebuilt from its first word, then range fixes.
      {95, {80, 1, 2, 3, 4}, {0, 8, 0, 24, 100}, {1, 2, 0, 61, 9}, {1, 2, 24, 24, 9}},
      {95, {40, 1, 2, 3, 4}, {0, 5, 0, 24, 100}, {1, 2, 5, 60, 9}, {1, 2, 5, 60, 9}},
      // 99: only the range fixes.
      {99, {7, 11, 2, 0, 4}, {7, 5, 2, 24, 4}, {1, 2, 3, 4, 9}, {1, 2, 3, 4, 9}},
      {99, {7, 10, 2, 60, 4}, {7, 10, 2, 60, 4}, {1, 2, -1, 1, 9}, {1, 2, 24, 1, 9}},
      // 100 and version 2: as read.
      {100, {7, 11, 2, 0, 4}, {7, 11, 2, 0, 4}, {1, 2, 0, 0, 9}, {1, 2, 0, 0, 9}},
  };
  for (const auto& c : cases) {
    TextConfig t = Numbered();
    // Every channel gets the same slots, so each is checked against the same expectation.
    for (auto& ch : t.vib) {
      ch.slot[5] = c.slot5_in;
      ch.slot[1] = c.slot1_in;
    }
    WriteText(dir_.File("rev.cfg"), Emit(t, true), std::pair{0, c.revision});
    auto r = Import("rev.cfg");
    SCOPED_TRACE("revision " + std::to_string(c.revision));
    EXPECT_EQ(r->format, 0);
    EXPECT_EQ(r->revision, c.revision);
    for (int ch = 0; ch < 4; ++ch) {
      EXPECT_EQ(SlotOf(r->vib_proc[ch].slot[5]), c.slot5_out);
      EXPECT_EQ(SlotOf(r->vib_proc[ch].slot[1]), c.slot1_out);
      EXPECT_EQ(SlotOf(r->vib_proc[ch].slot[2]), t.vib[ch].slot[2]);  // versioned: five words read
    }
  }
}

TEST_F(TextConfigTest, HeaderFileFillsTheDescriptiveTexts) {
  WriteLines(dir_.File("h.hdr"),
             {"# plant texts", "LOCATION:   Hall   3 north", "RACK_ID: R2", "SLOT_NUMBER: eleven",
              "SLOT_NUMBER: 11", "MACHINE_MODEL_2: " + std::string(40, 'm'),
              "VIB3_TAG: " + std::string(20, 't'), "VIB3_FAMILY: 4", "SPEED2_COND: prox amp",
              "SPEED2_UNIT: 1", "COLOUR: blue", "LAST_DOWNLOAD:", "MACHINE_TAG_1: a b c d e f g h i j k l m n o p q"});
  Layout113 record;
  // The 0x41 fill shows both that the header area is cleared and that bytes outside it are left
  // alone.
  std::memset(&record, 0x41, sizeof record);
  // The call is given the .cfg path, yet the values come from the .hdr file beside it.
  ReadHeaderFile(dir_.File("h.cfg"), record);
  const HeaderStrings& h = record.strings;
  EXPECT_EQ(GetText(h.location), "Hall 3 north");
  EXPECT_EQ(GetText(h.rack_id), "R2");
  // The later line with 11 gives the value; the word eleven leaves no trace in it.
  EXPECT_EQ(h.slot_number, 11);
  // Texts are cut to their field length: 40 m's become 31 and 20 t's become 16.
  EXPECT_EQ(GetText(h.machine_model[1]), std::string(31, 'm'));
  EXPECT_EQ(GetText(h.machine_model[0]), "");  // cleared first
  EXPECT_EQ(GetText(h.vib_text[2].tag), std::string(16, 't'));
  EXPECT_EQ(h.vib_text[2].family, 4);
  EXPECT_EQ(GetText(h.speed_text[1].conditioner), "prox amp");
  EXPECT_EQ(h.speed_text[1].speed_unit, 1);
  EXPECT_EQ(GetText(h.last_download_text), "");
  // At most 16 words on a line: the key and 15 of its words.
  EXPECT_EQ(GetText(h.machine_tag[0]), "a b c d e f g h i j k l m n o");
  // Line 12 counts the version line and the comment.
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M314 12 COLOUR: " + dir_.File("h.hdr")});
  EXPECT_EQ(record.vib_input[0].connected, 0x41414141);  // only the header area is cleared
}

TEST_F(TextConfigTest, HeaderWithoutVersionLineShowsSpeedsInHertz) {
  // Without a version line, a speed unit of 1 is read as 0 while other keys are read as written.
  WriteLines(dir_.File("n.hdr"), {"SPEED1_UNIT: 1", "SPEED2_UNIT: 1", "RACK_ID: R9"}, false);
  Layout113 record{};
  ReadHeaderFile(dir_.File("n.cfg"), record);
  EXPECT_EQ(record.strings.speed_text[0].speed_unit, 0);
  EXPECT_EQ(record.strings.speed_text[1].speed_unit, 0);
  EXPECT_EQ(GetText(record.strings.rack_id), "R9");
}

TEST_F(TextConfigTest, MissingHeaderIsReportedAndTheImportGoesOn) {
  // bare.cfg has no header beside it; the import still succeeds and only reports the missing file.
  WriteText(dir_.File("bare.cfg"), Emit(Numbered(), true), std::pair{2, 9});
  auto r = Import("bare.cfg");
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"Unable to find file: \"" + dir_.File("bare.hdr") + "\""});
  EXPECT_EQ(GetText(r->strings.location), "");
}

TEST_F(TextConfigTest, TextConfigurationLoadsThroughEveryStepToTheCurrentLayout) {
  TextConfig t = Numbered();
  t.speed[0].alarm[0][0] = 1000;  // hundredths of a hertz
  t.vib[0].input[3] = 1;          // voltage
  t.vib[0].input[4] = 100;        // mV per unit
  t.vib[0].head[0] = 4;           // PS keeps filter slot 4
  WriteText(dir_.File("plant.cfg"), Emit(t, true), std::pair{2, 9});
  WriteLines(dir_.File("plant.hdr"), {"LOCATION: Hall 3 north", "SLOT_NUMBER: 5"});
  auto record = std::make_unique<CardConfig>();
  // LoadConfig takes the name without its ending, imports the .cfg with its .hdr and converts the
  // (1,13) work record to the current layout; the information message gives that layout and the
  // file's 2, 9.
  ASSERT_TRUE(LoadConfig("plant", *record));
  EXPECT_EQ(ui_.Informations(), std::vector<std::string>{"M636 1 13 2 9"});
  EXPECT_TRUE(ui_.Errors().empty());
  EXPECT_EQ(record->magic1, kCfgMagic1);
  EXPECT_EQ(record->format, 2);
  EXPECT_EQ(record->revision, 9);
  EXPECT_EQ(record->origin_format, 2);
  EXPECT_EQ(record->origin_revision, 9);
  EXPECT_EQ(record->converted_time, 99);
  EXPECT_EQ(GetText(record->location), "Hall 3 north");
  EXPECT_EQ(record->slot_number, 5);
  // The speed alarm level of 1000 in the file arrives as 600 in the current layout.
  EXPECT_EQ(record->speed_alarms[0].alarm[0].level, 600);
  // 100 mV per unit in voltage mode encodes as mantissa 10000 with exponent -5.
  EXPECT_EQ(record->vib_input[0].sens_mantissa, 10000);
  EXPECT_EQ(record->vib_input[0].sens_exponent, -5);
  EXPECT_EQ(SlotOf(record->vib_proc[0].filter), t.vib[0].slot[4]);
  // The discrete words move up by one place, with -1 put in front.
  EXPECT_EQ(record->discrete[0], -1);
  EXPECT_EQ(record->discrete[1], t.discrete[0]);
  EXPECT_EQ(GetText(record->vib_user_unit[2]), "xxx");
  EXPECT_EQ(CurrentConfigName(), "plant.cfg");
  EXPECT_TRUE(ConfigLoaded());
}

// A missing or bad value stops the import with the message of its part; the
// load then adds its own, and the caller's record keeps every byte.
TEST_F(TextConfigTest, BadValueFailsWithTheMessageOfItsPart) {
  // Gives the message for each part; the logic words count as kRelays.
  const std::vector<std::pair<Part, std::string>> parts = {
      {Part::kVib, "M269"},      {Part::kDual, "M46"},     {Part::kSpeed, "M46"},
      {Part::kDiscrete, "M268"}, {Part::kSignals, "M266"}, {Part::kRelays, "M267"}};
  const std::vector<std::string> bad_values = {"twelve", "4294967296", "-2147483649",
                                               std::string(3000, '9')};
  WriteLines(dir_.File("bad.hdr"), {"RACK_ID: R1"});
  const auto lines = Emit(Numbered(), true);
  for (const auto& [part, message] : parts) {
    size_t first = 0;
    while (lines[first].part != part) ++first;
    for (const auto& bad : bad_values) {
      auto broken = lines;
      // Replaces the fourth value of the part with a word, values just past the 32-bit range, or a
      // 3000-digit number.
      broken[first + 3].text = bad;
      WriteText(dir_.File("bad.cfg"), broken, std::pair{2, 9});
      ui_.Clear();
      CardConfig record;
      // The 0x5A fill shows that a failed load leaves the caller's record untouched.
      std::memset(&record, 0x5A, sizeof record);
      EXPECT_FALSE(LoadConfig("bad", record));
      EXPECT_EQ(ui_.Errors(), (std::vector<std::string>{message, "M631"})) << bad.substr(0, 12);
      EXPECT_EQ(record.reserved[0], 0x5A5A5A5A);
      EXPECT_EQ(record.location[0], 0x5A);
    }
    // The file ends inside the part.
    WriteText(dir_.File("bad.cfg"), std::vector<Line>(lines.begin(), lines.begin() + first + 1),
              std::pair{2, 9});
    ui_.Clear();
    CardConfig record;
    // The truncated file ends after the part's first value, so the read runs out inside the part
    // and fails with the same two messages.
    EXPECT_FALSE(LoadConfig("bad", record));
    EXPECT_EQ(ui_.Errors(), (std::vector<std::string>{message, "M631"}));
  }
}

TEST_F(TextConfigTest, ZeroTachoValuesBecomeOneWithOneWarningAboveUserLevel) {
  TextConfig t = Numbered();
  // Zero wheel, numerator and denominator values are spread over both speed inputs.
  t.speed[0].wheel = 0;
  t.speed[1].numerator = 0;
  t.speed[1].denominator = 0;
  WriteText(dir_.File("tacho.cfg"), Emit(t, true), std::pair{2, 9});
  WriteLines(dir_.File("tacho.hdr"), {"RACK_ID: R1"});
  for (int level : {kUser, kMaster, kSuper}) {
    SetPrivilegeLevel(level);
    ui_.Clear();
    auto r = Import("tacho.cfg");
    EXPECT_EQ(r->speed_input[0].wheel_number, 1);
    EXPECT_EQ(r->speed_input[1].ratio_numerator, 1);
    EXPECT_EQ(r->speed_input[1].ratio_denominator, 1);
    EXPECT_EQ(r->speed_input[0].ratio_numerator, t.speed[0].numerator);
    // Above kUser exactly one warning is shown for all three zeros; at kUser none is shown.
    const auto expected = level > kUser ? std::vector<std::string>{PrepareMessageText(kZeroTachoText)}
                                        : std::vector<std::string>{};
    EXPECT_EQ(ui_.Errors(), expected) << "level " << level;
  }
}

TEST(ParseTextValue, ReadsLikePercentIWithRangeChecks) {
  // Reads values as %i does: a leading 0 means octal, 0x or 0X means hex, and signs and a trailing
  // comment after spaces are allowed. Values outside the signed 32-bit range, 0x80000000 included,
  // are refused.
  const std::vector<std::pair<std::string, std::optional<int32_t>>> cases = {
      {"10", 10},           {"010", 8},           {"0x1F", 31},         {"0X1f", 31},
      {"-0x10", -16},       {"  42  # note", 42}, {"+7", 7},            {"5", 5},
      {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt}, {"0x80000000", std::nullopt},
      {"-2147483649", std::nullopt}, {"99999999999999999999999", std::nullopt},
      {"abc", std::nullopt}, {"", std::nullopt},  {"-", std::nullopt},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseTextValue(text), value) << text;
}

TEST(HeaderPathOf, ReplacesOrAppendsTheEnding) {
  EXPECT_EQ(HeaderPathOf("a/b.cfg"), "a/b.hdr");
  // The ending keeps its case, so .CFG becomes .HDR.
  EXPECT_EQ(HeaderPathOf("B.CFG"), "B.HDR");
  // A name without an ending gets .hdr appended.
  EXPECT_EQ(HeaderPathOf("plain"), "plain.hdr");
  EXPECT_EQ(HeaderPathOf("default.cfg"), "default.hdr");
}

}  // namespace
}  // namespace rz
