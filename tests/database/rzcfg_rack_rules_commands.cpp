// rzcfg's rack check and rack jumpers commands run as the built program on a
// rack file made here.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cardcfg/cfg_file.h"
#include "database/bus_assignment.h"
#include "database/database_operations.h"
#include "database/database_paths.h"
#include "database/plant_fixture.h"
#include "database/rack_file.h"
#include "database/rack_settings2.h"
#include "tools/run_program.h"

namespace rz {
namespace {

using test::ProgramRun;

ProgramRun Rzcfg(const std::vector<std::string>& arguments) {
  return test::RunProgram(RZCFG_PROGRAM, arguments);
}

class RzcfgRackRulesTest : public test::PlantTest {
 protected:
  void SetUp() override {
    PlantTest::SetUp();
    ASSERT_TRUE(CreateDatabase(area_, "Plant", "main"));
    ASSERT_TRUE(CreateRack(area_, "Plant", "R1", "hall"));
    rack_ = RackPath(area_, "Plant", "R1");
  }
  // Puts a card whose speed inputs drive the tacho lines `line1`, `line2`.
  void PutCard(int slot, int line1, int line2) {
    auto card = std::make_unique<CardConfig>();
    card->speed_input[0].tacho_out = line1;
    card->speed_input[1].tacho_out = line2;
    const std::string cfg = dir_.File("card" + std::to_string(slot) + ".cfg");
    ASSERT_TRUE(SaveConfig(cfg, *card));
    const ProgramRun put = Rzcfg({"rack", "put", rack_, std::to_string(slot), cfg});
    ASSERT_EQ(put.exit_status, 0) << put.err;
  }
  std::string rack_;
};

TEST_F(RzcfgRackRulesTest, CheckRefusesATachoLineDrivenTwice) {
  PutCard(4, 3, 0);
  PutCard(9, 1, 0);
  const ProgramRun clean = Rzcfg({"rack", "check", rack_});
  EXPECT_EQ(clean.exit_status, 0) << clean.err;
  EXPECT_EQ(clean.out, "");

  PutCard(9, 0, 3);
  const ProgramRun twice = Rzcfg({"rack", "check", rack_});
  EXPECT_EQ(twice.exit_status, 1);
  EXPECT_EQ(twice.out, "");
  // Message windows on standard error wrap their texts.
  std::string err = twice.err;
  // Newlines become spaces, so the expected sentences match wherever the window broke them.
  std::replace(err.begin(), err.end(), '\n', ' ');
  EXPECT_NE(err.find(
                "Tacho line 3 is driven twice: by slot 4, speed input 1, and by slot 9, speed input 2."),
            std::string::npos)
      << twice.err;
  EXPECT_NE(err.find("The rack check failed; no configuration was sent."), std::string::npos)
      << twice.err;
}

TEST_F(RzcfgRackRulesTest, JumperListsOfTheStoredAssignment) {
  PutCard(6, 0, 0);
  auto record = std::make_unique<RackRecord>();
  ASSERT_TRUE(ReadRackRecord(rack_, *record));
  auto settings = std::make_unique<RackSettings2>();
  GetRackSettings2(*record, *settings);
  // Marks slot 16 in the relay slot table. The mask given to AssignDiscrete below is the bit of
  // this same entry.
  settings->relay_slot[SlotRelayEntry(16)] = 1;
  ASSERT_EQ(AssignRawSignal(*settings, 6, 2, 5), AssignResult::kDone);
  ASSERT_EQ(AssignDiscrete(*settings, 4, 6, 7, 1u << SlotRelayEntry(16)), AssignResult::kDone);
  // The settings go back into the record, and the record is written to the rack file. The rzcfg
  // runs below read only what is stored there.
  PutRackSettings2(*record, *settings);
  ASSERT_TRUE(WriteRackRecord(rack_, *record));

  const ProgramRun juc = Rzcfg({"rack", "jumpers", rack_, "6", "--juc"});
  ASSERT_EQ(juc.exit_status, 0) << juc.err;
  EXPECT_EQ(juc.out,
            "Jumper   Type         Line   Information\n"
            "----------------------------------------\n"
            "J309     Discrete     4      Signal 7\n"
            "J310     Raw Signal   37     Channel 2 (High)\n"
            "J311     Raw Signal   5      Channel 2 (Low)\n");

  // Slot 16 was marked above, so it has an --hbq list. The trailing " \n" line belongs to the
  // expected output.
  const ProgramRun hbq = Rzcfg({"rack", "jumpers", rack_, "16", "--hbq"});
  ASSERT_EQ(hbq.exit_status, 0) << hbq.err;
  EXPECT_EQ(hbq.out,
            "Jumper   Relay   Type       Information\n"
            "---------------------------------------\n"
            "J81      1       OCbus      HBQ/OC#1: slot 6, Signal 7\n"
            " \n");

  const ProgramRun check = Rzcfg({"rack", "check", rack_});
  EXPECT_EQ(check.exit_status, 0) << check.err;

  // Each misuse exits with status 2 and prints nothing on standard output: slot 15 is not marked
  // in relay_slot, slot 2 holds no card, --kvt is refused for slot 6, and "rack check" is given
  // without a rack path.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"rack", "jumpers", rack_, "15", "--hbq"},  // not marked
        {"rack", "jumpers", rack_, "2", "--juc"},                          // no card slot
        {"rack", "jumpers", rack_, "6", "--kvt"},
        {"rack", "check"}}) {
    const ProgramRun run = Rzcfg(words);
    EXPECT_EQ(run.exit_status, 2) << words.back();
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace rz
