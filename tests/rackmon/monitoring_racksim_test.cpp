// Network monitoring in real time over real RPC: three racks served by
// racksim through the machine's port mapper, the acquisition and storage
// threads as the program runs them, and the ".dat" files and the event log
// read back byte by byte at their documented offsets.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/fixed_text.h"
#include "database/database_paths.h"
#include "database/rack_file.h"
#include "database/rack_settings.h"
#include "database/record_files.h"
#include "platform/file_system.h"
#include "rackmon/monitoring.h"
#include "rackmon/rpc_rack_link.h"
#include "rack_fixture.h"
#include "support/plant_builder.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

// The layouts as the chart viewers read them.
constexpr size_t kHeaderBytes = 19044;
// Value definitions start at offset 28 and are 132 bytes apart, so a zero kind at offset 28 + 132
// means there is no second definition.
constexpr size_t kFirstDefinition = 28;
// The next-slot and total counts are the last two words of the 19044-byte header. They stay equal
// while the file has not wrapped.
constexpr size_t kNextSlotAt = 19036;
constexpr size_t kTotalAt = 19040;
constexpr size_t kLogHeaderBytes = 32;
// These are the same event log sizes as in the event log tests: a 32-byte header followed by
// 276-byte entries.
constexpr size_t kLogEntryBytes = 276;

// Reads in the host's byte order. The caller must have checked that offset + 4 lies within bytes.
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

// Reads up to the first NUL, so the field must be NUL-terminated inside the buffer.
std::string TextAt(const std::vector<uint8_t>& bytes, size_t offset) {
  return reinterpret_cast<const char*>(bytes.data() + offset);
}

// A read failure is reported with the path and yields an empty vector. Callers then stop at their
// ASSERT_GE on the size.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(ReadWholeFile(path, bytes).ok()) << path;
  return bytes;
}

struct PlantRack {
  const char* rack;
  const char* host;
  int last_octet;  // racksim's counting pattern names the rack by it
  int slot;
  const char* machine;
};

// Three racks with cards in slots 5, 7 and 4, each claimed by its own machine in station North.
constexpr PlantRack kRacks[] = {
    {"R1", "127.0.0.2", 2, 5, "Pump"},
    {"R2", "127.0.0.3", 3, 7, "Fan"},
    {"R3", "127.0.0.4", 4, 4, "Mill"},
};

class MonitoringRacksimTest : public test::RackTest {
 protected:
  // RackTest::SetUp can skip the test; returning at once keeps a skipped test from building any
  // plant.
  void SetUp() override {
    RackTest::SetUp();
    if (IsSkipped()) return;
    // The tables are copied when opened: open them again with 308.
    cpuc_[308 - 1] = {308, "M308 %s"};
    MessageTables::Instance().Clear();
    MessageTables::Instance().Open(kCpucMessages, &cpuc_);
    MessageTables::Instance().Open(kZducMessages, &zduc_);
    plant_.Database("Plant");
    plant_.Station("Plant", "North");
    for (const PlantRack& rack : kRacks) AddRack(rack);
  }

  // A rack whose card in the slot has speed input 1 in use, claimed by a
  // machine that stores every second.
  void AddRack(const PlantRack& plan) {
    // The rack record gets the host in its general settings, and the card block written to the
    // slot supplies the speed input that the machine's single point refers to.
    const std::string path = plant_.Rack("Plant", plan.rack);
    auto record = std::make_unique<RackRecord>();
    ASSERT_TRUE(ReadRackRecord(path, *record));
    WriteRackGeneral(*record, {"hall", true, plan.host});
    ASSERT_TRUE(WriteRackRecord(path, *record));
    auto card = std::make_unique<CardConfig>();
    card->slot_number = plan.slot;
    // Source 1 puts speed input 1 in use. Its tag is what the ".dat" definition must carry at +4.
    card->speed_input[0].source = 1;
    SetText(card->speed_text[0].tag, std::string(plan.rack) + "-SPD");
    SlotEntry entry{};
    entry.board_kind = kBoardZdu4;
    ASSERT_TRUE(WriteSlotBlock(path, plan.slot, card.get(), sizeof(CardConfig), &entry));
    plant_.Machine("Plant", "North", plan.machine);
    const std::string machine_path = MachinePath(dir_.Path(), "Plant", "North", plan.machine);
    auto machine = ReadMachine(machine_path);
    ASSERT_TRUE(machine);
    machine->record.setting_b = 1;
    SetText(machine->record.rack_name, plan.rack);
    // There is one point: speed on the card in this slot, input index 0. point_count must agree
    // with the size of points.
    machine->points = {{kPointSpeed, plan.slot, 0}};
    machine->record.point_count = 1;
    ASSERT_EQ(WriteMachine(machine_path, *machine), "");
  }

  std::string DatPath(const char* machine) const {
    return StoragePath(dir_.Path(), "Plant", "North", machine, kDatMarker);
  }

  // Waits, with a deadline, until every machine's ".dat" file holds at
  // least `records` records.
  bool WaitForRecords(int records) {
    // The clock here is the system clock, so records arrive in real seconds. Thirty seconds leaves
    // room for a few one-second records.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      bool done = true;
      for (const PlantRack& rack : kRacks) {
        StorageHeader header{};
        // A header that cannot be read yet, for example before the file exists, counts as not done
        // rather than as a failure.
        done = done && ReadStorageHeader(DatPath(rack.machine), header).empty() &&
               header.total >= records;
      }
      if (done) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  MonitoringDeps Deps() {
    MonitoringDeps deps;
    deps.clock = &clock_;
    // Monitoring asks for one link per host. Every link shares table_, which holds the RPC
    // connections.
    deps.links = [this](const std::string& host) -> std::unique_ptr<RackLink> {
      return std::make_unique<RpcRackLink>(host, &table_);
    };
    // Monitoring threads call this, so the mutex guards lines_ against concurrent appends.
    deps.status = [this](const std::string& line) {
      std::lock_guard guard(lines_mutex_);
      lines_.push_back(line);
    };
    deps.event_log = &log_;
    return deps;
  }

  test::TempDir dir_;
  test::PlantBuilder plant_{dir_.Path()};
  SystemMonitorClock clock_;
  std::mutex lines_mutex_;
  std::vector<std::string> lines_;
  // Program events carry wall-clock seconds, so they fall between started and stopped.
  EventLog log_{[](const std::string&) {}, [] { return static_cast<int64_t>(std::time(nullptr)); }};
};

TEST_F(MonitoringRacksimTest, ThreeRacksAreStoredPollByPollWithTheirEvents) {
  test::RacksimProcess racksim({"--pattern", "counting"});
  ASSERT_TRUE(racksim.Ok()) << racksim.Error();
  ASSERT_TRUE(log_.Open(dir_.Path(), "Plant"));
  // started and stopped bracket every time stamped in the files and the log.
  const int32_t started = static_cast<int32_t>(std::time(nullptr));
  {
    Monitoring monitoring(Deps());
    ASSERT_TRUE(monitoring.Start(dir_.Path(), "Plant"));
    ASSERT_TRUE(WaitForRecords(5));
    // Stop is called inside the scope and monitoring is destroyed before any file is read, so no
    // thread is still writing.
    EXPECT_TRUE(monitoring.Stop());
  }
  const int32_t stopped = static_cast<int32_t>(std::time(nullptr));
  EXPECT_TRUE(lines_.empty()) << lines_.front();
  EXPECT_TRUE(ui_.Windows().empty());

  // Record k of a machine holds poll k of its rack: racksim's speed input 1
  // reads last octet * 100 + poll. Polls 2 and 3 raise and clear flag bit 0.
  std::vector<std::vector<int32_t>> record_times;
  for (const PlantRack& rack : kRacks) {
    SCOPED_TRACE(rack.machine);
    const std::vector<uint8_t> dat = FileBytes(DatPath(rack.machine));
    ASSERT_GE(dat.size(), kHeaderBytes);
    // The six fixed header words are compared one by one; the index printed on failure names the
    // word that differs.
    const int32_t record_header[] = {0x12181998, 0x08281956, 1, 4, 2, 0x05050505};
    for (size_t w = 0; w < 6; ++w) EXPECT_EQ(Int32At(dat, 4 * w), record_header[w]) << w;
    // Offset 24 is the number of value definitions.
    EXPECT_EQ(Int32At(dat, 24), 1);
    EXPECT_EQ(Int32At(dat, kFirstDefinition), 1);  // a speed input
    EXPECT_EQ(TextAt(dat, kFirstDefinition + 4), std::string(rack.rack) + "-SPD");
    // The definition holds the slot at +24 and the input index at +28.
    EXPECT_EQ(Int32At(dat, kFirstDefinition + 24), rack.slot);
    EXPECT_EQ(Int32At(dat, kFirstDefinition + 28), 0);
    EXPECT_EQ(Int32At(dat, kFirstDefinition + 132), 0);  // no second definition
    const int32_t total = Int32At(dat, kTotalAt);
    ASSERT_GE(total, 5);
    EXPECT_EQ(Int32At(dat, kNextSlotAt), total);
    // Each record is 8 bytes: an int32 time followed by a float value.
    ASSERT_EQ(dat.size(), kHeaderBytes + 8u * static_cast<size_t>(total));
    std::vector<int32_t> times;
    for (int32_t k = 0; k < total; ++k) {
      const size_t at = kHeaderBytes + 8 * static_cast<size_t>(k);
      const int32_t time = Int32At(dat, at);
      EXPECT_GE(time, started) << k;
      EXPECT_LE(time, stopped) << k;
      if (k > 0) EXPECT_GT(time, times.back()) << k;
      // Record k holds last_octet * 100 + k; for Fan (octet 3), record 4 holds 304. Storage
      // therefore began at poll 0 with no gap.
      EXPECT_EQ(FloatAt(dat, at + 4), static_cast<float>(rack.last_octet * 100 + k)) << k;
      times.push_back(time);
    }
    record_times.push_back(times);
    // The ".avg" file has the same header size but a different marker word at 20, and also holds
    // one value.
    const std::vector<uint8_t> avg =
        FileBytes(StoragePath(dir_.Path(), "Plant", "North", rack.machine, kAvgMarker));
    ASSERT_GE(avg.size(), kHeaderBytes);
    EXPECT_EQ(static_cast<uint32_t>(Int32At(avg, 20)), 0x06060606u);
    EXPECT_EQ(Int32At(avg, 24), 1);
  }

  // The log: started, two events of each machine's speed, stopped.
  const std::vector<uint8_t> log = FileBytes(EventLogPath(dir_.Path(), "Plant"));
  ASSERT_GE(log.size(), kLogHeaderBytes);
  EXPECT_EQ(static_cast<uint32_t>(Int32At(log, 20)), 0x08080808u);
  const int32_t count = Int32At(log, 24);
  // Eight entries: started, two per machine for three machines, then stopped.
  ASSERT_EQ(count, 8);
  EXPECT_EQ(Int32At(log, 28), 8);
  ASSERT_EQ(log.size(), kLogHeaderBytes + kLogEntryBytes * 8);
  auto entry = [&](int slot) { return kLogHeaderBytes + kLogEntryBytes * static_cast<size_t>(slot); };
  // Slot 0 holds "started" (code 6) and slot 7 "stopped" (code 7). Program entries leave station
  // and machine text empty.
  for (int slot : {0, 7}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(Int32At(log, entry(slot) + 4), 1);  // program event
    EXPECT_EQ(Int32At(log, entry(slot) + 8), slot == 0 ? 6 : 7);
    EXPECT_EQ(TextAt(log, entry(slot) + 12), "");
    EXPECT_EQ(TextAt(log, entry(slot) + 77), "");
    EXPECT_GE(Int32At(log, entry(slot)), started);
    EXPECT_LE(Int32At(log, entry(slot)), stopped);
  }
  for (size_t r = 0; r < std::size(kRacks); ++r) {
    SCOPED_TRACE(kRacks[r].machine);
    std::vector<std::pair<int32_t, int32_t>> events;  // time, code
    // Value events sit in slots 1 to 6 in no fixed order between machines, so they are matched by
    // the machine name at +77.
    for (int slot = 1; slot <= 6; ++slot) {
      if (TextAt(log, entry(slot) + 77) != kRacks[r].machine) continue;
      EXPECT_EQ(Int32At(log, entry(slot) + 4), 0);  // value event
      EXPECT_EQ(TextAt(log, entry(slot) + 12), "North");
      // The definition copied into the entry starts at +144: kind 1 (speed input), tag at +148,
      // slot at +168.
      EXPECT_EQ(Int32At(log, entry(slot) + 144), 1);
      EXPECT_EQ(TextAt(log, entry(slot) + 148), std::string(kRacks[r].rack) + "-SPD");
      EXPECT_EQ(Int32At(log, entry(slot) + 144 + 24), kRacks[r].slot);
      events.emplace_back(Int32At(log, entry(slot)), Int32At(log, entry(slot) + 8));
    }
    // Stamped with the acquisition times of polls 2 and 3.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{record_times[r][2], 1},
                                                               {record_times[r][3], 4}};
    // Code 1 when flag bit 0 rises and code 4 when it clears, stamped with the times of records 2
    // and 3.
    EXPECT_EQ(events, expected);
  }
}

// A rack CPU that goes away while it is monitored: the polls fail, and
// every second still gets its record, stamped and zero.
TEST_F(MonitoringRacksimTest, ARackThatStopsAnsweringKeepsItsRhythmWithZeroRecords) {
  // Holding racksim through a pointer lets the test end the process while monitoring still runs.
  auto racksim = std::make_unique<test::RacksimProcess>(std::vector<std::string>{"--pattern", "counting"});
  ASSERT_TRUE(racksim->Ok()) << racksim->Error();
  Monitoring monitoring(Deps());
  ASSERT_TRUE(monitoring.Start(dir_.Path(), "Plant"));
  ASSERT_TRUE(WaitForRecords(3));
  // Ending racksim makes the following polls fail, but records keep coming; the wait continues
  // until there are 7.
  racksim.reset();
  ASSERT_TRUE(WaitForRecords(7));
  EXPECT_TRUE(monitoring.Stop());

  const std::vector<uint8_t> dat = FileBytes(DatPath("Pump"));
  ASSERT_GE(dat.size(), kHeaderBytes);
  const int32_t total = Int32At(dat, kTotalAt);
  ASSERT_EQ(dat.size(), kHeaderBytes + 8u * static_cast<size_t>(total));
  // Answered polls count on from 200; after the first failure only zeros.
  int32_t answered = 0;
  while (answered < total && FloatAt(dat, kHeaderBytes + 8 * answered + 4) == 200.0f + answered)
    ++answered;
  // At least 3 polls answered, since 3 records were stored before racksim ended; at least 2 zero
  // records follow.
  EXPECT_GE(answered, 3);
  EXPECT_LE(answered, total - 2);
  for (int32_t k = answered; k < total; ++k) {
    EXPECT_EQ(FloatAt(dat, kHeaderBytes + 8 * static_cast<size_t>(k) + 4), 0.0f) << k;
    // Times keep strictly increasing through the failures, one record per second.
    EXPECT_GT(Int32At(dat, kHeaderBytes + 8 * static_cast<size_t>(k)),
              Int32At(dat, kHeaderBytes + 8 * static_cast<size_t>(k - 1)))
        << k;
  }
  // The failed poll reports message 308 formatted with the host.
  std::lock_guard guard(lines_mutex_);
  EXPECT_NE(std::find(lines_.begin(), lines_.end(), "M308 127.0.0.2"), lines_.end())
      << ::testing::PrintToString(lines_);
}

}  // namespace
}  // namespace rz
