// The 24-byte record header: its bytes and its check.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/record_header.h"

namespace rz {
namespace {

// Copies the struct's raw memory. The comparison therefore checks layout and padding as well as
// values, and the expected bytes assume a little-endian host.
std::vector<uint8_t> Bytes(const RecordHeader& header) {
  std::vector<uint8_t> bytes(sizeof header);
  std::memcpy(bytes.data(), &header, sizeof header);
  return bytes;
}

TEST(RecordHeader, IsSixLittleEndianWords) {
  const std::vector<uint8_t> expected = {
      0x98, 0x19, 0x18, 0x12,  // 0x12181998
      0x56, 0x19, 0x28, 0x08,  // 0x08281956
      1,    0,    0,    0,     //
      4,    0,    0,    0,     //
      2,    0,    0,    0,     //
      0x02, 0x02, 0x02, 0x02,  // rack
  };
  EXPECT_EQ(Bytes(MakeRecordHeader(RecordKind::kRack)), expected);
  // The kind sits in the sixth word, bytes 20 to 23. For an event log its low byte is 0x08.
  EXPECT_EQ(Bytes(MakeRecordHeader(RecordKind::kEventLog))[20], 0x08);
}

// older_rack changes word2, major and minor and still passes. Flipping one bit of magic1, or
// putting magic1 where magic2 belongs, fails.
TEST(RecordHeader, CheckLooksAtTheMagicsAndTheKindOnly) {
  const RecordHeader good = MakeRecordHeader(RecordKind::kPrivilege);
  EXPECT_TRUE(HasRecordHeader(good, RecordKind::kPrivilege));
  EXPECT_FALSE(HasRecordHeader(good, RecordKind::kDatabase));

  RecordHeader older_rack = MakeRecordHeader(RecordKind::kRack);
  older_rack.word2 = 1;
  older_rack.major = 1;
  older_rack.minor = 0;
  EXPECT_TRUE(HasRecordHeader(older_rack, RecordKind::kRack));

  RecordHeader bad = good;
  bad.magic1 ^= 1;
  EXPECT_FALSE(HasRecordHeader(bad, RecordKind::kPrivilege));
  bad = good;
  bad.magic2 = kRecordMagic1;
  EXPECT_FALSE(HasRecordHeader(bad, RecordKind::kPrivilege));
}

}  // namespace
}  // namespace rz
