// Rack files: where slot blocks lie, how inserting, rewriting and clearing a
// slot changes the file, and the messages of reads that fail.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "base/fixed_text.h"
#include "database/plant_fixture.h"
#include "database/rack_file.h"

namespace rz {
namespace {

using test::Block;
using test::BlockAt;
using test::FileBytes;
using test::WriteRackFile;

class RackFileTest : public test::PlantTest {
 protected:
  // This always writes R1.rck in the test directory, so a second call overwrites the first file.
  // Each key is a flagged slot and its value is that block's fill byte.
  std::string Rack(const std::map<int, uint8_t>& fills) {
    return WriteRackFile(dir_.File("R1.rck"), "R1", fills);
  }
};

// Blocks lie in slot order. The new block for slot 5 goes between those of slots 3 and 7, and slot
// 7's block moves from position 1 to 2, giving three blocks after the record.
TEST_F(RackFileTest, InsertingSlotFiveMovesTheBlockOfSlotSevenOneBlockOn) {
  const std::string path = Rack({{3, 0x33}, {7, 0x77}});
  const std::vector<uint8_t> data(100, 0x55);
  ASSERT_TRUE(WriteSlotBlock(path, 5, data.data(), data.size()));

  const std::vector<uint8_t> file = FileBytes(path);
  ASSERT_EQ(file.size(), 53656u + 3 * 65536u);
  EXPECT_EQ(BlockAt(file, 0), Block(0x33));
  std::vector<uint8_t> expected_five = Block(0);
  std::fill(expected_five.begin(), expected_five.begin() + 100, 0x55);
  EXPECT_EQ(BlockAt(file, 1), expected_five) << "the data, then zero bytes to the block size";
  EXPECT_EQ(BlockAt(file, 2), Block(0x77));
  // Slot entries are 72 bytes each from 284 and start with the block flag.
  EXPECT_EQ(file[284 + 5 * 72], 1) << "block flag of slot 5";

  std::vector<uint8_t> seven(kSlotBlockSize);
  // Reading slot 7 after the move shows that its block is found through the new flags, not its old
  // offset.
  ASSERT_TRUE(ReadSlotBlock(path, 7, seven.data(), seven.size()));
  EXPECT_EQ(seven, Block(0x77));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(RackFileTest, RewritingAFlaggedSlotChangesOnlyItsBlock) {
  const std::string path = Rack({{3, 0x33}, {7, 0x77}});
  std::vector<uint8_t> before = FileBytes(path);
  const std::vector<uint8_t> data(kSlotBlockSize, 0xA3);
  ASSERT_TRUE(WriteSlotBlock(path, 3, data.data(), data.size()));

  const std::vector<uint8_t> after = FileBytes(path);
  ASSERT_EQ(after.size(), before.size());
  // Only the 65536 bytes of slot 3's block, the first block after the record, change.
  std::copy(data.begin(), data.end(), before.begin() + 53656);
  EXPECT_EQ(after, before);
}

// The offset is 53656 + 65536 times the number of flagged slots below. Slot 5 has 0 and 4 below
// it, giving 53656 + 131072. Slot 4 counts only slot 0. An unflagged slot still gets the offset
// its block would take.
TEST_F(RackFileTest, BlockOffsetsCountTheFlaggedSlotsBelow) {
  RackRecord record{};
  for (int slot : {0, 4, 20}) record.slots[slot].block_flag = 1;
  struct Case {
    int slot;
    size_t offset;
  };
  for (const Case& c : {Case{0, 53656}, Case{1, 53656 + 65536}, Case{4, 53656 + 65536},
                        Case{5, 53656 + 2 * 65536}, Case{20, 53656 + 2 * 65536}}) {
    EXPECT_EQ(SlotBlockOffset(record, c.slot), c.offset) << "slot " << c.slot;
  }
}

TEST_F(RackFileTest, WholeRackReadsEachBlockIntoItsSlotAndLeavesTheOthers) {
  const std::string path = Rack({{2, 0x22}, {9, 0x99}});
  RackRecord record;
  SlotBlocks blocks;
  // Slot 5 is not flagged, so its entry keeps these three bytes.
  blocks[5] = {1, 2, 3};
  ASSERT_TRUE(ReadWholeRack(path, record, blocks));
  EXPECT_EQ(GetText(record.name), "R1");
  EXPECT_EQ(blocks[2], Block(0x22));
  EXPECT_EQ(blocks[9], Block(0x99));
  EXPECT_EQ(blocks[5], (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(RackFileTest, WholeRackStopsAtTheFirstBlockTheFileLacks) {
  const std::string path = Rack({{2, 0x22}, {9, 0x99}});
  // Slot 2's block fits whole, but slot 9's has only 10 bytes. The read stops with M206 naming the
  // rack and slot, and slot 2's block stays read.
  std::filesystem::resize_file(path, 53656 + 65536 + 10);
  RackRecord record;
  SlotBlocks blocks;
  EXPECT_FALSE(ReadWholeRack(path, record, blocks));
  EXPECT_EQ(Errors(), std::vector<std::string>{"M206 R1 9"});
  EXPECT_EQ(blocks[2], Block(0x22));
}

TEST_F(RackFileTest, ReadsThatFailShowTheirMessage) {
  const std::string path = Rack({{3, 0x33}});
  const std::string short_path = dir_.File("short.rck");
  test::WriteBytes(short_path, std::vector<uint8_t>(100, 0));
  // This writes R1.rck again, so truncated and path name the same file. It is cut only after the
  // loop that reads path.
  const std::string truncated = Rack({{3, 0x33}});
  struct Case {
    std::string path;
    int slot;
    size_t length;
    std::string message;
  };
  std::vector<uint8_t> buffer(kSlotBlockSize);
  // Slot 4 is unflagged and gives M97. A 100-byte file, too short for the record, and a missing
  // file both give M96.
  for (const Case& c : {Case{path, 4, 10, "M97"}, Case{short_path, 3, 10, "M96"},
                        Case{dir_.File("missing.rck"), 3, 10, "M96"}}) {
    // Clearing the recorded messages makes Errors() hold only this case's.
    ui_.Clear();
    EXPECT_FALSE(ReadSlotBlock(c.path, c.slot, buffer.data(), c.length)) << c.message;
    EXPECT_EQ(Errors(), std::vector<std::string>{c.message});
  }
  // This leaves 100 bytes of slot 3's block. Asking for 1000 bytes gives M99 with more text after
  // its newline.
  std::filesystem::resize_file(truncated, 53656 + 100);
  ui_.Clear();
  EXPECT_FALSE(ReadSlotBlock(truncated, 3, buffer.data(), 1000));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].substr(0, 4), "M99\n");

  RackRecord record;
  SlotBlocks blocks;
  ui_.Clear();
  // The whole-rack read of the same short file reports M174, where the slot read gave M96.
  EXPECT_FALSE(ReadWholeRack(short_path, record, blocks));
  EXPECT_EQ(Errors(), std::vector<std::string>{"M174"});
}

TEST_F(RackFileTest, ClearingSlotSevenKeepsTheOtherBlocksInOrder) {
  const std::string path = Rack({{3, 0x33}, {7, 0x77}, {9, 0x99}});
  ASSERT_TRUE(ClearSlot(path, 7));
  const std::vector<uint8_t> file = FileBytes(path);
  ASSERT_EQ(file.size(), 53656u + 2 * 65536u);
  EXPECT_EQ(BlockAt(file, 0), Block(0x33));
  EXPECT_EQ(BlockAt(file, 1), Block(0x99));
  RackRecord record;
  ASSERT_TRUE(ReadRackRecord(path, record));
  // Clearing sets the flag to 0 and board_kind to -1, and slot 9's block moves down to position 1.
  EXPECT_EQ(record.slots[7].block_flag, 0);
  EXPECT_EQ(record.slots[7].board_kind, -1);
  EXPECT_TRUE(ClearSlot(path, 7)) << "a slot without a block needs nothing";
  EXPECT_EQ(FileBytes(path), file);
}

TEST_F(RackFileTest, UpdatesOfAFileThatCannotBeOpenedAreRefused) {
  const RackRecord record{};
  struct Case {
    std::string path;
    std::string message;
  };
  // An empty path gives M93, while a missing file and a directory give M94. Only the message
  // prefix is compared.
  for (const Case& c : {Case{"", "M93"}, Case{dir_.File("missing.rck"), "M94"},
                        Case{dir_.Path(), "M94"}}) {
    ui_.Clear();
    EXPECT_FALSE(WriteRackRecord(c.path, record)) << c.path;
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].substr(0, c.message.size()), c.message);
  }
}

TEST_F(RackFileTest, WritingTheRecordKeepsTheBlocks) {
  const std::string path = Rack({{3, 0x33}});
  RackRecord record;
  ASSERT_TRUE(ReadRackRecord(path, record));
  SetText(record.description, "Turbine hall");
  ASSERT_TRUE(WriteRackRecord(path, record));
  const std::vector<uint8_t> file = FileBytes(path);
  ASSERT_EQ(file.size(), 53656u + 65536u);
  // The record lies at the start of the file as its in-memory bytes. The file keeps its size and
  // slot 3's block.
  EXPECT_EQ(std::memcmp(file.data(), &record, sizeof record), 0);
  EXPECT_EQ(BlockAt(file, 0), Block(0x33));
}

}  // namespace
}  // namespace rz
