// rzcfg check and set, run as the built program on files of the test's
// making: the pages' messages with their page and control, the exit
// statuses, a value stored as its page stores it and a refused one that
// leaves the file as it was.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cardcfg/card_config.h"
#include "cardcfg/cfg_file.h"
#include "mkdefault/default_config.h"
#include "support/card_fixtures.h"
#include "support/temp_dir.h"
#include "tools/run_program.h"

namespace rz {
namespace {

using test::ProgramRun;
using test::RunProgram;
using Json = nlohmann::json;

ProgramRun Rzcfg(const std::vector<std::string>& arguments) {
  return RunProgram(RZCFG_PROGRAM, arguments, {});
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A new card whose function 1 is a band-pass (BABB) on a proximity probe,
// its first output used in um with peak detection, full scale 200.
CardConfig BandPassCard() {
  CardConfig config = MakeDefaultConfig();
  test::SetProximityProbe(config.vib_input[0]);
  config.vib_proc[0].kind = 1;
  config.vib_proc[0].filter[1] = 4000;  // high cutoff 800.0 Hz
  ProcOutput& out = config.vib_proc[0].out[0];
  out.used = 1;
  out.unit = test::kUnitUm;
  out.detection = 1;
  out.fsd = 200;
  return config;
}

class RzcfgEditTest : public ::testing::Test {
 protected:
  std::string Save(const std::string& name, CardConfig record) {
    const std::string path = dir_.File(name);
    EXPECT_TRUE(SaveConfig(path, record));
    return path;
  }
  Json Dump(const std::string& path) {
    const ProgramRun run = Rzcfg({"dump", path});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    return Json::parse(run.out);
  }
  test::TempDir dir_;
};

TEST_F(RzcfgEditTest, CheckPassesAGoodFileAndNamesThePageOfEachFault) {
  const ProgramRun good = Rzcfg({"check", Save("good.cfg", BandPassCard())});
  EXPECT_EQ(good.exit_status, 0) << good.out << good.err;

  CardConfig reversed = BandPassCard();
  reversed.signal_range[0] = {0, 16383, 100};  // maximum below minimum
  CardConfig disordered = BandPassCard();
  LevelAlarm* alarm = disordered.vib_proc[0].out[0].alarm;
  alarm[0] = {300, 0, 0, 1, 0};  // alert high below alert low
  alarm[1] = {500, 0, 0, 1, 0};
  const struct {
    const char* name;
    CardConfig config;
    const char* line_start;
  } cases[] = {
      {"reversed", reversed, "signal_range/0 -: "},
      {"disordered", disordered, "vib_proc/0/out/0/alarm -: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = Rzcfg({"check", Save(std::string(c.name) + ".cfg", c.config)});
    EXPECT_EQ(run.exit_status, 1) << run.out << run.err;
    EXPECT_NE(run.out.find(c.line_start), std::string::npos) << run.out;
  }
}

TEST_F(RzcfgEditTest, CheckRefusesUsageAndUnreadableFiles) {
  EXPECT_EQ(Rzcfg({"check"}).exit_status, 2);
  EXPECT_EQ(Rzcfg({"check", dir_.File("missing.cfg")}).exit_status, 2);
}

TEST_F(RzcfgEditTest, SetStoresValuesAsTheirPagesDo) {
  const std::string path = Save("card.cfg", BandPassCard());
  const ProgramRun run = Rzcfg({"set", path, "vib_proc/0/out/0/rdt=1.25",
                                "vib_proc/0/out/0/alarm/1/level=40", "signal_range/0/output=2",
                                "signal_range/0/high=100", "signal_range/0/low=4.0"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const Json dump = Dump(path);
  const Json& out = dump["vib_proc"][0]["out"][0];
  EXPECT_EQ(out["rdt"], 13);  // 1.25 s in tenths, rounded as the page rounds
  // Full scale 200: 4.0 and 100 x 16383 / 200, truncated.
  EXPECT_EQ(dump["signal_range"][0], (Json{{"output", 2}, {"low", 327}, {"high", 8191}}));
  EXPECT_EQ(out["alarm"][1]["level"], 3276);  // 40 um of 200 in 16383 steps
}

// One field of each input and processing page, each set on its own.
TEST_F(RzcfgEditTest, SetReachesTheInputAndProcessingPages) {
  const struct {
    const char* assignment;
    const char* pointer;
    int stored;
  } cases[] = {
      {"vib_proc/0/filter/1=700.0", "/vib_proc/0/filter/1", 3500},  // 0.2 Hz steps
      {"vib_input/0/upper_ok_level=15500", "/vib_input/0/upper_ok_level", 15500},  // mV
      {"speed_text/0/speed_unit=0", "/speed_text/0/speed_unit", 0},
      // The speed alarm pane of an input in RPM, then of one switched to Hz.
      {"speed_alarms/0/alarm/0/level=3100", "/speed_alarms/0/alarm/0/level", 3100},
      {"speed_alarms/0/alarm/0/delay=2.35", "/speed_alarms/0/alarm/0/delay", 23},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.assignment);
    const std::string path = Save("card.cfg", BandPassCard());
    const ProgramRun run = Rzcfg({"set", path, c.assignment});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(Dump(path).at(Json::json_pointer(c.pointer)), c.stored);
  }
}

// A speed is given in the unit the input shows: 50.00 Hz is stored as 3000
// RPM once the input is switched to Hz in the same call.
TEST_F(RzcfgEditTest, SetTakesSpeedAlarmsInTheInputsUnit) {
  const std::string path = Save("card.cfg", BandPassCard());
  const ProgramRun run = Rzcfg({"set", path, "speed_text/0/speed_unit=0",
                                "speed_alarms/0/alarm/0/level=50.00",
                                "speed_alarms/0/alarm/0/enable=1"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const Json dump = Dump(path);
  EXPECT_EQ(dump["speed_alarms"][0]["alarm"][0]["level"], 3000);
  EXPECT_EQ(dump["speed_alarms"][0]["alarm"][0]["enable"], 1);
}

TEST_F(RzcfgEditTest, ARefusedValueLeavesTheFileByteIdentical) {
  const std::string path = Save("card.cfg", BandPassCard());
  const std::string before = Bytes(path);
  const struct {
    const char* assignment;
    int exit_status;
  } cases[] = {
      {"vib_proc/0/out/0/rdt=5000", 1},      // beyond 3276.7
      {"vib_proc/0/out/0/fsd=abc", 1},
      {"vib_proc/0/out/0/unit=99", 1},       // no such entry
      {"vib_proc/1/out/0/rdt=1.0", 1},       // function 2 has no outputs
      {"speed_input/1/wheel_number=60", 1},  // the input is not connected
      {"vib_proc/0/out/0/nonsense=1", 2},
      {"vib_proc/0/out/0/rdt", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.assignment);
    // A good change before the refused one is not saved either.
    const ProgramRun run = Rzcfg({"set", path, "vib_proc/0/out/0/fsd=50", c.assignment});
    EXPECT_EQ(run.exit_status, c.exit_status) << run.err;
    EXPECT_FALSE(run.err.empty());
    EXPECT_EQ(Bytes(path), before);
  }
}

}  // namespace
}  // namespace rz
