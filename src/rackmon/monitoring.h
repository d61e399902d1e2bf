// Network monitoring as the main window runs it: the tree built from the
// monitored points of a database, the acquisition and storage threads
// started and stopped with their waits, and the privilege level dropped to
// read only while it runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "database/monitored_points.h"
#include "rackmon/acquisition.h"
#include "rackmon/event_log.h"
#include "rackmon/monitor_clock.h"
#include "rackmon/monitor_tree.h"
#include "rackmon/storage.h"

namespace rz {

inline constexpr int kMsgStartTimeout = 296;
inline constexpr int kMsgStopTimeout = 297;
inline constexpr const char* kCantStopAcquire = "Can't stop acquire thread";

// The privilege level, which monitoring drops to 0 while it runs.
class LevelControl {
 public:
  virtual ~LevelControl() = default;
  virtual int Level() const = 0;
  virtual void SetLevel(int level) = 0;
};

// The value definitions of one claimed point, with its storage deadbands
// taken from the rack record's table of the point's slot.
std::vector<ValueDefinition> PointDefinitions(const MonitoredPoint& point,
                                              const RackRecord& rack);

// Builds the tree of the claimed points: racks by name, machines by station
// and machine name (their records read from the station folders), values.
// Points of boards without value definitions are left out.
std::unique_ptr<MonitorTree> BuildMonitorTree(const std::string& area,
                                              const std::string& database,
                                              const std::vector<MonitoredPoint>& points);

struct MonitoringDeps {
  MonitorClock* clock = nullptr;  // of the threads
  RackLinkFactory links;
  StatusSink status;              // status line; called from any thread
  EventLog* event_log = nullptr;
  LevelControl* level = nullptr;
  // Pauses of the user-interface thread's polls for the thread states.
  std::function<void(int ms)> pause;
  HeaderUpdate header_update = HeaderUpdate::kRingWords;
};

class Monitoring {
 public:
  explicit Monitoring(MonitoringDeps deps);
  ~Monitoring();  // stops a running monitoring
  Monitoring(const Monitoring&) = delete;
  Monitoring& operator=(const Monitoring&) = delete;

  // Logs event 6, builds the points and the tree, starts the threads, waits
  // for the storage thread (296 when it does not report), drops the level
  // to 0. False when the points could not be built (their message shown).
  bool Start(const std::string& area, const std::string& database);
  // Logs event 7, stops the racks and the storage, restores the level.
  // False when a thread needed longer than its wait (reported).
  bool Stop();
  bool Running() const { return tree_ != nullptr; }
  // Samples lost to full queues since the start.
  uint64_t LostSamples() const;
  // Racks and machines of the running tree (for display).
  const MonitorTree* Tree() const { return tree_.get(); }

 private:
  bool WaitFor(const std::function<bool()>& done, int every_ms, int times);

  MonitoringDeps deps_;
  std::unique_ptr<MonitorTree> tree_;
  std::vector<std::thread> rack_threads_;
  std::thread storage_thread_;
  int kept_level_ = 0;
};

}  // namespace rz
