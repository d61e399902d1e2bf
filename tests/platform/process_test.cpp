// Child processes: exit statuses, ends by a signal, and the time limit that
// stops a child together with what it started.
#include "platform/process.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <string>

#include "support/temp_dir.h"

namespace rz {
namespace {

using namespace std::chrono_literals;

TEST(RunAndWait, ReportsHowTheChildEnded) {
  struct Case { const char* script; bool ok; bool exited; int status; int signal; };
  const Case cases[] = {
      {"exit 0", true, true, 0, 0},
      {"exit 3", false, true, 3, 0},
      {"kill -TERM $$", false, false, -1, SIGTERM},
      {"kill -KILL $$", false, false, -1, SIGKILL},
  };
  for (const Case& c : cases) {
    const ProcessResult run = RunAndWait("/bin/sh", {"-c", c.script}, false);
    SCOPED_TRACE(c.script);
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.ok(), c.ok);
    EXPECT_EQ(run.exited, c.exited);
    EXPECT_EQ(run.exit_status, c.status);
    EXPECT_EQ(run.signal, c.signal);
    if (c.signal != 0) EXPECT_EQ(run.error, "ended by signal " + std::to_string(c.signal));
  }
}

TEST(RunAndWait, AProgramThatCannotStartSaysWhy) {
  const ProcessResult run = RunAndWait("/nonexistent/program", {}, false);
  EXPECT_FALSE(run.started);
  EXPECT_FALSE(run.ok());
  EXPECT_FALSE(run.error.empty());
}

// The child starts a grandchild and both hang: at the limit both end.
TEST(RunAndWait, TheTimeLimitEndsTheChildAndEverythingItStarted) {
  test::TempDir dir;
  const std::string pid_file = dir.Path() + "/grandchild.pid";
  const auto start = std::chrono::steady_clock::now();
  const ProcessResult run = RunAndWait(
      "/bin/sh", {"-c", "sleep 30 & echo $! > " + pid_file + "; wait"}, false, 300ms);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(run.started);
  EXPECT_TRUE(run.timed_out);
  EXPECT_FALSE(run.ok());
  EXPECT_FALSE(run.error.empty());
  EXPECT_LT(took, 10s);
  pid_t grandchild = 0;
  std::ifstream(pid_file) >> grandchild;
  ASSERT_GT(grandchild, 0);
  // The grandchild was killed with the group; its parent's parent reaps it
  // in its own time, so wait for it to disappear.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  bool gone = false;
  while (!gone && std::chrono::steady_clock::now() < deadline) {
    std::ifstream stat("/proc/" + std::to_string(grandchild) + "/stat");
    std::string pid, name, state;
    gone = !(stat >> pid >> name >> state) || state == "Z";
    if (!gone) std::this_thread::yield();
  }
  EXPECT_TRUE(gone);
}

TEST(RunAndWait, AChildWithinItsLimitIsNotDisturbed) {
  const ProcessResult run = RunAndWait("/bin/sh", {"-c", "exit 0"}, false, 10s);
  EXPECT_TRUE(run.ok());
  EXPECT_FALSE(run.timed_out);
}

}  // namespace
}  // namespace rz
