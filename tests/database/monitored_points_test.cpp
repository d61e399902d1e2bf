// The monitored points of a database: which channels become points, the
// messages that stop the build, and the machines that claim points.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "base/fixed_text.h"
#include "database/database_operations.h"
#include "database/database_paths.h"
#include "database/monitored_points.h"
#include "database/plant_fixture.h"
#include "database/rack_file.h"
#include "database/record_files.h"

namespace rz {
namespace {

// A card with vibration input 1 and speed input 2 in use: function 1 (on
// input 1) uses its first output, and the first dual function uses its
// output.
std::unique_ptr<CardConfig> TaggedCard() {
  // The memset zeroes every field, so only the fields set below are in use and every tag not set
  // reads as empty.
  auto card = std::make_unique<CardConfig>();
  std::memset(card.get(), 0, sizeof(CardConfig));
  card->vib_input[0].connected = 1;
  SetText(card->vib_text[0].tag, "VIB1");
  card->vib_proc[0].kind = 1;
  card->vib_proc[0].input = 0;
  card->vib_proc[0].out[0].used = 1;
  card->vib_proc[0].out[0].fsd = 500;
  SetText(card->out_tag[0], "OUT1");
  card->vib_proc[1].input = 3;  // kind 0: its outputs are no one's
  card->vib_proc[1].out[1].used = 1;
  // A dual function with a nonzero kind and a used first output; the test expects its DUAL1 output
  // on the vibration point of input 1, marked dual.
  card->dual_proc[0].kind = 3;
  card->dual_proc[0].out[0].used = 1;
  SetText(card->dual_out_tag[0], "DUAL1");
  // Speed input 2 (index 1) is in use through a nonzero source; the build gives it a speed point
  // on channel 1 tagged SPD2.
  card->speed_input[1].source = 1;
  SetText(card->speed_text[1].tag, "SPD2");
  card->speed_text[1].speed_unit = 1;
  return card;
}

// The block of a 16-channel board: channels 0 and 15 monitored, channel 1
// not monitored (type 9), channel 2 not in use.
std::vector<uint8_t> ChannelBoard() {
  // The block is kSlotBlockSize zero bytes. Byte 4 set to 1 marks the board as configured: the
  // sixteen-channel test clears it and then gets no points.
  std::vector<uint8_t> block(kSlotBlockSize, 0);
  block[4] = 1;
  auto channel = [&](int index, int32_t type, const char* name, int32_t in_use) {
    // Channel records start at byte 528 and lie 3856 bytes apart, so channel 15 starts at 528 +
    // 3856 × 15 = 58368. Each record has a 4-byte type at 0, a NUL-terminated name at 4 and a
    // 4-byte in-use flag at 56.
    const size_t base = 528 + 3856 * static_cast<size_t>(index);
    std::memcpy(&block[base], &type, 4);
    std::memcpy(&block[base + 4], name, std::strlen(name) + 1);
    std::memcpy(&block[base + 56], &in_use, 4);
  };
  channel(0, 1, "CH0", 1);
  // Type 9 gives no point even when in use, and channel 2 gives none because its in-use flag is 0.
  // Of these four channels, only 0 (type 1) and 15 (type 3) become points.
  channel(1, 9, "CH1", 1);
  channel(2, 1, "CH2", 0);
  channel(15, 3, "CH15", 1);
  return block;
}

// Each test starts with database Plant holding an empty rack R1, whose file path rack_ keeps.
class MonitoredPointsTest : public test::PlantTest {
 protected:
  void SetUp() override {
    PlantTest::SetUp();
    ASSERT_TRUE(CreateDatabase(area_, "Plant", ""));
    ASSERT_TRUE(CreateRack(area_, "Plant", "R1", ""));
    rack_ = RackPath(area_, "Plant", "R1");
  }

  // Stores the whole CardConfig as the slot's block, with the slot entry marking a ZDU-4 board.
  void PutCard(int slot, const CardConfig& card) {
    SlotEntry entry{};
    entry.board_kind = kBoardZdu4;
    ASSERT_TRUE(WriteSlotBlock(rack_, slot, &card, sizeof card, &entry));
  }

  // Writes a machine of station `station` whose record names `rack` and whose file lists the given
  // point entries; WriteMachine's empty string means success.
  void PutMachine(const std::string& station, const std::string& name, const std::string& rack,
                  std::vector<MachinePointEntry> points) {
    Machine machine;
    machine.record = NewMachineRecord();
    SetText(machine.record.name, name);
    SetText(machine.record.rack_name, rack);
    machine.points = std::move(points);
    ASSERT_EQ(WriteMachine(MachinePath(area_, "Plant", station, name), machine), "");
  }

  std::string rack_;
};

// The vibration point of input 1 carries OUT1 (full scale 500, four alarms) and the dual DUAL1.
// Function 2's used output is not attached to any point. With no machines, no point is assigned.
TEST_F(MonitoredPointsTest, CardChannelsBecomePointsWithTheirOutputs) {
  PutCard(3, *TaggedCard());
  std::vector<MonitoredPoint> points;
  ASSERT_TRUE(BuildMonitoredPoints(area_, "Plant", points));
  ASSERT_EQ(points.size(), 2u);

  const MonitoredPoint& vib = points[0];
  EXPECT_EQ(vib.kind, kPointVibration);
  EXPECT_EQ(vib.rack, "R1");
  EXPECT_EQ(vib.slot, 3);
  EXPECT_EQ(vib.channel, 0);
  EXPECT_EQ(vib.tag, "VIB1");
  EXPECT_FALSE(vib.assigned);
  ASSERT_EQ(vib.outputs.size(), 2u);
  EXPECT_EQ(vib.outputs[0].tag, "OUT1");
  EXPECT_EQ(vib.outputs[0].fsd, 500);
  EXPECT_EQ(vib.outputs[0].alarms.size(), 4u);
  EXPECT_EQ(vib.outputs[1].tag, "DUAL1");
  EXPECT_TRUE(vib.outputs[1].dual);

  const MonitoredPoint& speed = points[1];
  EXPECT_EQ(speed.kind, kPointSpeed);
  EXPECT_EQ(speed.channel, 1);
  EXPECT_EQ(speed.tag, "SPD2");
  EXPECT_EQ(speed.speed_unit, 1);
  EXPECT_EQ(speed.speed_alarms.size(), 2u);
  EXPECT_TRUE(Errors().empty());
}

// Each case removes one tag or adds one untagged output, and the build stops with exactly one
// message naming the item, rack R1 and slot 3.
TEST_F(MonitoredPointsTest, MissingTagsStopTheBuildWithTheirMessage) {
  struct Case {
    const char* what;
    std::function<void(CardConfig&)> change;
    const char* message;
  };
  const Case cases[] = {
      {"vibration tag", [](CardConfig& c) { SetText(c.vib_text[0].tag, ""); }, "M201 1 R1 3"},
      {"speed tag", [](CardConfig& c) { SetText(c.speed_text[1].tag, ""); }, "M202 2 R1 3"},
      {"second output of function 1, checked before the inputs",
       [](CardConfig& c) {
         // This case also empties the input tag, yet only M203 is reported: the output check runs
         // first and stops the build.
         c.vib_proc[0].out[1].used = 1;
         SetText(c.vib_text[0].tag, "");
       },
       "M203 1 2 R1 3"},
      {"first dual function", [](CardConfig& c) { SetText(c.dual_out_tag[0], ""); }, "M204 1 2 R1 3"},
      {"second dual function",
       [](CardConfig& c) {
         c.dual_proc[1].kind = 2;
         c.dual_proc[1].out[0].used = 1;
       },
       "M204 3 4 R1 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui_.Clear();
    // Removing the rack file and creating R1 again gives each case an empty rack, so an earlier
    // case's card cannot remain in slot 3.
    std::filesystem::remove(rack_);
    ASSERT_TRUE(CreateRack(area_, "Plant", "R1", ""));
    auto card = TaggedCard();
    c.change(*card);
    PutCard(3, *card);
    std::vector<MonitoredPoint> points;
    EXPECT_FALSE(BuildMonitoredPoints(area_, "Plant", points));
    EXPECT_EQ(Errors(), std::vector<std::string>{c.message});
  }
}

// Database Nope has no folder, and the message names the folder as "Nope.db".
TEST_F(MonitoredPointsTest, MissingDatabaseFolderIsReported) {
  std::vector<MonitoredPoint> points;
  EXPECT_FALSE(BuildMonitoredPoints(area_, "Nope", points));
  EXPECT_EQ(Errors(), std::vector<std::string>{"M205 Nope.db"});
}

// Channels 0 and 15 become kPointChannel16 points in channel order. After byte 4 is cleared and
// the block rewritten, the same vector comes back empty, so the build replaces the list's earlier
// contents rather than appending.
TEST_F(MonitoredPointsTest, SixteenChannelBoardGivesItsMonitoredChannels) {
  SlotEntry entry{};
  entry.board_kind = kBoardChannels16;
  const std::vector<uint8_t> block = ChannelBoard();
  ASSERT_TRUE(WriteSlotBlock(rack_, 5, block.data(), block.size(), &entry));
  std::vector<MonitoredPoint> points;
  ASSERT_TRUE(BuildMonitoredPoints(area_, "Plant", points));
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].kind, kPointChannel16);
  EXPECT_EQ(points[0].channel, 0);
  EXPECT_EQ(points[0].tag, "CH0");
  EXPECT_EQ(points[1].channel, 15);
  EXPECT_EQ(points[1].tag, "CH15");

  std::vector<uint8_t> unconfigured = block;
  unconfigured[4] = 0;
  ASSERT_TRUE(WriteSlotBlock(rack_, 5, unconfigured.data(), unconfigured.size()));
  ASSERT_TRUE(BuildMonitoredPoints(area_, "Plant", points));
  EXPECT_TRUE(points.empty());
}

// Entries are kind, slot, channel: M1 claims {0, 3, 0}, the vibration point VIB1, and {4, 5, 15},
// CH15. M2 has no rack and M3 names "r1", which differs from R1 only in case, so neither claims
// the slot-3 speed point.
TEST_F(MonitoredPointsTest, MachinesClaimThePointsOfTheirRackByExactName) {
  PutCard(3, *TaggedCard());
  SlotEntry entry{};
  entry.board_kind = kBoardChannels16;
  const std::vector<uint8_t> block = ChannelBoard();
  ASSERT_TRUE(WriteSlotBlock(rack_, 5, block.data(), block.size(), &entry));
  ASSERT_TRUE(CreateStation(area_, "Plant", "S1", ""));
  PutMachine("S1", "M1", "R1", {{0, 3, 0}, {4, 5, 15}});
  PutMachine("S1", "M2", "", {{1, 3, 1}});    // no rack: claims nothing
  PutMachine("S1", "M3", "r1", {{1, 3, 1}});  // rack names compare exactly here

  std::vector<MonitoredPoint> points;
  ASSERT_TRUE(BuildMonitoredPoints(area_, "Plant", points));
  // The four points are VIB1 and SPD2 from slot 3 and CH0 and CH15 from slot 5.
  ASSERT_EQ(points.size(), 4u);
  for (const MonitoredPoint& point : points) {
    SCOPED_TRACE(point.tag);
    const bool claimed = point.tag == "VIB1" || point.tag == "CH15";
    EXPECT_EQ(point.assigned, claimed);
    EXPECT_EQ(point.machine, claimed ? "M1" : "");
    EXPECT_EQ(point.station, claimed ? "S1" : "");
  }
}

// A three-byte station record cannot be read, and the build fails with M188 instead of skipping
// the station.
TEST_F(MonitoredPointsTest, UnreadableStationRecordStopsTheBuild) {
  PutCard(3, *TaggedCard());
  ASSERT_TRUE(CreateStation(area_, "Plant", "S1", ""));
  test::WriteBytes(StationRecordPath(area_, "Plant", "S1"), {1, 2, 3});
  std::vector<MonitoredPoint> points;
  EXPECT_FALSE(BuildMonitoredPoints(area_, "Plant", points));
  EXPECT_EQ(Errors(), std::vector<std::string>{"M188"});
}

}  // namespace
}  // namespace rz
