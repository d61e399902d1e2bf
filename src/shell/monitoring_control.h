// Network monitoring as the main window drives it: the event log of the
// open database, the start and stop of acquisition with their checks, and
// the status texts of the monitoring threads carried to the user-interface
// thread.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "rackmon/event_log.h"
#include "rackmon/monitor_clock.h"
#include "rackmon/monitoring.h"
#include "rackmon/rack_link.h"
#include "ui/command_queue.h"

namespace rz {

// Own messages of CPUCMessages: the acquisition state field E_STATE.
inline constexpr int kMsgAcquisitionRunning = 1300;
inline constexpr int kMsgAcquisitionStopped = 1301;

// What monitoring needs of the main window. Every call comes on the
// user-interface thread.
struct MonitoringHooks {
  // A status-line text; problems of the threads come highlighted.
  std::function<void(const std::string& text, bool highlighted)> status;
  // The level in force and a change of it, which the window shows (menus
  // rebuilt, work windows read-only or editable).
  std::function<int()> level;
  std::function<void(int level)> set_level;
  // Acquisition started or stopped: the state field and the refresh button.
  std::function<void(bool running)> running_changed;
};

class MonitoringControl {
 public:
  MonitoringControl(std::string area, MonitoringHooks hooks, RackLinkFactory links);
  ~MonitoringControl();  // stops a running acquisition, closes the log
  MonitoringControl(const MonitoringControl&) = delete;
  MonitoringControl& operator=(const MonitoringControl&) = delete;

  // The log of `database`, opened unless it is open already; `reopen`
  // opens it afresh (a database selected again), except while acquisition
  // writes to it.
  void OpenLog(const std::string& database, bool reopen = false);
  void CloseLog();
  // The database whose log is open; empty when none is.
  const std::string& LogDatabase() const { return log_database_; }
  EventLog& Log() { return *log_; }

  // Starts acquisition for `database` (the open one): refused with message
  // 140 without a database or below level 2. Logs event 6 into that
  // database's log and drops the level to 0 while it runs.
  bool Start(const std::string& database);
  // Logs event 7, stops the threads and restores the level. Nothing when
  // acquisition does not run.
  bool Stop();
  bool Running() const { return monitoring_ && monitoring_->Running(); }
  // The database acquisition runs for; empty when stopped.
  const std::string& Database() const { return running_database_; }

 private:
  class LevelHooks;
  // Called from any thread: the newest text waits for the user-interface
  // thread, which shows it.
  void PostStatus(const std::string& text);
  void ShowPostedStatus();

  std::string area_;
  MonitoringHooks hooks_;
  RackLinkFactory links_;
  SystemMonitorClock clock_;
  std::mutex status_mutex_;
  std::string posted_status_;
  CommandQueue queue_;
  std::unique_ptr<EventLog> log_;
  std::string log_database_;
  std::unique_ptr<LevelHooks> level_;
  std::unique_ptr<Monitoring> monitoring_;
  std::string running_database_;
};

}  // namespace rz
