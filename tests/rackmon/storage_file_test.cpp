// Storage files: header layout, the ring of 50,000 records, the header words
// written after a record, and files that cannot be continued.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "base/fixed_text.h"
#include "platform/file_system.h"
#include "rackmon/storage_file.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

// Each call builds single values with slots counting up from 3 and full scale 1000, so only the
// tags differ. Two calls with the same tags therefore give definitions that are equal byte for
// byte.
std::vector<ValueDefinition> Definitions(std::initializer_list<const char*> tags) {
  std::vector<ValueDefinition> values;
  int slot = 3;
  for (const char* tag : tags) {
    ValueDefinition value{};
    value.kind = kValueSingle;
    SetText(value.tag, tag);
    value.slot = slot++;
    value.fsd = 1000;
    values.push_back(value);
  }
  return values;
}

// A failed read is reported as a test failure naming the path, but the test goes on with the empty
// vector.
std::vector<uint8_t> Bytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(ReadWholeFile(path, bytes).ok()) << path;
  return bytes;
}

// memcpy reads the word in host byte order at any alignment. Callers keep offset + 4 within the
// bytes.
int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset) {
  int32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

float FloatAt(const std::vector<uint8_t>& bytes, size_t offset) {
  float value = 0;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

class StorageFileTest : public ::testing::Test {
 protected:
  // Every status line a storage call reports is collected in lines_, which the tests compare with
  // the exact messages expected.
  StatusSink Sink() {
    return [this](const std::string& line) { lines_.push_back(line); };
  }
  test::TempDir dir_;
  std::vector<std::string> lines_;
};

// The header is 19044 bytes: six fixed words, the value count at byte 24, then 144 definitions of
// 132 bytes from byte 28 (28 + 144 * 132 = 19036). The next slot follows at 19036 and the total at
// 19040. A new file is the header alone, with both counters at zero and unused definitions zeroed.
TEST_F(StorageFileTest, NewFileHasHeaderAtItsOffsets) {
  const std::string path = dir_.File("m.dat");
  const auto values = Definitions({"P1", "P2"});
  ASSERT_TRUE(InitializeFile(path, kDatMarker, values, 0, Sink()));
  const auto bytes = Bytes(path);
  ASSERT_EQ(bytes.size(), 19044u);
  const uint32_t words[] = {0x12181998, 0x08281956, 1, 4, 2, 0x05050505};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(static_cast<uint32_t>(Int32At(bytes, 4 * k)), words[k]);
  EXPECT_EQ(Int32At(bytes, 24), 2);
  EXPECT_EQ(std::memcmp(bytes.data() + 28 + 132, &values[1], 132), 0);
  EXPECT_EQ(Int32At(bytes, 28 + 2 * 132), 0);  // the third definition is empty
  EXPECT_EQ(Int32At(bytes, 19036), 0);
  EXPECT_EQ(Int32At(bytes, 19040), 0);
}

// One file only has its ring words updated after each record, the other has its whole header
// rewritten. After the same three records the two files must be identical.
TEST_F(StorageFileTest, RingWordsLeaveTheBytesOfAWholeHeaderRewrite) {
  const auto values = Definitions({"A", "B", "C"});
  const std::string mended = dir_.File("mended.avg");
  const std::string whole = dir_.File("whole.avg");
  ASSERT_TRUE(InitializeFile(mended, kAvgMarker, values, 0, Sink()));
  ASSERT_TRUE(InitializeFile(whole, kAvgMarker, values, 0, Sink()));
  for (int k = 0; k < 3; ++k) {
    // Each entry is sum, minimum, maximum, count. For k = 2 the first value is sum 3.0, minimum
    // -1, maximum 2, count 2, which the checks below read back.
    const auto record = AvgRecord(100 + k, {{1.5 * k, -1, 2, k}, {2, 3, 4, 5}, {0, 0, 0, 1}});
    ASSERT_TRUE(AppendRecord(mended, kAvgMarker, record, kAvgMessages, Sink(), HeaderUpdate::kRingWords));
    ASSERT_TRUE(AppendRecord(whole, kAvgMarker, record, kAvgMessages, Sink(), HeaderUpdate::kWhole));
  }
  const auto bytes = Bytes(mended);
  EXPECT_EQ(bytes, Bytes(whole));
  // An average record is a 4-byte time plus 24 bytes per value (8-byte sum, two floats, count,
  // reserved), so 76 bytes for three values.
  ASSERT_EQ(bytes.size(), 19044u + 3 * (4 + 24 * 3));
  EXPECT_EQ(Int32At(bytes, 19036), 3);
  EXPECT_EQ(Int32At(bytes, 19040), 3);
  // Record 2, value 0: time, then sum 3.0, minimum -1, maximum 2, count 2, reserved 0.
  const size_t at = 19044 + 2 * 76;
  EXPECT_EQ(Int32At(bytes, at), 102);
  double sum = 0;
  std::memcpy(&sum, bytes.data() + at + 4, 8);
  EXPECT_EQ(sum, 3.0);
  EXPECT_EQ(FloatAt(bytes, at + 12), -1.0f);
  EXPECT_EQ(FloatAt(bytes, at + 16), 2.0f);
  EXPECT_EQ(Int32At(bytes, at + 20), 2);
  EXPECT_EQ(Int32At(bytes, at + 24), 0);
  EXPECT_TRUE(lines_.empty());
}

// The header alone is written with next slot 49999. The first append fills the last slot at 19044
// + 49999 * 12, since a record is a 4-byte time plus two 4-byte floats. The second append wraps to
// slot 0. The next slot becomes 1, while the total goes on to 50001.
TEST_F(StorageFileTest, RingWrapsAfterSlot49999AndTotalKeepsCounting) {
  const std::string path = dir_.File("wrap.dat");
  const auto values = Definitions({"X", "Y"});
  auto header = std::make_unique<StorageHeader>(NewStorageHeader(kDatMarker, values));
  header->next_slot = 49999;
  header->total = 49999;
  ASSERT_TRUE(WriteFileAtomically(path, header.get(), sizeof(StorageHeader)).ok());

  ASSERT_TRUE(AppendRecord(path, kDatMarker, DatRecord(7, {1.0f, 2.0f}), kDatMessages, Sink()));
  ASSERT_TRUE(AppendRecord(path, kDatMarker, DatRecord(8, {3.0f, 4.0f}), kDatMessages, Sink()));
  auto bytes = Bytes(path);
  const size_t record = 12;
  ASSERT_EQ(bytes.size(), 19044u + 50000 * record);
  EXPECT_EQ(Int32At(bytes, 19044 + 49999 * record), 7);
  EXPECT_EQ(FloatAt(bytes, 19044 + 49999 * record + 8), 2.0f);
  EXPECT_EQ(Int32At(bytes, 19044), 8);
  EXPECT_EQ(FloatAt(bytes, 19044 + 4), 3.0f);
  EXPECT_EQ(Int32At(bytes, 19036), 1);
  EXPECT_EQ(Int32At(bytes, 19040), 50001);

  StorageContents contents;
  // Asking for the last 2 records returns them oldest first with their ring slots, 49999 then 0.
  // An empty string means success.
  ASSERT_EQ(ReadStorageFile(path, 2, contents), "");
  ASSERT_EQ(contents.records.size(), 2u);
  EXPECT_EQ(contents.records[0].slot, 49999);
  EXPECT_EQ(contents.records[0].time, 7);
  EXPECT_EQ(contents.records[1].slot, 0);
  EXPECT_EQ(contents.records[1].values, (std::vector<float>{3.0f, 4.0f}));
}

// Each case writes an existing file with 5 records counted and alters its header, then initializes
// with the current definitions. A file that matches is left untouched with no message. Otherwise
// the old bytes move to a name suffixed from `now`, and a fresh header with zero counters and the
// current value count replaces it. Different definitions report 1250; a header that fails its
// checks reports 1251.
TEST_F(StorageFileTest, FileThatCannotBeContinuedIsKeptUnderADatedName) {
  const auto values = Definitions({"A", "B"});
  struct Case {
    const char* name;
    std::function<void(StorageHeader&)> change;  // of the existing file's header
    std::vector<ValueDefinition> current;        // the machine's definitions now
    int message;                                 // 0: the file is continued
  };
  const std::vector<Case> cases = {
      {"same values", [](StorageHeader&) {}, values, 0},
      {"other values", [](StorageHeader&) {}, Definitions({"A", "C"}), 1250},
      {"one value more", [](StorageHeader&) {}, Definitions({"A", "B", "C"}), 1250},
      {"bad magic", [](StorageHeader& h) { h.header.magic1 = 0; }, values, 1251},
      {"avg marker", [](StorageHeader& h) { h.header.kind = kAvgMarker; }, values, 1251},
      {"slot out of ring", [](StorageHeader& h) { h.next_slot = 50000; }, values, 1251},
      {"count too high", [](StorageHeader& h) { h.value_count = 145; }, values, 1251},
  };
  const int64_t now = 1797162301;  // 2026-12-13 11:45:01 UTC
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines_.clear();
    const std::string path = dir_.File("m.dat");
    // Every case reuses the same path and suffix, so the previous case's files are removed first.
    RemoveFile(path);
    RemoveFile(path + ".20261213-114501");
    auto header = std::make_unique<StorageHeader>(NewStorageHeader(kDatMarker, values));
    header->next_slot = 5;
    header->total = 5;
    c.change(*header);
    ASSERT_TRUE(WriteFileAtomically(path, header.get(), sizeof(StorageHeader)).ok());
    const auto old_bytes = Bytes(path);

    ASSERT_TRUE(InitializeFile(path, kDatMarker, c.current, now, Sink()));
    StorageHeader now_header{};
    ASSERT_EQ(ReadStorageHeader(path, now_header), "");
    if (c.message == 0) {
      EXPECT_EQ(Bytes(path), old_bytes);
      EXPECT_FALSE(FileExists(path + ".20261213-114501"));
      EXPECT_TRUE(lines_.empty());
      continue;
    }
    EXPECT_EQ(Bytes(path + ".20261213-114501"), old_bytes);
    EXPECT_EQ(now_header.next_slot, 0);
    EXPECT_EQ(now_header.total, 0);
    EXPECT_EQ(now_header.value_count, static_cast<int32_t>(c.current.size()));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0], "Message " + std::to_string(c.message));
  }
}

// A next slot of -4 is outside the ring. The append reports message 312 and leaves the file byte
// for byte unchanged. The reader names the allowed range 0..49999.
TEST_F(StorageFileTest, DamagedHeaderIsReportedAndNotWritten) {
  const std::string path = dir_.File("bad.dat");
  auto header = std::make_unique<StorageHeader>(NewStorageHeader(kDatMarker, Definitions({"A"})));
  header->next_slot = -4;
  ASSERT_TRUE(WriteFileAtomically(path, header.get(), sizeof(StorageHeader)).ok());
  const auto before = Bytes(path);
  EXPECT_FALSE(AppendRecord(path, kDatMarker, DatRecord(1, {1.0f}), kDatMessages, Sink()));
  EXPECT_EQ(lines_, std::vector<std::string>{"Message 312"});
  EXPECT_EQ(Bytes(path), before);

  StorageContents contents;
  EXPECT_EQ(ReadStorageFile(path, std::nullopt, contents),
            path + ": damaged header: next slot -4 out of 0..49999");
  // A 3-byte file is refused before any header field is read.
  dir_.Write("short.dat", "abc");
  EXPECT_EQ(ReadStorageFile(dir_.File("short.dat"), std::nullopt, contents),
            dir_.File("short.dat") + ": header shorter than 19044 bytes");
}

// A record holding one value for a two-value file reports 314, and the file is not extended past
// its header.
TEST_F(StorageFileTest, RecordOfTheWrongSizeIsRefused) {
  const std::string path = dir_.File("m.dat");
  ASSERT_TRUE(InitializeFile(path, kDatMarker, Definitions({"A", "B"}), 0, Sink()));
  EXPECT_FALSE(AppendRecord(path, kDatMarker, DatRecord(1, {1.0f}), kDatMessages, Sink()));
  EXPECT_EQ(lines_, std::vector<std::string>{"Message 314"});
  EXPECT_EQ(Bytes(path).size(), 19044u);
}

// The internal error line shows the marker in decimal (0x07070707 is 117901063), and no file is
// created.
TEST_F(StorageFileTest, UnknownMarkerIsAnInternalError) {
  EXPECT_FALSE(InitializeFile(dir_.File("m.xyz"), 0x07070707, {}, 0, Sink()));
  EXPECT_EQ(lines_, std::vector<std::string>{"Internal error: InitializeFile (117901063)"});
  EXPECT_FALSE(FileExists(dir_.File("m.xyz")));
}

}  // namespace
}  // namespace rz
