// The demo plant: every card passes the download check, every monitored
// point is claimed by a machine, and an area with a database is left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "comms/check_config.h"
#include "database/database_paths.h"
#include "database/database_tree.h"
#include "database/monitored_points.h"
#include "database/rack_file.h"
#include "mkdemo/demo_plant.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

// Members are built in declaration order: ui_ records every window from the start, and dir_ must
// exist before area_ names a folder inside it.
class DemoPlantTest : public ::testing::Test {
 protected:
  test::RecordingUi ui_;
  test::TempDir dir_;
  std::string area_ = dir_.File("configuration");
  // The area folder starts empty for each test; CreateDemoPlant fills it.
  void SetUp() override { std::filesystem::create_directory(area_); }
};

// BuildMonitoredPoints reports problems through the UI, so the first recorded window explains a
// failure; the expected counts add up to 24 points on four machines.
TEST_F(DemoPlantTest, EveryPointIsClaimedByItsMachine) {
  ASSERT_EQ(CreateDemoPlant(area_), "");
  std::vector<MonitoredPoint> points;
  ASSERT_TRUE(BuildMonitoredPoints(area_, kDemoDatabase, points))
      << (ui_.Windows().empty() ? "" : ui_.Windows().front().text);
  EXPECT_TRUE(ui_.Windows().empty());
  std::map<std::string, int> per_machine;
  for (const MonitoredPoint& point : points) {
    EXPECT_TRUE(point.assigned) << point.rack << " slot " << point.slot << " " << point.tag;
    EXPECT_FALSE(point.tag.empty());
    // Points are counted per "station/machine" key, so a point claimed by a missing or wrong
    // machine changes the map.
    ++per_machine[point.station + "/" + point.machine];
  }
  const std::map<std::string, int> expected{{"Unit1/Turbine1", 10}, {"Unit1/FeedPump1", 5},
                                            {"Unit2/Turbine2", 5}, {"Unit2/FeedPump2", 4}};
  EXPECT_EQ(per_machine, expected);
  EXPECT_TRUE(PlantViewAllowed(area_, kDemoDatabase));
}

// Every occupied slot of every rack is read back and must pass CheckConfig with result 0 and
// nothing modified; five cards are expected across all racks.
TEST_F(DemoPlantTest, EveryCardPassesTheDownloadCheck) {
  ASSERT_EQ(CreateDemoPlant(area_), "");
  int cards = 0;
  for (const std::string& rack : RackNames(area_, kDemoDatabase)) {
    const std::string path = RackPath(area_, kDemoDatabase, rack);
    auto record = std::make_unique<RackRecord>();
    ASSERT_TRUE(ReadRackRecord(path, *record));
    for (int slot = 0; slot < kSlotCount; ++slot) {
      // Slots without a block hold no card and are not counted.
      if (!HasBlock(*record, slot)) continue;
      auto card = std::make_unique<CardConfig>();
      ASSERT_TRUE(ReadSlotBlock(path, slot, card.get(), sizeof *card));
      EXPECT_EQ(card->slot_number, slot);
      bool modified = false;
      EXPECT_EQ(CheckConfig(*card, &modified), 0) << rack << " slot " << slot;
      EXPECT_FALSE(modified);
      ++cards;
    }
  }
  EXPECT_EQ(cards, 5);
  EXPECT_TRUE(ui_.Windows().empty());
}

// After one rack file is deleted, a second CreateDemoPlant still reports success yet does not
// write the rack again, so an area that already has the database is not rebuilt.
TEST_F(DemoPlantTest, AnAreaWithADatabaseIsLeftAlone) {
  ASSERT_EQ(CreateDemoPlant(area_), "");
  const std::string rack = RackPath(area_, kDemoDatabase, "Rack1");
  std::filesystem::remove(rack);
  ASSERT_EQ(CreateDemoPlant(area_), "");
  EXPECT_FALSE(std::filesystem::exists(rack));
}

}  // namespace
}  // namespace rz
