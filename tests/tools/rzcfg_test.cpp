// rzcfg run as a program: dump, convert and diff of .cfg files built here,
// its exit statuses and its messages.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/fixed_text.h"
#include "cardcfg/card_config.h"
#include "cardcfg/cfg_file.h"
#include "mkdefault/default_config.h"
#include "support/temp_dir.h"
#include "tools/run_program.h"

namespace rz {
namespace {

using Json = nlohmann::ordered_json;
using Pointer = Json::json_pointer;
using test::ProgramRun;
using test::RunProgram;

// Extra environment entries are passed to the child only when a test gives them, as the
// RZ_DATABASE test does.
ProgramRun Rzcfg(const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment = {}) {
  return RunProgram(RZCFG_PROGRAM, arguments, environment);
}

// The bytes of a record as they stand, whatever its format and revision say.
std::string RawBytes(const CardConfig& record) {
  // Copies the in-memory object byte for byte, so a test can write a file with a changed revision,
  // or cut short, without going through SaveConfig.
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// A failed run is reported by the EXPECT, but the output is still parsed; text that is not JSON
// makes Json::parse throw, which fails the test.
Json ParseDump(const ProgramRun& run) {
  EXPECT_EQ(run.exit_status, 0) << run.err;
  return Json::parse(run.out);
}

class RzcfgTest : public ::testing::Test {
 protected:
  // Writes through SaveConfig and returns the path; EXPECT lets the calling test continue if the
  // save fails.
  std::string Save(const std::string& name, CardConfig record) {
    const std::string path = dir_.File(name);
    EXPECT_TRUE(SaveConfig(path, record));
    return path;
  }

  test::TempDir dir_;
};

TEST_F(RzcfgTest, DumpOfGeneratedDefaultHasRecordLayoutAndNewCardValues) {
  const ProgramRun made = RunProgram(MKDEFAULT_PROGRAM, {dir_.File("default.cfg")});
  ASSERT_EQ(made.exit_status, 0) << made.err;
  const ProgramRun run = Rzcfg({"dump", dir_.File("default.cfg")});
  EXPECT_EQ(run.err, "");
  const Json dump = ParseDump(run);

  std::vector<std::string> names;
  // ordered_json keeps keys in the order the program wrote them, so this list shows the dump's
  // field order.
  for (const auto& [name, value] : dump.items()) names.push_back(name);
  const std::vector<std::string> record_order = {
      "magic1", "magic2", "format", "revision", "converted_time", "origin_format",
      "origin_revision", "machine_model", "machine_tag", "machine_type", "location",
      "rack_id", "slot_number", "last_download_text", "speed_text", "vib_text",
      "vib_user_unit", "out_user_unit", "dual_out_user_unit", "out_tag", "dual_out_tag",
      "download_time", "vib_input", "speed_alarms", "speed_input", "vib_proc",
      "dual_proc", "relay", "logic_word", "signal_range", "discrete", "reserved",
      "coef_stale", "coef"};
  EXPECT_EQ(names, record_order);

  const std::vector<std::pair<std::string, Json>> expected = {
      {"/magic1", 0x08491905u},
      {"/magic2", 0x08495884u},
      {"/format", 2},
      {"/revision", 9},
      {"/slot_number", 2},
      {"/machine_model", Json::array({"", ""})},
      {"/speed_text/1/speed_unit", 1},
      {"/speed_text/0/tag", ""},
      {"/vib_user_unit/3", ""},
      {"/speed_input/0/source", 0},
      {"/speed_input/1/wheel_number", 1},
      {"/speed_input/1/ratio_numerator", 1},
      {"/speed_input/1/ratio_denominator", 1},
      {"/vib_input/2/connected", 0},
      {"/vib_proc/2/input", 2},
      {"/vib_proc/3/kind", 0},
      {"/vib_proc/0/out/1/alarm/3",
       {{"level", 0}, {"hysteresis", 0}, {"delay", 0}, {"enable", 0}, {"latch", 0}}},
      {"/speed_alarms/1/alarm/1/enable", 0},
      {"/dual_proc/1/kind", 0},
      {"/signal_range/17", {{"output", -1}, {"low", 0}, {"high", 0}}},
      {"/relay/7/vib_mask", Json::array({0, 0, 0, 0})},
  };
  // at() with a JSON pointer throws if the path is absent, so a missing field fails the test
  // instead of comparing against null.
  for (const auto& [path, value] : expected) {
    EXPECT_EQ(dump.at(Pointer(path)), value) << path;
  }

  // Shapes of the repeated groups, and the values every member must share.
  ASSERT_EQ(dump["vib_proc"].size(), 4u);
  ASSERT_EQ(dump["dual_proc"].size(), 2u);
  std::vector<Json> outputs;
  for (const Json& processing : dump["vib_proc"]) {
    EXPECT_EQ(processing["filter"].size(), 5u);
    ASSERT_EQ(processing["out"].size(), 2u);
    for (const Json& out : processing["out"]) outputs.push_back(out);
  }
  for (const Json& processing : dump["dual_proc"]) {
    ASSERT_EQ(processing["out"].size(), 1u);
    outputs.push_back(processing["out"][0]);
  }
  for (const Json& out : outputs) {
    EXPECT_EQ(out["used"], 0);
    EXPECT_EQ(out["fsd"], 100);
    EXPECT_EQ(out["adaptive_mode"], 0);
    EXPECT_EQ(out["alarm"].size(), 4u);
    EXPECT_EQ(out["adaptive_factor"].size(), 10u);
  }
  for (const Json& relay : dump["relay"]) {
    EXPECT_EQ(relay["speed_mask"], 0);
    EXPECT_EQ(relay["card_mask"], 0);
    EXPECT_EQ(relay["misc_mask"], 0);
  }
  // Every discrete signal defaults to -1, with exactly kDiscreteSignals entries.
  EXPECT_EQ(dump["discrete"], Json(std::vector<int>(kDiscreteSignals, -1)));
  ASSERT_EQ(dump["coef"].size(), 4u);
  for (const Json& channel : dump["coef"]) {
    EXPECT_EQ(channel, Json(std::vector<int>(kCoefficients, 0)));
  }
}

TEST_F(RzcfgTest, ConvertWritesCurrentLayoutThatDumpsLikeTheOriginal) {
  // A (2, 8) file: the current layout with speeds still in hundredths of a
  // hertz, which the load turns into RPM.
  CardConfig old = MakeDefaultConfig();
  old.revision = 8;
  // 1000 hundredths of a hertz is 10 Hz, and 10 × 60 gives the 600 RPM checked after conversion.
  old.speed_alarms[0].alarm[0].level = 1000;
  SetText(old.location, "Hall 3");
  // Written as raw bytes so the file keeps revision 8 exactly as set.
  const std::string in = dir_.Write("old.cfg", RawBytes(old));
  const std::string out = dir_.File("new.cfg");

  const ProgramRun convert = Rzcfg({"convert", in, out});
  ASSERT_EQ(convert.exit_status, 0) << convert.err;
  ASSERT_EQ(std::filesystem::file_size(out), sizeof(CardConfig));

  const Json converted = ParseDump(Rzcfg({"dump", out}));
  EXPECT_EQ(converted["revision"], 9);
  EXPECT_EQ(converted.at(Pointer("/speed_alarms/0/alarm/0/level")), 600);
  EXPECT_EQ(converted["location"], "Hall 3");
  // Dumping the old file loads it with the same unit conversion, so its dump must match the
  // converted file's dump field for field.
  EXPECT_EQ(ParseDump(Rzcfg({"dump", in})), converted);
}

TEST_F(RzcfgTest, DiffListsExactlyTheChangedFieldsAsPointers) {
  CardConfig a = MakeDefaultConfig();
  CardConfig b = a;
  b.vib_proc[0].out[1].alarm[2].level = 8192;
  SetText(b.machine_model[1], "Feed pump");
  const std::string path_a = Save("a.cfg", a);
  const std::string path_b = Save("b.cfg", b);

  // A difference gives exit status 1 and one JSON pointer per changed field, in record order; a
  // whole text field is reported once, not once per character.
  const ProgramRun differ = Rzcfg({"diff", path_a, path_b});
  EXPECT_EQ(differ.exit_status, 1) << differ.err;
  EXPECT_EQ(differ.out, "/machine_model/1\n/vib_proc/0/out/1/alarm/2/level\n");

  const ProgramRun same = Rzcfg({"diff", path_a, Save("a2.cfg", a)});
  EXPECT_EQ(same.exit_status, 0) << same.err;
  EXPECT_EQ(same.out, "");
}

TEST_F(RzcfgTest, DiffSeesTextsThatDifferOnlyInBytesThatAreNotUtf8) {
  CardConfig a = MakeDefaultConfig();
  CardConfig b = a;
  SetText(a.rack_id, "R\xFC");  // two Latin-1 letters that dump alike
  SetText(b.rack_id, "R\xE9");
  // Both values dump as the same replacement character (see the next test), so this checks that
  // diff compares the stored bytes rather than the dumped text.
  const ProgramRun run = Rzcfg({"diff", Save("a.cfg", a), Save("b.cfg", b)});
  EXPECT_EQ(run.exit_status, 1) << run.err;
  EXPECT_EQ(run.out, "/rack_id\n");
}

TEST_F(RzcfgTest, TextThatIsNotUtf8DumpsAsValidJsonWithReplacementCharacters) {
  CardConfig record = MakeDefaultConfig();
  SetText(record.location, "K\xFChlturm");          // Latin-1 u-umlaut
  SetText(record.vib_text[1].tag, "\xC3");          // a cut UTF-8 sequence
  SetText(record.out_tag[0], "Lager \xC3\xBC");     // valid UTF-8 stays as it is
  const Json dump = ParseDump(Rzcfg({"dump", Save("texts.cfg", record)}));
  // Each invalid byte becomes the UTF-8 replacement character EF BF BD; here the single byte 0xFC
  // is replaced.
  EXPECT_EQ(dump["location"], "K\xEF\xBF\xBDhlturm");
  EXPECT_EQ(dump.at(Pointer("/vib_text/1/tag")), "\xEF\xBF\xBD");
  EXPECT_EQ(dump.at(Pointer("/out_tag/0")), "Lager \xC3\xBC");
}

TEST_F(RzcfgTest, FilesThatCannotBeLoadedFailWithAMessage) {
  CardConfig current = MakeDefaultConfig();
  // The first 100 bytes of a current record: a valid header whose body is missing.
  const std::string truncated = RawBytes(current).substr(0, 100);
  struct Case {
    const char* what;
    std::string name;
    std::string bytes;  // empty: the file is not created
  };
  const std::vector<Case> cases = {
      {"missing", "missing.cfg", ""},
      {"garbage text", "garbage.cfg", "this is not\na configuration\n"},
      {"shorter than the header", "tiny.cfg", std::string("\x05\x19\x49", 3)},
      {"header of a current record, body cut", "cut.cfg", truncated},
  };
  for (const Case& c : cases) {
    // Write creates the file and returns its path; for the "missing" case only the path is built.
    const std::string path = c.bytes.empty() ? dir_.File(c.name) : dir_.Write(c.name, c.bytes);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"dump", path},
          std::vector<std::string>{"convert", path, dir_.File("out.cfg")},
          std::vector<std::string>{"diff", Save("good.cfg", current), path}}) {
      const ProgramRun run = Rzcfg(arguments);
      EXPECT_EQ(run.exit_status, 2) << c.what << " " << arguments[0];
      EXPECT_EQ(run.out, "") << c.what << " " << arguments[0];
      EXPECT_NE(run.err.find("cannot load \"" + path + "\""), std::string::npos)
          << c.what << " " << arguments[0] << ": " << run.err;
    }
    // A failed convert must leave no output file behind; this is checked after every case.
    EXPECT_FALSE(std::filesystem::exists(dir_.File("out.cfg"))) << c.what;
  }
}

TEST_F(RzcfgTest, LoadMessagesUseTheMessageFilesOfRzDatabase) {
  const std::string folder = dir_.Path() + "/texts";
  // The "configuration not found" text is read from msg_en.txt in the folder named by RZ_DATABASE;
  // the test plants a marker text there and looks for it on stderr.
  dir_.Write("texts/msg_en.txt", "700\n199 TEST: configuration not found\n");
  dir_.Write("texts/cpuc_en.txt", "10\n1   TEST: cpuc\n");
  const ProgramRun run =
      Rzcfg({"dump", dir_.File("missing.cfg")}, {"RZ_DATABASE=" + folder});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_NE(run.err.find("TEST: configuration not found"), std::string::npos) << run.err;
}

TEST_F(RzcfgTest, UsageErrorsPrintTheUsageAndExit2) {
  // No arguments, an unknown command, and wrong argument counts for each command.
  const std::vector<std::vector<std::string>> cases = {
      {}, {"frobnicate", "a.cfg"}, {"dump"}, {"dump", "a.cfg", "b.cfg"},
      {"convert", "a.cfg"}, {"diff", "a.cfg"}, {"diff", "a", "b", "c"},
  };
  for (const auto& arguments : cases) {
    const ProgramRun run = Rzcfg(arguments);
    // The command name labels each failure; an empty case shows as "(none)".
    const std::string shown = arguments.empty() ? "(none)" : arguments[0];
    EXPECT_EQ(run.exit_status, 2) << shown;
    EXPECT_EQ(run.out, "") << shown;
    EXPECT_NE(run.err.find("usage: rzcfg"), std::string::npos) << shown;
  }
  // --help is the one usage request that succeeds, printing to stdout with status 0.
  const ProgramRun help = Rzcfg({"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_NE(help.out.find("diff A B"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace rz
