// Network monitoring end to end on simulated time: a plant database with
// several racks, their acquisition threads against fake rack CPUs, the
// storage thread, the files checked record by record, the event log and the
// privilege level.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "base/fixed_text.h"
#include "database/database_paths.h"
#include "database/rack_file.h"
#include "database/rack_settings.h"
#include "database/record_files.h"
#include "platform/file_system.h"
#include "rackmon/monitoring.h"
#include "support/fake_rack_link.h"
#include "support/plant_builder.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

// The fake clock starts here, and every stored time must be at least this value.
constexpr int64_t kStart = 1797159600;

// Records the privilege level Monitoring sets: it starts at 3, Start lowers it to 0, and Stop
// restores 3.
class FakeLevel : public LevelControl {
 public:
  int Level() const override { return level_; }
  void SetLevel(int level) override { level_ = level; }
  int level_ = 3;
};

// The speed word the rack CPU on `host` reports at its poll `poll`.
int16_t SpeedWord(int host, int poll) { return static_cast<int16_t>(host * 1000 + poll % 997); }

class MonitoringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plant_.Database("Plant");
    plant_.Station("Plant", "North");
    AddRack("R1", "host1", 5, "North", "Pump");
    AddRack("R2", "host2", 7, "North", "Fan");
    AddRack("R3", "old", 4, "North", "Mill");
    // Both hosts offer version 2. Their poll callback writes the speed word at index (slot - 3) *
    // 66 + 48: slot 5 gives 132 and slot 7 gives 264. The shared_ptr counter keeps one poll count
    // per host across copies of the callback; host 2 at poll 4 writes 2004.
    for (int host = 1; host <= 2; ++host)
      network_.Host("host" + std::to_string(host),
                    {2, [host, this, polls = std::make_shared<int>(0)](int64_t, LiveValues& values) {
                       values[static_cast<size_t>((slots_[host - 1] - 3) * 66 + 48)] =
                           SpeedWord(host, (*polls)++);
                     }});
    // "old" offers version 1 and has no poll callback; the test expects its machine to get no
    // record.
    network_.Host("old", {1, nullptr});
  }

  // A rack on `host` whose card in `slot` has speed input 1 in use, claimed
  // by a machine storing every second.
  void AddRack(const std::string& rack, const std::string& host, int slot,
               const std::string& station, const std::string& machine) {
    const std::string path = plant_.Rack("Plant", rack);
    auto record = std::make_unique<RackRecord>();
    ASSERT_TRUE(ReadRackRecord(path, *record));
    WriteRackGeneral(*record, {"hall", true, host});
    ASSERT_TRUE(WriteRackRecord(path, *record));
    auto card = std::make_unique<CardConfig>();
    card->slot_number = slot;
    card->speed_input[0].source = 1;
    SetText(card->speed_text[0].tag, rack + "-SPD");
    SlotEntry entry{};
    entry.board_kind = kBoardZdu4;
    ASSERT_TRUE(WriteSlotBlock(path, slot, card.get(), sizeof(CardConfig), &entry));
    plant_.Machine("Plant", station, machine);
    const std::string machine_path = MachinePath(dir_.Path(), "Plant", station, machine);
    auto read = ReadMachine(machine_path);
    ASSERT_TRUE(read);
    read->record.setting_b = 1;
    SetText(read->record.rack_name, rack);
    read->points = {{kPointSpeed, slot, 0}};
    read->record.point_count = 1;
    ASSERT_EQ(WriteMachine(machine_path, *read), "");
  }

  // The fake clock, the fake network's links, status lines under the mutex, the shared event log
  // and the level control.
  MonitoringDeps Deps() {
    MonitoringDeps deps;
    deps.clock = &clock_;
    deps.links = network_.Factory();
    deps.status = [this](const std::string& line) {
      std::lock_guard guard(lines_mutex_);
      lines_.push_back(line);
    };
    deps.event_log = &log_;
    deps.level = &level_;
    return deps;
  }

  // Waits, with a deadline in real time, until the ".dat" file of each of
  // `machines` holds at least `records` records.
  bool RunUntilStored(std::initializer_list<const char*> machines, int records) {
    // The deadline is in real time because the clock is simulated. The loop yields between checks
    // instead of sleeping.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      bool done = true;
      for (const char* machine : machines) {
        StorageHeader header{};
        const std::string path = StoragePath(dir_.Path(), "Plant", "North", machine, kDatMarker);
        // A header that cannot be read yet counts as not done.
        done = done && ReadStorageHeader(path, header).empty() && header.total >= records;
      }
      if (done) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::yield();
    }
  }

  // Returns a copy taken under the lock, since monitoring threads may still append.
  std::vector<std::string> Lines() {
    std::lock_guard guard(lines_mutex_);
    return lines_;
  }

  test::TempDir dir_;
  test::RecordingUi ui_;
  test::PlantBuilder plant_{dir_.Path()};
  // The network polls on this clock, so poll callbacks and stored times share simulated time.
  test::FakeMonitorClock clock_{kStart};
  test::FakeRackNetwork network_{clock_};
  std::mutex lines_mutex_;
  std::vector<std::string> lines_;
  // Program events are stamped with simulated time.
  EventLog log_{[](const std::string&) {}, [this] { return clock_.Now(); }};
  FakeLevel level_;
  // Slots of host1's and host2's racks. The poll callbacks use them to place the speed word.
  const int slots_[2] = {5, 7};
};

int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset) {
  int32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

TEST_F(MonitoringTest, SeveralRacksAreStoredSampleBySample) {
  ASSERT_TRUE(log_.Open(dir_.Path(), "Plant"));
  Monitoring monitoring(Deps());
  ASSERT_TRUE(monitoring.Start(dir_.Path(), "Plant"));
  // Start lowered the level; Stop below must raise it back to 3.
  EXPECT_EQ(level_.level_, 0);
  ASSERT_NE(monitoring.Tree(), nullptr);
  // The tree lists all three racks, including the version-1 rack that is never polled.
  EXPECT_EQ(monitoring.Tree()->racks.size(), 3u);
  ASSERT_TRUE(RunUntilStored({"Pump", "Fan"}, 10));
  EXPECT_TRUE(monitoring.Stop());
  EXPECT_EQ(level_.level_, 3);
  EXPECT_TRUE(ui_.Windows().empty());

  const char* machines[] = {"Pump", "Fan"};
  for (int host = 1; host <= 2; ++host) {
    SCOPED_TRACE(machines[host - 1]);
    std::vector<uint8_t> bytes;
    const std::string path =
        StoragePath(dir_.Path(), "Plant", "North", machines[host - 1], kDatMarker);
    ASSERT_TRUE(ReadWholeFile(path, bytes).ok());
    // The header is 19044 bytes. The single definition starts at 28: kind at 28, tag at 32, slot
    // at 52.
    ASSERT_GE(bytes.size(), 19044u);
    EXPECT_EQ(Int32At(bytes, 24), 1);  // one value
    EXPECT_EQ(Int32At(bytes, 28), kValueSpeed);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 32),
                 (std::string("R") + std::to_string(host) + "-SPD").c_str());
    EXPECT_EQ(Int32At(bytes, 28 + 24), slots_[host - 1]);
    const int32_t total = Int32At(bytes, 19040);
    EXPECT_GE(total, 10);
    EXPECT_EQ(Int32At(bytes, 19036), total);
    // Records are 8 bytes each: an int32 time then a float value.
    ASSERT_EQ(bytes.size(), 19044u + 8u * static_cast<size_t>(total));
    // Every poll after the storage began is stored once, in order: the
    // values count the polls on.
    int32_t previous = 0;
    float first = 0;
    for (int32_t k = 0; k < total; ++k) {
      const size_t at = 19044 + 8 * static_cast<size_t>(k);
      const int32_t time = Int32At(bytes, at);
      float value = 0;
      std::memcpy(&value, bytes.data() + at + 4, 4);
      if (k == 0) first = value;
      EXPECT_GT(time, previous) << k;
      EXPECT_GE(time, kStart);
      // first + k in every record means each stored record came from the next poll, none missed or
      // repeated.
      EXPECT_EQ(value, first + static_cast<float>(k)) << k;
      previous = time;
    }
    // first lies in [host * 1000, host * 1000 + 997 - total), so poll % 997 did not wrap within
    // the stored records and the +k check holds.
    EXPECT_GE(first, host * 1000.0f);
    EXPECT_LT(first, host * 1000.0f + 997 - total);
  }
  // The rack CPU that offers version 1 is not polled: its machine's file
  // holds no record.
  StorageHeader mill{};
  ASSERT_EQ(ReadStorageHeader(StoragePath(dir_.Path(), "Plant", "North", "Mill", kDatMarker), mill), "");
  EXPECT_EQ(mill.total, 0);
  std::vector<EventEntry> events;
  ASSERT_EQ(ReadEventLog(log_.Path(), events), "");
  // Only the two program events, newest first: stopped, then started.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].code, kEventStopped);
  EXPECT_EQ(events[1].code, kEventStarted);
  EXPECT_EQ(events[1].category, kEventProgram);
  const auto lines = Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Message 569"), lines.end());
}

// host1's live values are all 9, and its polls fail at odd times. Records stamped at odd times
// must be zero and the others 9, and a failure reports "Message 308".
TEST_F(MonitoringTest, FailedPollsGiveZeroedStampedSamples) {
  network_.Host("host1", {2, [](int64_t, LiveValues& values) { values.fill(9); },
                          [](int64_t time) { return time % 2 == 1; }});
  Monitoring monitoring(Deps());
  ASSERT_TRUE(monitoring.Start(dir_.Path(), "Plant"));
  ASSERT_TRUE(RunUntilStored({"Pump"}, 6));
  EXPECT_TRUE(monitoring.Stop());
  StorageContents contents;
  ASSERT_EQ(ReadStorageFile(StoragePath(dir_.Path(), "Plant", "North", "Pump", kDatMarker),
                            std::nullopt, contents),
            "");
  ASSERT_GE(contents.records.size(), 4u);
  for (const auto& record : contents.records)
    EXPECT_EQ(record.values[0], record.time % 2 == 1 ? 0.0f : 9.0f) << record.time;
  const auto lines = Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Message 308"), lines.end());
}

}  // namespace
}  // namespace rz
