// "monitor": network monitoring of a database run without the main window,
// over the real rack CPU connections, until a number of seconds has passed
// or the process is told to stop (SIGINT, SIGTERM).
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace rz {

struct MonitorRunOptions {
  std::string area;
  std::string database;
  std::optional<int> seconds;  // none: until SIGINT or SIGTERM
};

// AREA DB [--seconds N]; nullopt (reason on standard error) when the words
// do not make a run.
std::optional<MonitorRunOptions> ParseMonitorRun(const std::vector<std::string>& arguments);

// Opens the database's event log, starts monitoring, prints one line a
// second on standard output:
//   second K: racks polled P of R, values stored S, events E
// (counts of that second), then after the stop
//   total: seconds K, polls P, values stored S, events E
// Status-line texts and messages go to standard error. Returns the exit
// status: 0 after a clean stop, also on a signal; 2 when monitoring could
// not start.
int RunMonitor(const MonitorRunOptions& options);

}  // namespace rz
