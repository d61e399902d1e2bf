// The storage thread of network monitoring: drains each rack's samples,
// updates the values of the machines that watch the rack, logs their
// events, and writes the machines' ".dat" and ".avg" records.
#pragma once

#include <chrono>
#include <cstdint>

#include "rackmon/event_log.h"
#include "rackmon/monitor_clock.h"
#include "rackmon/monitor_tree.h"
#include "rackmon/status_sink.h"
#include "rackmon/storage_file.h"

namespace rz {

inline constexpr std::chrono::milliseconds kStorageLockWait{15000};
inline constexpr int kStorageCycleMs = 100;
inline constexpr int kMsgSamplesLost = 1253;  // rack, samples lost in total

struct StorageContext {
  MonitorClock* clock = nullptr;
  StatusSink status;
  EventLog* event_log = nullptr;  // may be null: no events are logged
  HeaderUpdate header_update = HeaderUpdate::kRingWords;
};

// The engineering value of a 15-bit signed output word (bit 15 dropped,
// bit 14 the sign) for the full scale `fsd`.
float ScaledOutputWord(int16_t word, int32_t fsd);

// Value word and flags of `definition` in `sample`.
struct ValueReading {
  int16_t word = 0;
  int16_t flags = 0;
};
ValueReading ReadValue(const Sample& sample, const ValueDefinition& definition);

// Alarm state and event code that `flags` give a value of `kind`.
struct AlarmReading {
  int state = 0;
  int32_t code = kEventNoAlarm;
};
AlarmReading AlarmFromFlags(int32_t kind, int16_t flags);

// The work of the storage thread on one machine or rack, callable without
// the thread.
class StorageWork {
 public:
  explicit StorageWork(StorageContext context) : context_(std::move(context)) {}

  // Times and flags of every machine from `now`, and their files prepared.
  void Prepare(MonitorTree& tree, int64_t now);
  // Updates the rack's machines from one sample; `now` is the sample's
  // acquisition time, so that samples that waited in the queue are stored
  // at the time they were taken.
  void ProcessSample(MonitoredRack& rack, const Sample& sample);
  // Takes every waiting sample of the rack; reports newly lost samples.
  void DrainRack(MonitoredRack& rack);

 private:
  void ProcessMachine(MonitoredMachine& machine, const Sample& sample);
  void WriteValues(MonitoredMachine& machine, int64_t now);
  void WriteAverages(MonitoredMachine& machine, int64_t now);

  StorageContext context_;
};

// The thread body: state 5, prepare, drain every rack under the lock
// "LDX2_STORAGE_MUTEX" every 100 ms until the run command is stop, state 7.
void RunStorage(MonitorTree& tree, StorageContext context);

}  // namespace rz
