// Fixtures of the plant database tests.
#include "database/plant_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/fixed_text.h"
#include "support/message_fixture.h"

namespace rz::test {

// Numbers in the first list take no values. The second list pairs each number with a printf-style
// format, so a shown message carries its values, as "M201 1 R1 3".
MessageEntries PlantMessages() {
  return NumberedMessages({34, 36, 46, 47, 48, 90, 91, 93, 94, 95, 96, 97, 98, 99, 100, 101, 103,
                           106, 124, 139, 140, 174, 178, 188, 190, 193, 200, 214, 303},
                          {{56, "M56 %d"},
                           {125, "M125 %d %d %d %d %d"},
                           {162, "M162 %d"},
                           {163, "M163 %d %d"},
                           {164, "M164 %d %d"},
                           {165, "M165 %d %d"},
                           {201, "M201 %d %s %d"},
                           {202, "M202 %d %s %d"},
                           {203, "M203 %d %d %s %d"},
                           {204, "M204 %d %d %s %d"},
                           {205, "M205 %s"},
                           {206, "M206 %s %d"},
                           {291, "M291 %s"},
                           {292, "M292 %s"},
                           {557, "M557 %s"},
                           {1120, "M1120 %s"},
                           {1121, "M1121 %s"},
                           {1122, "M1122 %s %s"}});
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // An unopened stream yields no characters, so a missing or unreadable file gives an empty
  // vector.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  // trunc replaces any earlier contents. A failed write fails the calling test and names the path.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

std::vector<uint8_t> Block(uint8_t fill) { return std::vector<uint8_t>(kSlotBlockSize, fill); }

std::vector<uint8_t> BlockAt(const std::vector<uint8_t>& file, int index) {
  // Blocks follow the rack record back to back, so index 2 starts at kRackRecordSize + 2 ×
  // kSlotBlockSize. A file too short for the whole block gives an empty vector.
  const size_t at = kRackRecordSize + kSlotBlockSize * static_cast<size_t>(index);
  if (file.size() < at + kSlotBlockSize) return {};
  return std::vector<uint8_t>(file.begin() + at, file.begin() + at + kSlotBlockSize);
}

std::string WriteRackFile(const std::string& path, const std::string& name,
                          const std::map<int, uint8_t>& fills) {
  // The file begins with a zeroed rack record whose fields are written in place through the cast.
  std::vector<uint8_t> bytes(kRackRecordSize, 0);
  auto* record = reinterpret_cast<RackRecord*>(bytes.data());
  record->header = MakeRecordHeader(RecordKind::kRack);
  SetText(record->name, name);
  // The first pass flags the slots in the record. The second appends their blocks in ascending
  // slot order, so with fills for slots 3 and 7, slot 7's block is at index 1.
  for (const auto& [slot, fill] : fills) {
    record->slots[slot].block_flag = 1;
    record->slots[slot].board_kind = kBoardZdu4;
  }
  for (const auto& [slot, fill] : fills) {  // a map walks the slots in ascending order
    const std::vector<uint8_t> block = Block(fill);
    bytes.insert(bytes.end(), block.begin(), block.end());
  }
  WriteBytes(path, bytes);
  return path;
}

// The table is cleared and opened on the fixture's entries, passed by address from a member that
// lives as long as the test. The configuration area is a folder inside the test's temporary
// directory.
void PlantTest::SetUp() {
  MessageTables::Instance().Clear();
  entries_ = PlantMessages();
  MessageTables::Instance().Open(kCpucMessages, &entries_);
  area_ = dir_.File("configuration");
  std::filesystem::create_directories(area_);
}

// Clearing the tables leaves no texts for a later test that opens its own.
void PlantTest::TearDown() { MessageTables::Instance().Clear(); }

}  // namespace rz::test
