// The storage work on samples: value scaling, alarm states and their
// events, the deadband rule, and the timing of ".dat" and ".avg" records.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>

#include "base/fixed_text.h"
#include "rackmon/storage.h"
#include "support/fake_rack_link.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

// The value is divisible by 3600 (499211 hours), so the hour boundaries the tests expect fall at
// kHour plus whole multiples of 3600.
constexpr int64_t kHour = 1797159600;  // 2026-12-13 11:00:00 UTC, a whole hour

// The low 15 bits are a signed number with bit 14 as the sign, scaled by full scale / 16383. For
// example, 0x8000 | 8192 drops bit 15, and 8192 * 1000 / 16383 gives 500.03. 0x7FFF is -1 and
// gives -1000/16383; 0x4000 is -16384.
TEST(StorageScalingTest, OutputWordsAre15BitSignedFractionsOfFullScale) {
  struct Case {
    uint16_t word;
    float expected;
  };
  const Case cases[] = {
      {16383, 1000.0f},             // full scale
      {0x8000 | 8192, 500.03052f},  // bit 15 is not part of the value
      {0x7FFF, -1000.0f / 16383},   // bit 14 is the sign
      {0x4000, -1000.0f * 16384 / 16383},
      {0, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ScaledOutputWord(static_cast<int16_t>(c.word), 1000), c.expected, 1e-3) << c.word;
}

// When bits 0 and 1 are both set, bit 0 wins (0x03 gives state 3). Bits 4 and 5 win over bits 0
// and 1: 0x11 gives state 1 and 0x22 gives state 2. Bit 4 beats bit 5, so 0x30 gives state 1. A
// speed value ignores bit 4 but still takes bit 1.
TEST(StorageAlarmTest, FlagsGiveStatesAndEventCodes) {
  struct Case {
    int32_t kind;
    int16_t flags;
    int state;
    int32_t code;
  };
  const Case cases[] = {
      {kValueSingle, 0x00, 0, kEventNoAlarm}, {kValueSingle, 0x01, 3, kEventBit0},
      {kValueSingle, 0x02, 4, kEventBit1},    {kValueSingle, 0x03, 3, kEventBit0},
      {kValueDual, 0x11, 1, kEventBit4},      {kValueSingle, 0x22, 2, kEventBit5},
      {kValueSingle, 0x30, 1, kEventBit4},    {kValueSpeed, 0x10, 0, kEventNoAlarm},
      {kValueSpeed, 0x02, 4, kEventBit1},
  };
  for (const Case& c : cases) {
    const AlarmReading reading = AlarmFromFlags(c.kind, c.flags);
    EXPECT_EQ(reading.state, c.state) << c.kind << " " << c.flags;
    EXPECT_EQ(reading.code, c.code) << c.kind << " " << c.flags;
  }
}

// One machine watching slot 5 of one rack: speed input 1 and output 2 of
// single function 2 (full scale 1000, deadband 10 %).
class StorageWorkTest : public ::testing::Test {
 protected:
  // The Plant.db folder is created in the temporary area before the event log is opened there
  // under the name Plant.
  void SetUp() override {
    ::mkdir(dir_.File("Plant.db").c_str(), 0777);
    ASSERT_TRUE(log_.Open(dir_.Path(), "Plant"));
    rack_ = std::make_unique<MonitoredRack>();
    rack_->name = "R1";
    MonitoredMachine machine;
    machine.station = "North";
    machine.name = "Pump";
    machine.dat_path = dir_.File("Pump.dat");
    machine.avg_path = dir_.File("Pump.avg");
    ValueDefinition speed{};
    speed.kind = kValueSpeed;
    SetText(speed.tag, "SPEED");
    speed.slot = 5;
    speed.index = 1;
    ValueDefinition output{};
    output.kind = kValueSingle;
    SetText(output.tag, "BRG2");
    output.slot = 5;
    output.index = 2;
    output.output = 1;
    output.fsd = 1000;
    output.deadband = 10;
    machine.values.resize(2);
    machine.values[0].definition = speed;
    machine.values[1].definition = output;
    rack_->machines.push_back(machine);
    tree_.area = dir_.Path();
  }
  // Until Prepare the rack is owned by rack_. Afterwards the tree owns it and rack_ptr_ points at
  // it, so Machine follows whichever currently holds it.
  MonitoredMachine& Machine() { return (rack_ptr_ ? rack_ptr_ : rack_.get())->machines[0]; }
  StorageWork Work() {
    return StorageWork({&clock_, [this](const std::string& l) { lines_.push_back(l); }, &log_});
  }
  // The rack must be moved into the tree before work.Prepare sees it. The pointer is taken
  // afterwards from the tree's unique_ptr, which keeps the same object.
  void Prepare(StorageWork& work, int64_t now) {
    tree_.racks.push_back(std::move(rack_));
    work.Prepare(tree_, now);
    rack_ptr_ = tree_.racks[0].get();
  }
  // A sample with speed word `speed`, output word `output` and its flags.
  static Sample At(int64_t time, int16_t speed, int16_t output, int16_t flags = 0) {
    Sample sample{};
    sample.time = static_cast<int32_t>(time);
    // Slot 5's block starts at (5 - 3) * 66 = 132. Within it, the speed word is at 51, output 2 at
    // 17, and that output's flags four words later at 21.
    const int block = (5 - 3) * 66;
    sample.words[block + 48 + 3] = speed;
    sample.words[block + 8 * 2 + 1] = output;
    sample.words[block + 8 * 2 + 4 + 1] = flags;
    return sample;
  }
  StorageContents Read(const std::string& path) {
    StorageContents contents;
    EXPECT_EQ(ReadStorageFile(path, std::nullopt, contents), "");
    return contents;
  }
  std::vector<EventEntry> Events() {
    std::vector<EventEntry> entries;
    EXPECT_EQ(ReadEventLog(log_.Path(), entries), "");
    return entries;
  }

  test::TempDir dir_;
  test::FakeMonitorClock clock_{kHour};
  std::vector<std::string> lines_;
  EventLog log_{[this](const std::string& l) { lines_.push_back(l); }, [] { return 0; }};
  MonitorTree tree_;
  std::unique_ptr<MonitoredRack> rack_;
  MonitoredRack* rack_ptr_ = nullptr;
};

// Samples arrive once a second from kHour + 1234 to two hours and 30 s later. Value records come
// at the first sample and then on each whole minute. Each average record is stamped with the
// middle of its period: the first period runs from the start to the next hour and holds 3600 -
// 1234 + 1 = 2367 samples. The second is a full hour of output 100, summing 3600 * 100 * 1000 /
// 16383.
TEST_F(StorageWorkTest, OneValueRecordAMinuteAndOneAverageAnHourOnTheHour) {
  StorageWork work = Work();
  const int64_t start = kHour + 1234;  // 11:20:34
  Prepare(work, start);
  for (int64_t t = start; t <= kHour + 2 * 3600 + 30; ++t)
    work.ProcessSample(*rack_ptr_, At(t, static_cast<int16_t>(t % 7), 100));

  const StorageContents dat = Read(Machine().dat_path);
  ASSERT_FALSE(dat.records.empty());
  EXPECT_EQ(dat.records[0].time, start);  // the first sample is stored at once
  for (size_t k = 1; k < dat.records.size(); ++k)
    EXPECT_EQ(dat.records[k].time, (start / 60 + static_cast<int64_t>(k)) * 60) << k;
  EXPECT_EQ(dat.records.back().time, kHour + 2 * 3600);
  // The speed word is stored as it stands, without full-scale scaling, so it equals the record
  // time modulo 7.
  EXPECT_EQ(dat.records[3].values[0], static_cast<float>(dat.records[3].time % 7));

  const StorageContents avg = Read(Machine().avg_path);
  ASSERT_EQ(avg.records.size(), 2u);
  EXPECT_EQ(avg.records[0].time, (start + kHour + 3600) / 2);
  EXPECT_EQ(avg.records[1].time, kHour + 3600 + 1800);
  // 12:00:00 itself starts the second period: it is counted in the first
  // average, and the values of the second are the 3600 samples after it.
  EXPECT_EQ(avg.records[0].averages[1].count, kHour + 3600 - start + 1);
  EXPECT_EQ(avg.records[1].averages[1].count, 3600);
  EXPECT_NEAR(avg.records[1].averages[1].sum, 3600 * 100 * 1000.0 / 16383, 1e-3);
  EXPECT_EQ(avg.records[1].averages[0].minimum, 0.0f);
  EXPECT_EQ(avg.records[1].averages[0].maximum, 6.0f);
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(lines_.empty());
}

// The deadband is 100 units, measured from the last stored value. 3277 is stored by the time tick.
// 4900 moves only 99.07, so it is not stored. 4950 moves 102.12 and is stored. 3276 (199.96) is
// 102.18 away and is stored. 3300 is 1.47 away, so it is not stored.
TEST_F(StorageWorkTest, CrossingTheDeadbandStoresAtOnceWithEvent5) {
  StorageWork work = Work();
  Prepare(work, kHour);
  // 10 % of 1000 is 100 units: 3277 counts are 200.02, 4950 are 302.14,
  // 4900 are 299.09.
  struct Step {
    int16_t word;
    bool stored;
  };
  const Step steps[] = {{3277, true}, {4900, false}, {4950, true}, {3276, true}, {3300, false}};
  int64_t t = kHour;
  size_t records = 0;
  for (const Step& step : steps) {
    work.ProcessSample(*rack_ptr_, At(t, 0, step.word));
    if (step.stored) ++records;
    ASSERT_EQ(Read(Machine().dat_path).records.size(), records) << step.word;
    ++t;
  }
  const auto events = Events();
  ASSERT_EQ(events.size(), 2u);  // the first record needs no event: it is the time tick
  for (const EventEntry& event : events) {
    EXPECT_EQ(event.code, kEventDeadband);
    EXPECT_EQ(GetText(event.value.tag), "BRG2");
    EXPECT_EQ(GetText(event.station), "North");
  }
  // Events come back newest first, so the drop at kHour + 3 precedes the rise at kHour + 2.
  EXPECT_EQ(events[0].time, kHour + 3);
  EXPECT_EQ(events[1].time, kHour + 2);
}

// 16000 counts is about 977 units, far past the deadband, yet nothing is stored. With 29 seconds
// of samples no minute tick arrives either, so the only record is the first one.
TEST_F(StorageWorkTest, ALastStoredValueOf0NeverTriggersTheDeadband) {
  StorageWork work = Work();
  Prepare(work, kHour);
  work.ProcessSample(*rack_ptr_, At(kHour, 0, 0));  // stored by time: last stored 0
  for (int k = 1; k < 30; ++k) work.ProcessSample(*rack_ptr_, At(kHour + k, 0, 16000));
  EXPECT_EQ(Read(Machine().dat_path).records.size(), 1u);
  EXPECT_TRUE(Events().empty());
}

// Flags 0x10 put output 2 in alarm state 1 with code bit 4 for three seconds. Records come each
// second during the alarm and once when it ends at kHour + 4. The samples at kHour + 5 and + 6
// store nothing.
TEST_F(StorageWorkTest, AlarmsAreLoggedAndStoredAtTheAlarmInterval) {
  StorageWork work = Work();
  Prepare(work, kHour);
  work.ProcessSample(*rack_ptr_, At(kHour, 0, 100));
  for (int k = 1; k <= 3; ++k) work.ProcessSample(*rack_ptr_, At(kHour + k, 0, 100, 0x10));
  for (int k = 4; k <= 6; ++k) work.ProcessSample(*rack_ptr_, At(kHour + k, 0, 100, 0));
  // Tick at start, then every second in alarm (C = 1), the record at the
  // end of the alarm, then nothing until the minute (B = 60).
  std::vector<int32_t> times;
  for (const auto& record : Read(Machine().dat_path).records) times.push_back(record.time);
  const auto h = static_cast<int32_t>(kHour);
  EXPECT_EQ(times, (std::vector<int32_t>{h, h + 1, h + 2, h + 3, h + 4}));
  const auto events = Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].code, kEventBit4);
  EXPECT_EQ(events[1].time, kHour + 1);
  EXPECT_EQ(events[0].code, kEventNoAlarm);
  EXPECT_EQ(events[0].time, kHour + 4);
}

TEST_F(StorageWorkTest, MachineWithStorageOffWritesNothing) {
  // The flag is set before Prepare, while Machine() still reaches the rack through rack_. Even
  // samples with alarm flag 1 then store no record and log no event.
  Machine().storage_on = 0;
  StorageWork work = Work();
  Prepare(work, kHour);
  for (int k = 0; k < 5; ++k) work.ProcessSample(*rack_ptr_, At(kHour + k, 0, 100, 1));
  EXPECT_TRUE(Read(Machine().dat_path).records.empty());
  EXPECT_TRUE(Events().empty());
}

}  // namespace
}  // namespace rz
