// rzcfg's db and rack commands run as the built program on a configuration
// area made here: JSON on standard output, messages on standard error, and
// the exit statuses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>

#include "base/fixed_text.h"
#include "cardcfg/cfg_file.h"
#include "database/database_operations.h"
#include "database/database_paths.h"
#include "database/plant_fixture.h"
#include "tools/run_program.h"

namespace rz {
namespace {

using Json = nlohmann::json;
using test::ProgramRun;

// This runs the program named by RZCFG_PROGRAM with the given words. It returns the exit status,
// standard output and standard error.
ProgramRun Rzcfg(const std::vector<std::string>& arguments) {
  return test::RunProgram(RZCFG_PROGRAM, arguments);
}

class RzcfgPlantTest : public test::PlantTest {
 protected:
  void SetUp() override {
    PlantTest::SetUp();
    // Each test starts with database Plant holding rack R1, described as hall. It also has a card
    // file whose vibration input 2 is connected and tagged VIB3, with relay 1 voting 3.
    ASSERT_TRUE(CreateDatabase(area_, "Plant", "main"));
    ASSERT_TRUE(CreateRack(area_, "Plant", "R1", "hall"));
    rack_ = RackPath(area_, "Plant", "R1");
    auto card = std::make_unique<CardConfig>();
    card->vib_input[2].connected = 1;
    SetText(card->vib_text[2].tag, "VIB3");
    card->relay[1].vote = 3;
    cfg_ = dir_.File("card.cfg");
    ASSERT_TRUE(SaveConfig(cfg_, *card));
  }
  std::string rack_;
  std::string cfg_;
};

TEST_F(RzcfgPlantTest, PutShowGetAndClearACard) {
  ProgramRun put = Rzcfg({"rack", "put", rack_, "5", cfg_});
  ASSERT_EQ(put.exit_status, 0) << put.err;

  ProgramRun show = Rzcfg({"rack", "show", rack_});
  ASSERT_EQ(show.exit_status, 0) << show.err;
  const Json shown = Json::parse(show.out);
  EXPECT_EQ(shown["name"], "R1");
  EXPECT_EQ(shown["description"], "hall");
  ASSERT_EQ(shown["slots"].size(), 21u);
  // The put flags slot 5 and shows board_kind 2, while slot 4 stays without a block.
  EXPECT_EQ(shown["slots"][5]["block"], true);
  EXPECT_EQ(shown["slots"][5]["board_kind"], 2);
  EXPECT_EQ(shown["slots"][4]["block"], false);

  // get writes the slot's block back out as a card file, which loads with the same tag and vote.
  ProgramRun get = Rzcfg({"rack", "get", rack_, "5", dir_.File("out.cfg")});
  ASSERT_EQ(get.exit_status, 0) << get.err;
  auto read = std::make_unique<CardConfig>();
  ASSERT_TRUE(LoadConfig(dir_.File("out.cfg"), *read));
  EXPECT_EQ(GetText(read->vib_text[2].tag), "VIB3");
  EXPECT_EQ(read->relay[1].vote, 3);

  // The tagged, connected input is the database's only point. It is reported with slot 5 and
  // channel 2, and as not assigned.
  ProgramRun points = Rzcfg({"db", "points", area_, "Plant"});
  ASSERT_EQ(points.exit_status, 0) << points.err;
  const Json list = Json::parse(points.out);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["tag"], "VIB3");
  EXPECT_EQ(list[0]["slot"], 5);
  EXPECT_EQ(list[0]["channel"], 2);
  EXPECT_EQ(list[0]["assigned"], false);

  ASSERT_EQ(Rzcfg({"rack", "clear", rack_, "5"}).exit_status, 0);
  // Clearing the only block leaves just the 53656-byte record. A get on the now empty slot exits
  // with 2.
  EXPECT_EQ(std::filesystem::file_size(rack_), 53656u);
  ProgramRun empty_slot = Rzcfg({"rack", "get", rack_, "5", dir_.File("none.cfg")});
  EXPECT_EQ(empty_slot.exit_status, 2);
  EXPECT_NE(empty_slot.err.find("This slot holds no card configuration."), std::string::npos)
      << empty_slot.err;
}

// A speed input with a source but no tag stops the points listing. The run exits with status 1,
// writes nothing to standard output and puts the message on standard error.
TEST_F(RzcfgPlantTest, PointsStoppedByAMessageExitWithOne) {
  auto card = std::make_unique<CardConfig>();
  card->speed_input[0].source = 1;
  ASSERT_TRUE(SaveConfig(cfg_, *card));
  ASSERT_EQ(Rzcfg({"rack", "put", rack_, "4", cfg_}).exit_status, 0);
  const ProgramRun run = Rzcfg({"db", "points", area_, "Plant"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("Speed channel 1 of rack R1, slot 4, has no tag name."), std::string::npos)
      << run.err;
}

TEST_F(RzcfgPlantTest, TreeInBothViews) {
  ASSERT_EQ(Rzcfg({"rack", "put", rack_, "3", cfg_}).exit_status, 0);
  ASSERT_TRUE(CreateStation(area_, "Plant", "S1", "north"));
  ASSERT_TRUE(CreateMachine(area_, "Plant", "S1", "Pump", ""));

  // The default tree runs database, rack, slot, while --plant runs database, station, machine.
  const ProgramRun racks = Rzcfg({"db", "tree", area_});
  ASSERT_EQ(racks.exit_status, 0) << racks.err;
  const Json architectural = Json::parse(racks.out);
  EXPECT_EQ(architectural[0]["text"], "Plant");
  EXPECT_EQ(architectural[0]["children"][0]["text"], "R1");
  EXPECT_EQ(architectural[0]["children"][0]["children"][0]["text"], "Slot 3");

  const ProgramRun stations = Rzcfg({"db", "tree", area_, "--plant"});
  ASSERT_EQ(stations.exit_status, 0) << stations.err;
  const Json plant = Json::parse(stations.out);
  EXPECT_EQ(plant[0]["children"][0]["text"], "S1");
  EXPECT_EQ(plant[0]["children"][0]["children"][0]["text"], "Pump");
}

TEST_F(RzcfgPlantTest, ExportImportAndUsageErrors) {
  const std::string out = dir_.File("out");
  std::filesystem::create_directories(out);
  const ProgramRun exported = Rzcfg({"db", "export", area_, "Plant", out});
  ASSERT_EQ(exported.exit_status, 0) << exported.err;
  // Export writes Plant.LDX2_DB into the target folder. A second export to the same place and an
  // export into the configuration area itself both exit with 2.
  EXPECT_TRUE(std::filesystem::exists(out + "/Plant.LDX2_DB"));
  const ProgramRun again = Rzcfg({"db", "export", area_, "Plant", out});
  EXPECT_EQ(again.exit_status, 2);
  EXPECT_NE(again.err.find("exists already"), std::string::npos) << again.err;
  const ProgramRun inside = Rzcfg({"db", "export", area_, "Plant", area_});
  EXPECT_EQ(inside.exit_status, 2);

  const std::string other = dir_.File("other");
  std::filesystem::create_directories(other);
  // Importing that file into a fresh folder makes Plant the only database there.
  const ProgramRun imported = Rzcfg({"db", "import", out + "/Plant.LDX2_DB", other});
  ASSERT_EQ(imported.exit_status, 0) << imported.err;
  EXPECT_EQ(DatabaseNames(other), std::vector<std::string>{"Plant"});

  // Each of these is a usage error with exit status 2 and empty standard output. They are no
  // subcommand, an unknown option, slot 21 past slots 0 to 20, and show without a rack path.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"db"}, {"db", "tree", area_, "--flat"}, {"rack", "clear", rack_, "21"},
        {"rack", "show"}}) {
    const ProgramRun run = Rzcfg(words);
    EXPECT_EQ(run.exit_status, 2) << words.back();
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace rz
