// The station and machine notebooks' rules: station renames, the settings'
// ranges, a machine's claims on the points of its rack, and machine renames
// that take the storage files along.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/fixed_text.h"
#include "database/database_operations.h"
#include "database/database_paths.h"
#include "database/plant_fixture.h"
#include "database/plant_item_rules.h"
#include "database/record_files.h"

namespace rz {
namespace {

namespace fs = std::filesystem;

// Adds the texts this code shows, reopens the table, and creates Plant with stations North and
// South holding Pump and Fan.
class PlantItemRulesTest : public test::PlantTest {
 protected:
  void SetUp() override {
    test::PlantTest::SetUp();
    // The texts this file's code adds, numbered like the fixture's.
    for (const auto& [number, text] : std::vector<std::pair<int, std::string>>{
             {1150, "M1150 %s %s"}, {1151, "M1151 %s %d %d"}, {1153, "B"}, {1154, "C"},
             {1155, "D"}, {1160, "M1160 %s %s %s"}}) {
      // Entries are indexed by number − 1, so text 1160 lands at index 1159 and the vector grows
      // as needed; texts 1153 to 1155 are the letters that name a setting in M1151.
      if (entries_.size() < static_cast<size_t>(number)) entries_.resize(number);
      entries_[number - 1] = {number, text};
    }
    // The fixture opened the table with its own texts: open it again with these.
    MessageTables::Instance().Clear();
    MessageTables::Instance().Open(kCpucMessages, &entries_);
    ASSERT_TRUE(CreateDatabase(area_, "Plant", ""));
    ASSERT_TRUE(CreateStation(area_, "Plant", "North", "first hall"));
    ASSERT_TRUE(CreateStation(area_, "Plant", "South", ""));
    ASSERT_TRUE(CreateMachine(area_, "Plant", "North", "Pump", "feed pump"));
    ASSERT_TRUE(CreateMachine(area_, "Plant", "South", "Fan", ""));
  }

  // Reads Pump from disk on each call, so a new rules object sees whatever an earlier Save wrote.
  MachineRules Pump() {
    auto machine = ReadMachine(MachinePath(area_, "Plant", "North", "Pump"));
    EXPECT_TRUE(machine);
    return MachineRules(area_, "Plant", "North", *machine);
  }

  // A channel point marked assigned exactly when a machine name is given.
  static MonitoredPoint Point(const std::string& rack, int slot, const std::string& tag,
                              const std::string& machine = {}, const std::string& station = {}) {
    MonitoredPoint point;
    point.kind = kPointChannel16;
    point.rack = rack;
    point.slot = slot;
    point.tag = tag;
    point.assigned = !machine.empty();
    point.machine = machine;
    point.station = station;
    return point;
  }
};

// The cases run in order on one station, and current follows each accepted name. A refused rename
// leaves the station list unchanged. "NORTH" is accepted since a change of case alone is a rename,
// and "East" then renames it again.
TEST_F(PlantItemRulesTest, StationRenameFollowsTheNameRules) {
  struct Case {
    const char* name;
    bool saved;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"", false, {"M46"}},
      {"south", false, {"M48"}},
      {"a/b", false, {"M1120 a/b"}},
      {"NORTH", true, {}},  // a change of case alone is a rename
      {"East", true, {}},
  };
  std::string current = "North";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.Clear();
    EXPECT_EQ(SaveStation(area_, "Plant", current, c.name, "renamed hall"), c.saved);
    EXPECT_EQ(Errors(), c.errors);
    if (c.saved) current = c.name;
    EXPECT_EQ(StationNames(area_, "Plant"), (std::vector<std::string>{current, "South"}));
  }
  // The machines moved with their folder, and the record carries the new
  // name and description.
  EXPECT_TRUE(fs::exists(MachinePath(area_, "Plant", "East", "Pump")));
  auto record = ReadStationRecord(StationRecordPath(area_, "Plant", "East"));
  ASSERT_TRUE(record);
  EXPECT_EQ(GetText(record->name), "East");
  EXPECT_EQ(GetText(record->description), "renamed hall");
}

// Each case reads Pump again. The first, at both bounds, saves 86400. Each later case has one
// value outside 1 to 86400 and is refused with M1151, naming the setting (B, C or D) and both
// bounds.
TEST_F(PlantItemRulesTest, PeriodsMustLieBetweenOneSecondAndOneDay) {
  struct Case {
    int normal, alarm, averaging;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {1, 1, 86400, {}},
      {0, 1, 3600, {"M1151 B 1 86400"}},
      {60, -5, 3600, {"M1151 C 1 86400"}},
      {60, 1, 86401, {"M1151 D 1 86400"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.averaging);
    ui_.Clear();
    MachineRules rules = Pump();
    rules.SetNormalInterval(c.normal);
    rules.SetAlarmInterval(c.alarm);
    rules.SetAveragingPeriod(c.averaging);
    EXPECT_EQ(rules.Save(), c.errors.empty());
    EXPECT_EQ(Errors(), c.errors);
    const auto saved = ReadMachine(MachinePath(area_, "Plant", "North", "Pump"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->record.setting_d, c.errors.empty() ? c.averaging : 86400)
        << "a refused save leaves the file as the first case wrote it";
  }
}

// PointsOfRack lists nothing until a rack is chosen, then the chosen rack's points, with
// other_machine naming any claim by a different machine. SetClaim claims free points and the
// machine's own, refuses another's with M1160, and refuses a slot with no point without a message.
TEST_F(PlantItemRulesTest, AMachineClaimsOnlyFreePointsOfItsRack) {
  const std::vector<MonitoredPoint> points = {
      Point("R1", 3, "FREE"), Point("R1", 4, "TAKEN", "Fan", "South"),
      Point("R1", 5, "MINE", "Pump", "North"), Point("R2", 3, "OTHER")};
  MachineRules rules = Pump();
  EXPECT_TRUE(rules.PointsOfRack(points).empty()) << "no rack chosen";
  rules.ChooseRack("R1");
  const auto listed = rules.PointsOfRack(points);
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[1].other_machine, "Fan");
  EXPECT_EQ(listed[2].other_machine, "") << "its own claim is not another's";

  struct Case {
    int slot;
    bool claimed;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {3, true, {}},
      {4, false, {"M1160 TAKEN Fan South"}},
      {5, true, {}},
      {9, false, {}},  // no such point on the rack
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    ui_.Clear();
    const MachinePointEntry entry{kPointChannel16, c.slot, 0};
    EXPECT_EQ(rules.SetClaim(entry, true, points), c.claimed);
    EXPECT_EQ(rules.Claims(entry), c.claimed);
    EXPECT_EQ(Errors(), c.errors);
  }
  // Releasing slot 3 leaves only the claim on slot 5.
  EXPECT_TRUE(rules.SetClaim({kPointChannel16, 3, 0}, false, points));
  EXPECT_FALSE(rules.Claims({kPointChannel16, 3, 0}));
  EXPECT_EQ(rules.Edited().points.size(), 1u);

  // Another rack: the claims on the first one go with it.
  rules.ChooseRack("R2");
  // R2's single point is OTHER.
  EXPECT_TRUE(rules.Edited().points.empty());
  EXPECT_EQ(rules.PointsOfRack(points).size(), 1u);
}

// Changed compares the edits with what was last saved. It is false after Save, and a claim
// followed by its release returns the edits to that state.
TEST_F(PlantItemRulesTest, SaveWritesTheClaimsAndTellsWhetherAnythingChanged) {
  const std::vector<MonitoredPoint> points = {Point("R1", 3, "A"), Point("R1", 7, "B")};
  MachineRules rules = Pump();
  EXPECT_FALSE(rules.Changed());
  rules.ChooseRack("R1");
  ASSERT_TRUE(rules.SetClaim({kPointChannel16, 7, 0}, true, points));
  rules.SetStorage(false);
  EXPECT_TRUE(rules.Changed());
  ASSERT_TRUE(rules.Save());
  EXPECT_FALSE(rules.Changed());

  auto saved = ReadMachine(MachinePath(area_, "Plant", "North", "Pump"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(GetText(saved->record.rack_name), "R1");
  // SetStorage(false) is written as setting_a 0, while setting_b keeps its default 60.
  EXPECT_EQ(saved->record.setting_a, 0);
  EXPECT_EQ(saved->record.setting_b, 60);
  ASSERT_EQ(saved->points.size(), 1u);
  EXPECT_EQ(saved->points[0].slot, 7);
  EXPECT_EQ(saved->points[0].kind, kPointChannel16);

  // Claiming and releasing again is no change.
  rules.SetClaim({kPointChannel16, 3, 0}, true, points);
  rules.SetClaim({kPointChannel16, 3, 0}, false, points);
  EXPECT_FALSE(rules.Changed());
}

// Renaming to "FAN" is refused with M48 because Fan exists in South, and Pump.ma stays. Renaming
// to "Pump 2" moves the .dat and .avg files with their bytes unchanged and removes the old names.
TEST_F(PlantItemRulesTest, RenameMovesTheMachineFileAndItsStorageFiles) {
  const std::string folder = StationFolder(area_, "Plant", "North");
  test::WriteBytes(folder + "/Pump.dat", {1, 2, 3});
  test::WriteBytes(folder + "/Pump.avg", {4});

  MachineRules taken = Pump();
  taken.SetName("FAN");
  EXPECT_FALSE(taken.Save()) << "machine names are unique across the stations";
  EXPECT_EQ(Errors(), std::vector<std::string>{"M48"});
  EXPECT_TRUE(fs::exists(folder + "/Pump.ma"));

  MachineRules rules = Pump();
  rules.SetName("Pump 2");
  rules.SetDescription("second feed pump");
  ASSERT_TRUE(rules.Save());
  EXPECT_EQ(MachineNames(area_, "Plant", "North"), std::vector<std::string>{"Pump 2"});
  EXPECT_EQ(test::FileBytes(folder + "/Pump 2.dat"), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(test::FileBytes(folder + "/Pump 2.avg"), std::vector<uint8_t>{4});
  EXPECT_FALSE(fs::exists(folder + "/Pump.dat"));
  auto saved = ReadMachine(MachinePath(area_, "Plant", "North", "Pump 2"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(GetText(saved->record.description), "second feed pump");
}

}  // namespace
}  // namespace rz
