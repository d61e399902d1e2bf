// The monitoring tree: racks with their sample queues and thread states,
// the machines that watch each rack, and the values of each machine.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/records.h"
#include "rackmon/sample_queue.h"
#include "rackmon/value_definition.h"

namespace rz {

// Run commands and states of the root.
inline constexpr int kRunCommand = 6;
inline constexpr int kStopCommand = 1;
inline constexpr int kStorageCreated = 0;
inline constexpr int kStorageRunning = 5;
inline constexpr int kStorageEnded = 7;
// Rack thread states.
inline constexpr int kRackCreated = 3;
inline constexpr int kRackRunning = 2;
inline constexpr int kRackEnded = 4;

struct MonitoredValue {
  ValueDefinition definition{};
  int alarm_state = 0;  // 0 none, 1 to 4 from the flags
  float current = 0;
  double sum = 0;
  float minimum = 0;
  float maximum = 0;
  int32_t count = 0;
  float last_stored = 0;
};

struct MonitoredMachine {
  std::string database;
  std::string station;
  std::string name;
  // Settings A (storage on), B (interval, s), C (interval in alarm, s),
  // D (averaging period, s).
  int32_t storage_on = 1;
  int32_t interval = 60;
  int32_t alarm_interval = 1;
  int32_t average_period = 3600;
  std::string dat_path;
  std::string avg_path;
  bool in_alarm = false;
  bool changed = false;
  int64_t next_storage = 0;
  int64_t next_average = 0;
  int64_t last_average = 0;
  std::vector<MonitoredValue> values;

  std::vector<ValueDefinition> Definitions() const;
};

struct MonitoredRack {
  std::string name;
  std::string host;
  SampleQueue queue;
  std::atomic<int> stop{0};
  std::atomic<int> state{kRackCreated};
  std::vector<MonitoredMachine> machines;
  uint64_t lost_reported = 0;  // storage thread only
};

struct MonitorTree {
  std::string area;
  std::atomic<int> run{kRunCommand};
  std::atomic<int> state{kStorageCreated};
  std::vector<std::unique_ptr<MonitoredRack>> racks;
};

}  // namespace rz
