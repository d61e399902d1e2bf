// The storage thread: values, alarm states, deadband events and the storage
// file records of every monitored machine.
#include "rackmon/storage.h"

#include <cmath>

#include "platform/named_lock.h"

namespace rz {
namespace {

// Words of a slot block.
constexpr int kGroupWords = 8;
constexpr int kFlagsOffset = 4;
constexpr int kFirstDualGroup = 4;
constexpr int kSpeedWords = 48;

// A value is in alarm in states 1 to 4, the states AlarmFromFlags gives for set flags; 0 is no
// alarm.
bool InAlarm(const MonitoredMachine& machine) {
  for (const MonitoredValue& value : machine.values)
    if (value.alarm_state >= 1 && value.alarm_state <= 4) return true;
  return false;
}

// The deadband of a value in its own units: percent of 655.33 for a speed,
// percent of the full scale for an output.
double DeadbandUnits(const ValueDefinition& definition) {
  // A speed deadband of 2 gives 1310.66; an output deadband of 5 with full scale 200 gives 10.
  if (definition.kind == kValueSpeed) return definition.deadband * 655.33;
  return definition.deadband * definition.fsd * 0.01;
}

void Accumulate(MonitoredValue& value) {
  // The first sample after a reset (count 0) replaces sum, minimum and maximum instead of adding
  // to the previous period's.
  if (value.count == 0) {
    value.sum = value.current;
    value.minimum = value.current;
    value.maximum = value.current;
  } else {
    value.sum += value.current;
    if (value.current > value.maximum)
      value.maximum = value.current;
    else if (value.current < value.minimum)
      value.minimum = value.current;
  }
  ++value.count;
}

}  // namespace

float ScaledOutputWord(int16_t word, int32_t fsd) {
  // Bit 15 is masked off and bit 14 then acts as the sign: 0x3FFF gives +fsd, 0x4000 gives -16384
  // and so -fsd times 16384/16383, and 0x2000 with fsd 100 gives about 50.003.
  int32_t value = static_cast<uint16_t>(word) & 0x7FFF;
  if (value & 0x4000) value -= 0x8000;
  return static_cast<float>(static_cast<double>(value) * fsd / 16383.0);
}

ValueReading ReadValue(const Sample& sample, const ValueDefinition& definition) {
  const int slot = definition.slot;
  switch (definition.kind) {
    case kValueSpeed: {
      // Speeds sit from word 48, three words each, with the flags two words after the value.
      const int base = kSpeedWords + 3 * definition.index;
      return {SampleWord(sample, slot, base), SampleWord(sample, slot, base + 2)};
    }
    case kValueSingle: {
      // Singles use 8-word groups, with the value at the output and the flags 4 words further:
      // index 1, output 2 reads words 10 and 14.
      const int base = kGroupWords * definition.index;
      return {SampleWord(sample, slot, base + definition.output),
              SampleWord(sample, slot, base + kFlagsOffset + definition.output)};
    }
    case kValueDual: {
      // Duals use the groups from the fifth on, with the value at the group start and the flags 4
      // words after it.
      const int base = kGroupWords * (kFirstDualGroup + definition.index);
      return {SampleWord(sample, slot, base), SampleWord(sample, slot, base + kFlagsOffset)};
    }
    default:
      return {};
  }
}

AlarmReading AlarmFromFlags(int32_t kind, int16_t flags) {
  AlarmReading reading;
  if (flags & 0x01)
    reading = {3, kEventBit0};
  else if (flags & 0x02)
    reading = {4, kEventBit1};
  // For singles and duals, bits 0x10 and 0x20 override bits 0x01 and 0x02; a speed looks only at
  // the low two bits; with no bit set the state stays 0 with kEventNoAlarm.
  if (kind == kValueSingle || kind == kValueDual) {
    if (flags & 0x10)
      reading = {1, kEventBit4};
    else if (flags & 0x20)
      reading = {2, kEventBit5};
  }
  return reading;
}

void StorageWork::Prepare(MonitorTree& tree, int64_t now) {
  for (auto& rack : tree.racks) {
    for (MonitoredMachine& machine : rack->machines) {
      // Setting next_storage to now makes the first sample taken at or after now write a value
      // record.
      machine.next_average = NextMultiple(now, machine.average_period);
      machine.next_storage = now;
      machine.last_average = now;
      machine.in_alarm = false;
      machine.changed = false;
      const std::vector<ValueDefinition> definitions = machine.Definitions();
      InitializeFile(machine.dat_path, kDatMarker, definitions, now, context_.status);
      InitializeFile(machine.avg_path, kAvgMarker, definitions, now, context_.status);
    }
  }
}

void StorageWork::DrainRack(MonitoredRack& rack) {
  Sample sample;
  while (rack.queue.Pop(sample)) ProcessSample(rack, sample);
  const uint64_t lost = rack.queue.Lost();
  // Lost() is a running total, so the status line gets it only when it differs from the last total
  // reported.
  if (lost != rack.lost_reported) {
    rack.lost_reported = lost;
    ReportStatus(context_.status, kMsgSamplesLost, rack.name, static_cast<int>(lost));
  }
}

void StorageWork::ProcessSample(MonitoredRack& rack, const Sample& sample) {
  for (MonitoredMachine& machine : rack.machines)
    if (machine.storage_on != 0) ProcessMachine(machine, sample);
}

void StorageWork::ProcessMachine(MonitoredMachine& machine, const Sample& sample) {
  const int64_t now = sample.time;
  for (MonitoredValue& value : machine.values) {
    const ValueDefinition& definition = value.definition;
    const ValueReading reading = ReadValue(sample, definition);
    // Speeds are stored as the raw word, outputs scaled to their full scale.
    value.current = definition.kind == kValueSpeed
                        ? static_cast<float>(reading.word)
                        : ScaledOutputWord(reading.word, definition.fsd);
    Accumulate(value);
    const AlarmReading alarm = AlarmFromFlags(definition.kind, reading.flags);
    // An event is logged on every change of state, including a return to state 0.
    if (alarm.state != value.alarm_state) {
      value.alarm_state = alarm.state;
      if (context_.event_log)
        context_.event_log->LogValueEvent(machine.station, machine.name, sample.time, alarm.code,
                                          definition);
    }
  }

  // changed is recomputed for each sample: it stays set only while some value is beyond its
  // deadband from the last stored value.
  machine.changed = false;
  for (MonitoredValue& value : machine.values) {
    // A value last stored as exactly 0 has no reference to move away from.
    if (value.last_stored == 0 || value.definition.deadband == 0) continue;
    if (std::fabs(double{value.current} - value.last_stored) > DeadbandUnits(value.definition)) {
      machine.changed = true;
      if (context_.event_log)
        context_.event_log->LogValueEvent(machine.station, machine.name, sample.time,
                                          kEventDeadband, value.definition);
    }
  }
  const bool in_alarm = InAlarm(machine);
  const bool alarm_changed = in_alarm != machine.in_alarm;
  machine.in_alarm = in_alarm;
  // A value record is due when the machine's alarm state flips, when the storage time is reached,
  // or when a deadband is crossed.
  if (alarm_changed || now >= machine.next_storage || machine.changed) WriteValues(machine, now);
  if (now >= machine.next_average) WriteAverages(machine, now);
}

void StorageWork::WriteValues(MonitoredMachine& machine, int64_t now) {
  std::vector<float> values;
  for (const MonitoredValue& value : machine.values) values.push_back(value.current);
  // A failed append leaves next_storage and last_stored as they were, so the same condition asks
  // for a record again on the next sample.
  if (!AppendRecord(machine.dat_path, kDatMarker, DatRecord(static_cast<int32_t>(now), values),
                    kDatMessages, context_.status, context_.header_update))
    return;
  // In alarm the next record is due at a multiple of alarm_interval, otherwise at a multiple of
  // interval.
  machine.next_storage =
      NextMultiple(now, machine.in_alarm ? machine.alarm_interval : machine.interval);
  for (MonitoredValue& value : machine.values) value.last_stored = value.current;
}

void StorageWork::WriteAverages(MonitoredMachine& machine, int64_t now) {
  std::vector<AverageOfValue> averages;
  for (const MonitoredValue& value : machine.values)
    averages.push_back({value.sum, value.minimum, value.maximum, value.count});
  // The record carries the middle of the period: a last average at 1000 and now at 1600 give 1300.
  const auto time = static_cast<int32_t>((machine.last_average + now) / 2);
  if (!AppendRecord(machine.avg_path, kAvgMarker, AvgRecord(time, averages), kAvgMessages,
                    context_.status, context_.header_update))
    return;
  machine.last_average = now;
  machine.next_average = NextMultiple(now, machine.average_period);
  // Counts are cleared only after a written record, so after a failure the next attempt averages
  // over the longer period.
  for (MonitoredValue& value : machine.values) value.count = 0;
}

void RunStorage(MonitorTree& tree, StorageContext context) {
  MonitorClock& clock = *context.clock;
  // A lock file that cannot be made leaves storage running without it.
  NamedLock lock(tree.area, kStorageLockName,
                 [&clock] {
                   // The lock reads its time and takes its pauses from the monitor clock, so
                   // waiting for it follows the same clock as the thread.
                   return std::chrono::steady_clock::time_point(
                       std::chrono::milliseconds(clock.NowMs()));
                 },
                 [&clock](std::chrono::milliseconds pause) {
                   clock.SleepMs(static_cast<int>(pause.count()));
                 });
  tree.state.store(kStorageRunning);
  StorageWork work(context);
  work.Prepare(tree, clock.Now());
  // The hold is scoped to one rack's drain, so the lock is taken anew for each rack.
  while (tree.run.load() != kStopCommand) {
    for (auto& rack : tree.racks) {
      // After 15 seconds the rack is processed without the lock.
      NamedLockHold hold(lock.Valid() ? &lock : nullptr, kStorageLockWait);
      work.DrainRack(*rack);
    }
    // Samples wait in each rack's queue during the 100 ms pause; a queue holds 60 samples, one
    // minute at one sample a second.
    clock.SleepMs(kStorageCycleMs);
  }
  // The racks have stopped before the run command: what they queued since
  // the last cycle is still stored.
  for (auto& rack : tree.racks) {
    NamedLockHold hold(lock.Valid() ? &lock : nullptr, kStorageLockWait);
    work.DrainRack(*rack);
  }
  tree.state.store(kStorageEnded);
}

}  // namespace rz
