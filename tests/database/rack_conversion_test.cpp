// The check of rack files at start and the conversion of the older layout,
// against an old file and its expected conversion built here from the
// documented offsets.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "database/plant_fixture.h"
#include "database/rack_conversion.h"

namespace rz {
namespace {

// The older layout: a 47768-byte record, then one 16384-byte block for each of the 21 slots,
// flagged or not.
constexpr size_t kOldSize = 47768 + 21 * 16384;

void Put32(std::vector<uint8_t>& bytes, size_t at, int32_t value) { std::memcpy(&bytes[at], &value, 4); }

void PutText(std::vector<uint8_t>& bytes, size_t at, const std::string& text) {
  std::memcpy(&bytes[at], text.data(), text.size());
  bytes[at + text.size()] = 0;
}

void Fill(std::vector<uint8_t>& bytes, size_t at, size_t length, uint8_t value) {
  std::fill(bytes.begin() + at, bytes.begin() + at + length, value);
}

// An older rack file: cards in slots 4 and 10, grid pairs in use for
// entries 0 and 1, one pair not in use and one whose row lies off its grid.
std::vector<uint8_t> OldRack() {
  std::vector<uint8_t> old(kOldSize, 0xEE);  // bytes that no piece takes along
  Fill(old, 0, 47768, 0);
  // Six header words. The expected conversion keeps words 0, 1, 2 and 5 and replaces words 3 and
  // 4. The next test changes word 5, at offset 20, to make a file that is no rack file.
  const int32_t header[] = {0x12181998, 0x08281956, 1, 1, 7, 0x02020202};
  std::memcpy(old.data(), header, sizeof header);
  PutText(old, 24, "OldRack");
  PutText(old, 88, "Compressor hall");
  PutText(old, 152, "Level 2");
  old[216] = 1;
  PutText(old, 217, "rackcpu7");
  // Slot entries are 72 bytes each from 284, so 21 of them end at 1796. Byte 0 is the block flag,
  // followed by an int at 4 and a text at 8.
  for (int slot : {4, 10}) {
    old[284 + 72 * slot] = 1;
    Put32(old, 284 + 72 * slot + 4, 2);
    PutText(old, 284 + 72 * slot + 8, "card " + std::to_string(slot));
  }
  // For entry k, an int sits at 1796 + 4k, with a row at 2052 + 8k and a column at 2056 + 8k.
  // Entries 0 and 1 use 2. Entry 2 uses 1 and is not carried over. Entry 5 uses 2 with row 12,
  // which is past the 12 rows of 16 bytes in a 192-byte grid.
  Put32(old, 1796 + 0, 2), Put32(old, 2052 + 0, 3), Put32(old, 2056 + 0, 5);
  Put32(old, 1796 + 4, 2), Put32(old, 2052 + 8, 11), Put32(old, 2056 + 8, 15);
  Put32(old, 1796 + 8, 1), Put32(old, 2052 + 16, 1), Put32(old, 2056 + 16, 1);
  Put32(old, 1796 + 20, 2), Put32(old, 2052 + 40, 12), Put32(old, 2056 + 40, 0);
  Fill(old, 2308, 2304, 0xA1);
  Fill(old, 4612, 1152, 0xA2);
  for (int i = 0; i < 4; ++i) Put32(old, 5764 + 4 * i, 1000 + i);
  old[5780] = 0x34, old[5781] = 0x12;
  Fill(old, 5782, 9216, 0xA3);
  Fill(old, 15000, 576, 0xA4);
  Fill(old, 15576, 47768 - 15576, 0xEE);
  // Each old block is filled with 0x80 + slot, so the fill of any block in the result shows which
  // slot it came from.
  for (int slot = 0; slot < 21; ++slot) {
    Fill(old, 47768 + 16384 * slot, 16384, static_cast<uint8_t>(0x80 + slot));
  }
  return old;
}

std::vector<uint8_t> ExpectedConversion(const std::vector<uint8_t>& old) {
  std::vector<uint8_t> now(53656, 0);
  const int32_t header[] = {0x12181998, 0x08281956, 1, 4, 2, 0x02020202};
  std::memcpy(now.data(), header, sizeof header);
  std::memcpy(&now[24], &old[24], 64);
  std::memcpy(&now[88], &old[88], 64);
  std::memcpy(&now[152], &old[152], 64);
  now[216] = old[216];
  std::memcpy(&now[217], &old[217], 67);
  std::memcpy(&now[284], &old[284], 1512);
  std::memcpy(&now[1796], &old[1796], 256);
  // Entry 0 has row 3 and column 5, giving 2052 + 0 + 48 + 5 = 2105. Entry 1 has row 11 and column
  // 15, giving 2052 + 192 + 176 + 15 = 2435.
  now[2052 + 192 * 0 + 16 * 3 + 5] = 1;
  now[2052 + 192 * 1 + 16 * 11 + 15] = 1;
  // From old offset 2308 on, the areas move 5888 bytes further in. That is the growth of the area
  // at 2052 from 256 to 6144 bytes.
  std::memcpy(&now[8196], &old[2308], 2304);
  std::memcpy(&now[10500], &old[4612], 1152);
  std::memcpy(&now[11652], &old[5764], 16);
  std::memcpy(&now[11668], &old[5780], 2);
  std::memcpy(&now[11670], &old[5782], 9216);
  std::memcpy(&now[20888], &old[15000], 576);
  for (int slot : {4, 10}) {
    const auto block = old.begin() + 47768 + 16384 * slot;
    // The blocks of flagged slots follow the record in slot order, each padded with zeros from
    // 16384 to 65536 bytes.
    now.insert(now.end(), block, block + 16384);
    now.resize(now.size() + 65536 - 16384, 0);
  }
  return now;
}

class RackConversionTest : public test::PlantTest {
 protected:
  void SetUp() override {
    PlantTest::SetUp();
    folder_ = area_ + "/Plant.db";
    std::filesystem::create_directories(folder_);
  }
  std::string folder_;
};

TEST_F(RackConversionTest, OlderRackBecomesTheCurrentLayoutBesideABackup) {
  const std::vector<uint8_t> old = OldRack();
  const std::string path = folder_ + "/OldRack.rck";
  test::WriteBytes(path, old);

  EXPECT_TRUE(CheckRackFiles(folder_));

  EXPECT_TRUE(Errors().empty());
  // The original bytes are kept unchanged in a .BAK file beside the converted one.
  EXPECT_EQ(test::FileBytes(path + ".BAK"), old);
  const std::vector<uint8_t> converted = test::FileBytes(path);
  ASSERT_EQ(converted.size(), 53656u + 2 * 65536u);
  const std::vector<uint8_t> expected = ExpectedConversion(old);
  // Comparing byte by byte makes a failure name the first differing offset instead of printing
  // both buffers.
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(converted[i], expected[i]) << "first difference at byte " << i;
  }
  EXPECT_TRUE(CheckRackFiles(folder_)) << "a converted file is current";
  EXPECT_EQ(test::FileBytes(path), converted);
}

TEST_F(RackConversionTest, FilesThatAreNoRackFilesAreReportedAndLeftAlone) {
  std::vector<uint8_t> wrong_kind = OldRack();
  Put32(wrong_kind, 20, 0x04040404);
  std::vector<uint8_t> wrong_magic(53656, 0);
  Put32(wrong_magic, 20, 0x02020202);
  test::WriteBytes(folder_ + "/A.rck", wrong_kind);
  test::WriteBytes(folder_ + "/B.rck", wrong_magic);
  test::WriteBytes(folder_ + "/C.rck", {1, 2, 3});
  test::WriteRackFile(folder_ + "/D.rck", "D", {{3, 0x33}});
  const std::vector<uint8_t> current = test::FileBytes(folder_ + "/D.rck");

  EXPECT_FALSE(CheckRackFiles(folder_));

  EXPECT_EQ(Errors(), (std::vector<std::string>{"M557 A.rck", "M557 B.rck", "M174"}));
  EXPECT_EQ(test::FileBytes(folder_ + "/A.rck"), wrong_kind);
  EXPECT_EQ(test::FileBytes(folder_ + "/B.rck"), wrong_magic);
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/A.rck.BAK"));
  EXPECT_EQ(test::FileBytes(folder_ + "/D.rck"), current);
}

TEST_F(RackConversionTest, OlderRackShorterThanItsLayoutIsNotConverted) {
  std::vector<uint8_t> old = OldRack();
  old.resize(kOldSize - 1);
  test::WriteBytes(folder_ + "/Short.rck", old);
  EXPECT_FALSE(CheckRackFiles(folder_));
  ASSERT_EQ(Errors().size(), 1u);
  // This file is one byte short of the older layout. Conversion is refused with M174 and further
  // text after the newline, and the file stays as written.
  EXPECT_EQ(Errors()[0].substr(0, 5), "M174\n");
  EXPECT_EQ(test::FileBytes(folder_ + "/Short.rck"), old);
}

}  // namespace
}  // namespace rz
