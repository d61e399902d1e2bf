// The event log: creation, entries at their offsets, the ring of 1000, and
// a log that could not be opened.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

#include "base/fixed_text.h"
#include "platform/file_system.h"
#include "rackmon/event_log.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

// Each test gets a fresh temporary folder containing "Plant.db", so Open(dir, "Plant") finds its
// database folder while Open(dir, "Missing") does not.
class EventLogTest : public ::testing::Test {
 protected:
  // The log file lives inside the database folder; without this folder Open fails, as the
  // "Missing" test shows.
  void SetUp() override { ::mkdir(dir_.File("Plant.db").c_str(), 0777); }
  EventLog MakeLog() {
    // Status lines are collected in lines_ so tests can check which message numbers an operation
    // reported. The clock returns now_, so tests control each program event's timestamp.
    return EventLog([this](const std::string& line) { lines_.push_back(line); },
                    [this] { return now_; });
  }
  // An unreadable file adds a non-fatal failure and returns an empty vector, so callers check the
  // size before reading offsets.
  std::vector<uint8_t> Bytes() {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(dir_.File("Plant.db/EventLog.dat"), bytes).ok());
    return bytes;
  }
  // memcpy reads the four bytes in the host's byte order without needing aligned access; the
  // offset plus 4 must lie within bytes.
  int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
  }

  test::TempDir dir_;
  std::vector<std::string> lines_;
  // Program events are stamped with this value, so the first entry's time at offset 32 reads 1000.
  int64_t now_ = 1000;
};

TEST_F(EventLogTest, OpeningCreatesAnEmptyLogAndEntriesLandAtTheirOffsets) {
  EventLog log = MakeLog();
  ASSERT_TRUE(log.Open(dir_.Path(), "Plant"));
  auto bytes = Bytes();
  // A newly created log is only its 32-byte header: a marker word at 20, then two counts, both
  // zero.
  ASSERT_EQ(bytes.size(), 32u);
  EXPECT_EQ(static_cast<uint32_t>(Int32At(bytes, 20)), 0x08080808u);
  EXPECT_EQ(Int32At(bytes, 24), 0);
  EXPECT_EQ(Int32At(bytes, 28), 0);

  ValueDefinition value{};
  value.kind = kValueDual;
  SetText(value.tag, "BRG1-DUAL");
  EXPECT_TRUE(log.LogProgramEvent(kEventStarted));
  EXPECT_TRUE(log.LogValueEvent("North", "Pump 7", 555, kEventDeadband, value));
  bytes = Bytes();
  // Entries follow the header at 276 bytes each, so two entries give 32 + 552 = 584 bytes.
  ASSERT_EQ(bytes.size(), 32u + 2 * 276);
  // Offset 24 is the number of entries (the ring test shows it stops at 1000), and 28 is the next
  // slot to write; they stay equal until the ring wraps.
  EXPECT_EQ(Int32At(bytes, 24), 2);
  EXPECT_EQ(Int32At(bytes, 28), 2);
  EXPECT_EQ(Int32At(bytes, 32), 1000);       // program event: the clock's time
  EXPECT_EQ(Int32At(bytes, 32 + 4), 1);      // program category
  EXPECT_EQ(Int32At(bytes, 32 + 8), 6);
  // Entry layout traced here: time at +0, category at +4, code at +8, station text at +12, machine
  // text at +77, and the 132-byte value definition at +144, so 144 + 132 = 276.
  const size_t second = 32 + 276;
  EXPECT_EQ(Int32At(bytes, second), 555);    // value event: the sample's time
  EXPECT_EQ(Int32At(bytes, second + 4), 0);
  EXPECT_EQ(Int32At(bytes, second + 8), 5);
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + second + 12), "North");
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + second + 77), "Pump 7");
  EXPECT_EQ(std::memcmp(bytes.data() + second + 144, &value, 132), 0);

  std::vector<EventEntry> entries;
  ASSERT_EQ(ReadEventLog(log.Path(), entries), "");
  ASSERT_EQ(entries.size(), 2u);
  // ReadEventLog returns entries newest first, so the value event written second comes back first.
  EXPECT_EQ(entries[0].code, kEventDeadband);  // newest first
  EXPECT_EQ(GetText(entries[0].value.tag), "BRG1-DUAL");
  EXPECT_EQ(entries[1].code, kEventStarted);
  EXPECT_TRUE(lines_.empty());
}

// Entries with times 10000 to 11000 fill slots 0 to 999, then the 1001st wraps to slot 0. The
// count stays at 1000, the next slot becomes 1, and the file size stays at 32 + 1000 * 276.
TEST_F(EventLogTest, The1001stEntryOverwritesSlot0) {
  EventLog log = MakeLog();
  ASSERT_TRUE(log.Open(dir_.Path(), "Plant"));
  for (int k = 0; k < 1001; ++k) {
    now_ = 10000 + k;
    ASSERT_TRUE(log.LogProgramEvent(k % 2 == 0 ? kEventStarted : kEventStopped));
  }
  const auto bytes = Bytes();
  EXPECT_EQ(bytes.size(), 32u + 1000 * 276);
  EXPECT_EQ(Int32At(bytes, 24), 1000);
  EXPECT_EQ(Int32At(bytes, 28), 1);
  // Slot 0 now holds 10000 + 1000 = 11000, and slot 1 keeps 10001, which is the oldest survivor.
  EXPECT_EQ(Int32At(bytes, 32), 11000);        // slot 0: the 1001st
  EXPECT_EQ(Int32At(bytes, 32 + 276), 10001);  // slot 1: the 2nd

  std::vector<EventEntry> entries;
  ASSERT_EQ(ReadEventLog(log.Path(), entries), "");
  ASSERT_EQ(entries.size(), 1000u);
  // Reading starts at the slot before the next slot, so it begins at slot 0 (newest) and ends at
  // slot 1 (oldest).
  EXPECT_EQ(entries.front().time, 11000);
  EXPECT_EQ(entries.back().time, 10001);
}

// The inner scope ends the first log before the second Open. The second Open must continue from
// the existing header rather than recreate the file; otherwise only one entry would be read back.
TEST_F(EventLogTest, AnExistingLogIsContinuedAfterReopening) {
  {
    EventLog log = MakeLog();
    ASSERT_TRUE(log.Open(dir_.Path(), "Plant"));
    ASSERT_TRUE(log.LogProgramEvent(kEventStarted));
  }
  EventLog log = MakeLog();
  ASSERT_TRUE(log.Open(dir_.Path(), "Plant"));
  ASSERT_TRUE(log.LogProgramEvent(kEventStopped));
  std::vector<EventEntry> entries;
  ASSERT_EQ(ReadEventLog(log.Path(), entries), "");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].code, kEventStopped);
}

// A failed Open reports "Message 322" once. Each later append reports "Message 319" and creates
// nothing on disk.
TEST_F(EventLogTest, ALogThatCannotBeOpenedReportsEveryAppend) {
  EventLog log = MakeLog();
  EXPECT_FALSE(log.Open(dir_.Path(), "Missing"));  // no database folder
  EXPECT_EQ(lines_, std::vector<std::string>{"Message 322"});
  EXPECT_FALSE(log.IsOpen());
  lines_.clear();
  EXPECT_FALSE(log.LogProgramEvent(kEventStarted));
  EXPECT_EQ(lines_, std::vector<std::string>{"Message 319"});
  EXPECT_FALSE(FileExists(dir_.File("Missing.db/EventLog.dat")));
}

// Open accepts a 32-byte header of 0x7f bytes. The append, however, refuses it, reports "Message
// 321" and leaves the file at 32 bytes. ReadEventLog returns the path followed by the damage text.
TEST_F(EventLogTest, ADamagedHeaderIsNotWrittenThrough) {
  dir_.Write("Plant.db/EventLog.dat", std::string(32, '\x7f'));
  EventLog log = MakeLog();
  ASSERT_TRUE(log.Open(dir_.Path(), "Plant"));
  EXPECT_FALSE(log.LogProgramEvent(kEventStarted));
  EXPECT_EQ(lines_, std::vector<std::string>{"Message 321"});
  EXPECT_EQ(Bytes().size(), 32u);
  std::vector<EventEntry> entries;
  EXPECT_EQ(ReadEventLog(log.Path(), entries), log.Path() + ": damaged header: not an event log");
}

}  // namespace
}  // namespace rz
