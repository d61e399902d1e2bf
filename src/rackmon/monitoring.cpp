// Network monitoring: the tree, and the start and stop of its threads.
#include "rackmon/monitoring.h"

#include <cstring>

#include "base/fixed_text.h"
#include "database/database_paths.h"
#include "database/names.h"
#include "database/rack_file.h"
#include "database/rack_settings.h"
#include "database/rack_settings2.h"
#include "database/record_files.h"

namespace rz {
namespace {

// The start wait polls every 5 ms up to 200 times, about one second; each stop wait polls every 25
// ms up to 40 times, also about one second per thread.
constexpr int kStartPollMs = 5;
constexpr int kStartPolls = 200;
constexpr int kStopPollMs = 25;
constexpr int kStopPolls = 40;

// Dual outputs take their deadband by function (0 or 1) and always store output 0. Single outputs
// index the eight-entry table by 2 × function + output, so function 2, output 1 takes entry 5. An
// index out of range leaves the deadband at the zero of the value-initialised definition.
ValueDefinition OutputDefinition(const MonitoredPoint& point, const PointOutput& output,
                                 const SlotDeadbands& deadbands) {
  ValueDefinition definition{};
  definition.kind = output.dual ? kValueDual : kValueSingle;
  SetText(definition.tag, output.tag);
  definition.slot = point.slot;
  definition.index = output.function;
  definition.output = output.dual ? 0 : output.output;
  const int at = 2 * output.function + output.output;
  if (output.dual) {
    if (output.function >= 0 && output.function < 2)
      definition.deadband = deadbands.dual_output[output.function];
  } else if (at >= 0 && at < 8) {
    definition.deadband = deadbands.single_output[at];
  }
  definition.fsd = output.fsd;
  definition.unit = output.unit;
  definition.detection = output.detection;
  // At most four alarms are copied; a shorter list leaves the remaining alarms zeroed.
  for (size_t a = 0; a < output.alarms.size() && a < 4; ++a) definition.alarms[a] = output.alarms[a];
  return definition;
}

ValueDefinition SpeedDefinition(const MonitoredPoint& point, const SlotDeadbands& deadbands) {
  ValueDefinition definition{};
  definition.kind = kValueSpeed;
  SetText(definition.tag, point.tag);
  definition.slot = point.slot;
  definition.index = point.channel;
  // Only channels 0 and 1 have a speed deadband; any other channel keeps deadband 0.
  if (point.channel >= 0 && point.channel < 2) definition.deadband = deadbands.speed[point.channel];
  definition.fsd = point.speed_unit;
  // The two speed alarms lie from offset 44 on, over unit and detection.
  auto* bytes = reinterpret_cast<uint8_t*>(&definition);
  // At most two alarms are copied as raw bytes, so the layout must leave room for two LevelAlarm
  // records from kSpeedAlarmsOffset onward.
  for (size_t a = 0; a < point.speed_alarms.size() && a < 2; ++a)
    std::memcpy(bytes + kSpeedAlarmsOffset + a * sizeof(LevelAlarm), &point.speed_alarms[a],
                sizeof(LevelAlarm));
  return definition;
}

// Compares names with SameName, not ==. The pointer stays valid while racks are added because the
// vector holds owning pointers.
MonitoredRack* FindRack(MonitorTree& tree, const std::string& name) {
  for (auto& rack : tree.racks)
    if (SameName(rack->name, name)) return rack.get();
  return nullptr;
}

// Both station and machine name must match. The pointer points into rack.machines, so the next
// push_back on that vector can invalidate it.
MonitoredMachine* FindMachine(MonitoredRack& rack, const std::string& station,
                              const std::string& name) {
  for (MonitoredMachine& machine : rack.machines)
    if (SameName(machine.station, station) && SameName(machine.name, name)) return &machine;
  return nullptr;
}

MonitoredMachine NewMachine(const std::string& area, const std::string& database,
                            const MonitoredPoint& point) {
  MonitoredMachine machine;
  machine.database = database;
  machine.station = point.station;
  machine.name = point.machine;
  // When the machine record cannot be read, the defaults stay: storage on, 60 s, 1 s and 3600 s.
  // Read intervals are raised to at least 1 s, but storage_on is taken as stored.
  if (auto record = ReadMachine(MachinePath(area, database, point.station, point.machine))) {
    machine.storage_on = record->record.setting_a;
    machine.interval = std::max(1, record->record.setting_b);
    machine.alarm_interval = std::max(1, record->record.setting_c);
    machine.average_period = std::max(1, record->record.setting_d);
  }
  machine.dat_path = StoragePath(area, database, point.station, point.machine, kDatMarker);
  machine.avg_path = StoragePath(area, database, point.station, point.machine, kAvgMarker);
  return machine;
}

}  // namespace

std::vector<ValueDefinition> MonitoredMachine::Definitions() const {
  std::vector<ValueDefinition> definitions;
  for (const MonitoredValue& value : values) definitions.push_back(value.definition);
  return definitions;
}

std::vector<ValueDefinition> PointDefinitions(const MonitoredPoint& point,
                                              const RackRecord& rack) {
  auto settings = std::make_unique<RackSettings2>();
  GetRackSettings2(rack, *settings);
  const SlotDeadbands no_deadbands{};
  // A point whose slot is not a valid slot number gets all-zero deadbands.
  const SlotDeadbands& deadbands =
      IsSlotNumber(point.slot) ? settings->deadbands[point.slot] : no_deadbands;
  std::vector<ValueDefinition> definitions;
  // Speed points give one definition and vibration points one per output. Any other kind gives
  // none, which is how BuildMonitorTree leaves such points out.
  if (point.kind == kPointSpeed) {
    definitions.push_back(SpeedDefinition(point, deadbands));
  } else if (point.kind == kPointVibration) {
    for (const PointOutput& output : point.outputs)
      definitions.push_back(OutputDefinition(point, output, deadbands));
  }
  return definitions;
}

std::unique_ptr<MonitorTree> BuildMonitorTree(const std::string& area,
                                              const std::string& database,
                                              const std::vector<MonitoredPoint>& points) {
  auto tree = std::make_unique<MonitorTree>();
  tree->area = area;
  // A single record buffer serves every point.
  auto record = std::make_unique<RackRecord>();
  for (const MonitoredPoint& point : points) {
    if (!point.assigned) continue;
    MonitoredRack* rack = FindRack(*tree, point.rack);
    if (rack == nullptr) {
      auto added = std::make_unique<MonitoredRack>();
      added->name = point.rack;
      // The host is read only when the rack is first added; it stays empty if the record cannot be
      // read.
      if (ReadRackRecord(RackPath(area, database, point.rack), *record))
        added->host = GetText(GetRackSettings(*record).host_name);
      rack = added.get();
      tree->racks.push_back(std::move(added));
    }
    // The buffer is read again for each point because it may still hold another rack's record. An
    // unreadable record is zeroed, so its deadbands come out as 0.
    if (!ReadRackRecord(RackPath(area, database, rack->name), *record)) *record = RackRecord{};
    MonitoredMachine* machine = FindMachine(*rack, point.station, point.machine);
    if (machine == nullptr) {
      rack->machines.push_back(NewMachine(area, database, point));
      machine = &rack->machines.back();
    }
    for (const ValueDefinition& definition : PointDefinitions(point, *record)) {
      // A storage file header holds 144 definitions; records beyond them
      // could not be read back.
      if (machine->values.size() >= static_cast<size_t>(kMaxStoredValues)) break;
      MonitoredValue value;
      value.definition = definition;
      machine->values.push_back(value);
    }
  }
  return tree;
}

// Without an injected pause, the polls sleep on the calling thread.
Monitoring::Monitoring(MonitoringDeps deps) : deps_(std::move(deps)) {
  if (!deps_.pause)
    deps_.pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

Monitoring::~Monitoring() {
  // Stopping here joins the threads, so the tree is not freed under them and no joinable
  // std::thread is destroyed.
  if (Running()) Stop();
}

// done is checked up to times + 1 times, the last time after the final pause. A state reached
// during that pause still counts: 200 polls of 5 ms make about 1 s.
bool Monitoring::WaitFor(const std::function<bool()>& done, int every_ms, int times) {
  for (int k = 0; k < times; ++k) {
    if (done()) return true;
    deps_.pause(every_ms);
  }
  return done();
}

bool Monitoring::Start(const std::string& area, const std::string& database) {
  // A second Start while running does nothing and reports success.
  if (Running()) return true;
  std::vector<MonitoredPoint> points;
  if (!BuildMonitoredPoints(area, database, points)) return false;
  if (deps_.event_log) deps_.event_log->LogProgramEvent(kEventStarted);
  tree_ = BuildMonitorTree(area, database, points);

  AcquisitionContext acquisition{deps_.clock, deps_.links, deps_.status};
  for (auto& rack : tree_->racks)
    rack_threads_.emplace_back([rack = rack.get(), acquisition] { RunAcquisition(*rack, acquisition); });
  StorageContext storage{deps_.clock, deps_.status, deps_.event_log, deps_.header_update};
  storage_thread_ = std::thread([tree = tree_.get(), storage] { RunStorage(*tree, storage); });

  // A storage thread that is slow to report only shows 296; Start still returns true and the level
  // is still dropped.
  if (!WaitFor([this] { return tree_->state.load() >= kStorageRunning; }, kStartPollMs,
               kStartPolls))
    ShowMessage(kCpucMessages, kMsgStartTimeout);
  if (deps_.level) {
    kept_level_ = deps_.level->Level();
    deps_.level->SetLevel(0);
  }
  return true;
}

bool Monitoring::Stop() {
  if (!Running()) return true;
  if (deps_.event_log) deps_.event_log->LogProgramEvent(kEventStopped);
  bool in_time = true;
  // Every rack is flagged before any wait, so the racks wind down together. The storage thread is
  // told to stop only after the rack waits.
  for (auto& rack : tree_->racks) rack->stop.store(1);
  for (auto& rack : tree_->racks) {
    MonitoredRack* r = rack.get();
    if (!WaitFor([r] { return r->state.load() == kRackEnded; }, kStopPollMs, kStopPolls)) {
      ShowError(kCantStopAcquire);
      in_time = false;
    }
  }
  tree_->run.store(kStopCommand);
  if (!WaitFor([this] { return tree_->state.load() == kStorageEnded; }, kStopPollMs, kStopPolls)) {
    ShowMessage(kCpucMessages, kMsgStopTimeout);
    in_time = false;
  }
  // The tree is freed only after every thread that uses it has ended, even
  // when one needed longer than its wait.
  for (std::thread& thread : rack_threads_) thread.join();
  rack_threads_.clear();
  storage_thread_.join();
  tree_.reset();
  // The level saved by Start is restored only after the tree is freed.
  if (deps_.level) deps_.level->SetLevel(kept_level_);
  return in_time;
}

uint64_t Monitoring::LostSamples() const {
  uint64_t lost = 0;
  // Returns 0 when not running: the counts live in the queues and end with the tree.
  if (tree_)
    for (const auto& rack : tree_->racks) lost += rack->queue.Lost();
  return lost;
}

}  // namespace rz
