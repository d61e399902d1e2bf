// Plant databases for window tests.
#include "support/plant_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "base/fixed_text.h"
#include "database/database_operations.h"
#include "database/database_paths.h"
#include "database/rack_file.h"
#include "database/record_files.h"

namespace rz::test {

// ASSERT_TRUE here returns only from this helper, so a failed creation does not stop the calling
// test by itself.
void PlantBuilder::Database(const std::string& name, const std::string& description) const {
  ASSERT_TRUE(CreateDatabase(area_, name, description)) << name;
}

// EXPECT_TRUE because gtest's fatal assertions cannot be used in a function that returns a value;
// the rack path is returned even when creation failed.
std::string PlantBuilder::Rack(const std::string& database, const std::string& rack) const {
  EXPECT_TRUE(CreateRack(area_, database, rack, rack + " cabinet")) << rack;
  return RackPath(area_, database, rack);
}

// make_unique value-initialises the CardConfig, so every field is zero but the slot number; the
// whole struct becomes the slot's block, and the slot entry carries the board kind.
void PlantBuilder::Card(const std::string& rack_path, int slot) const {
  auto config = std::make_unique<CardConfig>();
  config->slot_number = slot;
  SlotEntry entry{};
  entry.board_kind = kBoardZdu4;
  ASSERT_TRUE(WriteSlotBlock(rack_path, slot, config.get(), sizeof(CardConfig), &entry)) << slot;
}

// The channel name is copied without its terminator and relies on the zeroed block for one, which
// leaves room for up to 51 name bytes before the in-use flag at +56.
void PlantBuilder::ChannelBoard(const std::string& rack_path, int slot,
                                const std::string& channel) const {
  // Byte 4 marks the board configured; channel 0's record starts at 528
  // with its type code, its name at +4 and its in-use flag at +56.
  std::vector<uint8_t> block(kSlotBlockSize, 0);
  block[4] = 1;
  std::memcpy(block.data() + 528 + 4, channel.c_str(), channel.size());
  block[528 + 56] = 1;
  SlotEntry entry{};
  // The slot entry names the board kind; the block itself carries only the configured mark and the
  // one channel.
  entry.board_kind = kBoardChannels16;
  ASSERT_TRUE(WriteSlotBlock(rack_path, slot, block.data(), block.size(), &entry)) << slot;
}

void PlantBuilder::Station(const std::string& database, const std::string& station) const {
  ASSERT_TRUE(CreateStation(area_, database, station, station + " hall")) << station;
}

// A monitored machine keeps the record CreateMachine wrote; an unmonitored one is read back, given
// setting_a 0 and written again, where WriteMachine's empty string means success.
void PlantBuilder::Machine(const std::string& database, const std::string& station,
                           const std::string& machine, bool monitored) const {
  ASSERT_TRUE(CreateMachine(area_, database, station, machine, machine + " train")) << machine;
  if (monitored) return;
  const std::string path = MachinePath(area_, database, station, machine);
  auto read = ReadMachine(path);
  ASSERT_TRUE(read);
  read->record.setting_a = 0;
  ASSERT_EQ(WriteMachine(path, *read), "");
}

}  // namespace rz::test
