// Starts racksim as a child process for a test and stops it again.
//
//   rz::test::RacksimProcess rack({"--versions", "1,2"});
//   ASSERT_TRUE(rack.Ok()) << rack.Error();
//
// racksim registers with the local port mapper, which EnsurePortMapper()
// starts when it is not running. The simulator is found through RZ_RACKSIM
// (environment), else the RZ_RACKSIM_PATH compile definition, else beside
// the test in the build tree (../../tools/racksim/racksim). It is started
// with --watch-stdin, so it also ends when the test process dies; the
// destructor sends SIGTERM and reaps it, and racksim takes its
// registrations back.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/simulator_process.h"

namespace rz::test {

// True when a port mapper answers on this host, after starting rpcbind when
// none did.
inline bool EnsurePortMapper() {
  const auto answers = [] { return std::system("rpcinfo -p 127.0.0.1 >/dev/null 2>&1") == 0; };
  if (answers()) return true;
  if (std::system("rpcbind -w >/dev/null 2>&1") != 0 && std::system("rpcbind >/dev/null 2>&1") != 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    if (answers()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

inline std::string RacksimPath() {
#ifdef RZ_RACKSIM_PATH
  return SimulatorPath("RZ_RACKSIM", RZ_RACKSIM_PATH, "../../tools/racksim/racksim");
#else
  return SimulatorPath("RZ_RACKSIM", nullptr, "../../tools/racksim/racksim");
#endif
}

class RacksimProcess : public SimulatorProcess {
 public:
  // Starts racksim with `args` and waits for its ready line.
  explicit RacksimProcess(const std::vector<std::string>& args = {})
      : SimulatorProcess(RacksimPath(), args) {}
  // The line racksim printed when it was ready.
  const std::string& ReadyLine() const { return FirstLine(); }
};

}  // namespace rz::test
