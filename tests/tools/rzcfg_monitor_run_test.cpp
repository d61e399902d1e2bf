// rzcfg monitor on the demo plant (mkdemo into a fresh area) against
// racksim through the port mapper: the lines a second, the totals against
// the files, and the stop on SIGTERM.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/fixed_text.h"
#include "rackmon/event_log.h"
#include "rackmon/storage_file.h"
#include "run_program.h"
#include "support/racksim_process.h"
#include "support/temp_dir.h"

extern char** environ;

namespace rz {
namespace {

// Database name used both on the monitor command line and in every storage and event-log path the
// tests read back, so it must name what SetUp's mkdemo run creates.
constexpr const char* kDatabase = "DemoPlant";

struct DemoMachine {
  const char* station;
  const char* machine;
};
// Four machines under two stations; the first test checks that each one has a .dat file with at
// least one record and a matching .avg file.
constexpr DemoMachine kMachines[] = {
    {"Unit1", "Turbine1"}, {"Unit1", "FeedPump1"}, {"Unit2", "Turbine2"}, {"Unit2", "FeedPump2"}};

// getline drops each newline and adds no empty element for a trailing one, so "a\nb\n" gives two
// lines; the line-count assertions rely on this.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A file that cannot be opened yields an empty string, which the SIGTERM test's polling loop
// treats as "line not written yet".
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class RzcfgMonitorRunTest : public ::testing::Test {
 protected:
  // Runs before every test in this fixture, including the refused-run cases, so without a port
  // mapper all of them are skipped; an ASSERT failure here stops the test before its body runs.
  void SetUp() override {
    if (!test::EnsurePortMapper()) GTEST_SKIP() << "no port mapper: rpcbind is not running and could not be started";
    const test::ProgramRun demo = test::RunProgram(MKDEMO_PROGRAM, {area_});
    ASSERT_EQ(demo.exit_status, 0) << demo.err;
  }

  // Builds "monitor <area> DemoPlant" followed by the extra options, with TZ=UTC in the child's
  // environment.
  test::ProgramRun Monitor(const std::vector<std::string>& extra) {
    std::vector<std::string> arguments{"monitor", area_, kDatabase};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return test::RunProgram(RZCFG_PROGRAM, arguments, {"TZ=UTC"});
  }

  // The values stored in a machine's ".dat" records, from its header.
  int64_t StoredValues(const DemoMachine& m, StorageHeader& header) {
    // For example, 4 records of 2 values each gives 8. EXPECT rather than ASSERT, so a failed read
    // still returns a product of the caller's zero-initialized header.
    const std::string path = StoragePath(area_, kDatabase, m.station, m.machine, kDatMarker);
    EXPECT_EQ(ReadStorageHeader(path, header), "") << path;
    return int64_t{header.total} * header.value_count;
  }

  test::TempDir dir_;
  // Initialized from dir_, which works only because dir_ is declared first and so constructed
  // first.
  std::string area_ = dir_.File("configuration");
};

TEST_F(RzcfgMonitorRunTest, ThreeSecondsPrintALineEachAndTotalsThatMatchTheFiles) {
  test::RacksimProcess racksim;
  ASSERT_TRUE(racksim.Ok()) << racksim.Error();
  // time() has one-second resolution, so a record stamped in the same second the run started or
  // ended still passes the bounds checks below.
  const auto before = static_cast<int32_t>(std::time(nullptr));
  const test::ProgramRun run = Monitor({"--seconds", "3"});
  const auto after = static_cast<int32_t>(std::time(nullptr));
  ASSERT_EQ(run.exit_status, 0) << run.err;

  const std::vector<std::string> lines = SplitLines(run.out);
  // Three per-second lines and then one total line.
  ASSERT_EQ(lines.size(), 4u) << run.out;
  const std::regex second(R"(second (\d): racks polled (\d) of 2, values stored (\d+), events (\d+))");
  int all_polled_seconds = 0;
  long long stored_by_line = 0;
  long long events_by_line = 0;
  for (int k = 0; k < 3; ++k) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[k], m, second)) << lines[k];
    EXPECT_EQ(std::stoi(m[1]), k + 1);
    // Counts the seconds in which both racks answered; only one such second is required, because
    // the first and last seconds may be partial.
    all_polled_seconds += m[2] == "2" ? 1 : 0;
    stored_by_line += std::stoll(m[3]);
    events_by_line += std::stoll(m[4]);
  }
  EXPECT_GE(all_polled_seconds, 1) << run.out;
  const std::regex total(R"(total: seconds 3, polls (\d+), values stored (\d+), events (\d+))");
  std::smatch t;
  ASSERT_TRUE(std::regex_match(lines[3], t, total)) << lines[3];
  // Two racks polled once a second for three seconds, give or take the
  // first and the last second.
  EXPECT_GE(std::stoi(t[1]), 4);
  EXPECT_LE(std::stoi(t[1]), 10);

  // Every machine stored its first sample at least; the totals are what
  // the files hold.
  int64_t stored = 0;
  // The header totals summed over all four machines must equal the program's reported "values
  // stored" exactly.
  for (const DemoMachine& m : kMachines) {
    SCOPED_TRACE(m.machine);
    StorageHeader header{};
    stored += StoredValues(m, header);
    EXPECT_GE(header.total, 1);
    EXPECT_GE(header.value_count, 1);
    StorageContents contents;
    ASSERT_EQ(ReadStorageFile(StoragePath(area_, kDatabase, m.station, m.machine, kDatMarker),
                              std::nullopt, contents),
              "");
    ASSERT_FALSE(contents.records.empty());
    EXPECT_GE(contents.records.front().time, before);
    EXPECT_LE(contents.records.back().time, after);
    StorageHeader avg{};
    // The averages file is checked only for having as many values per record as the raw file.
    EXPECT_EQ(ReadStorageHeader(StoragePath(area_, kDatabase, m.station, m.machine, kAvgMarker), avg), "");
    EXPECT_EQ(avg.value_count, header.value_count);
  }
  EXPECT_EQ(std::stoll(t[2]), stored);
  // The per-second lines are only bounded by the total, never required to add up to it.
  EXPECT_LE(stored_by_line, stored);

  std::vector<EventEntry> events;
  ASSERT_EQ(ReadEventLog(EventLogPath(area_, kDatabase), events), "");
  // The log reads newest first: the stop event is at the front and the start event at the back.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(std::stoll(t[3]), static_cast<long long>(events.size()));
  EXPECT_LE(events_by_line, static_cast<long long>(events.size()));
  EXPECT_EQ(events.back().code, kEventStarted);
  EXPECT_EQ(events.front().code, kEventStopped);
  EXPECT_EQ(events.front().category, kEventProgram);
}

// Spawned directly rather than through RunProgram so the test can signal it while it runs; stdout
// goes to a file that can be read mid-run.
TEST_F(RzcfgMonitorRunTest, SigtermStopsCleanlyAndLogsTheStop) {
  test::RacksimProcess racksim;
  ASSERT_TRUE(racksim.Ok()) << racksim.Error();
  const std::string out = dir_.File("monitor.out");
  std::string program = RZCFG_PROGRAM;
  std::vector<std::string> words{program, "monitor", area_, kDatabase};
  std::vector<char*> argv;
  // data() gives the non-const char* that posix_spawn wants; words must stay alive until the spawn
  // call returns.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's descriptor 1 is opened on the output file, creating or truncating it.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  // Runs without --seconds until the signal: wait for its second line.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Polls every 20 ms for up to 20 s; if the deadline passes, the signal is still sent and the
  // line checks below report what is missing.
  while (ReadText(out).find("second 2:") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ::kill(pid, SIGTERM);
  int status = -1;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // WIFEXITED requires the program to handle SIGTERM and exit normally; being killed by the signal
  // would fail this.
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);

  const std::vector<std::string> lines = SplitLines(ReadText(out));
  ASSERT_GE(lines.size(), 3u);
  // rfind with position 0 is a starts-with test: the result is 0 only when the line begins with
  // the prefix.
  EXPECT_EQ(lines[1].rfind("second 2: racks polled ", 0), 0u) << lines[1];
  EXPECT_EQ(lines.back().rfind("total: seconds ", 0), 0u) << lines.back();
  std::vector<EventEntry> events;
  ASSERT_EQ(ReadEventLog(EventLogPath(area_, kDatabase), events), "");
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.front().code, kEventStopped);
  EXPECT_EQ(events.back().code, kEventStarted);
}

// Each case is refused: an unknown database, zero seconds, a non-number and a repeated option.
// c.extra[1] is the --seconds value, shown on failure.
TEST_F(RzcfgMonitorRunTest, RefusedRunsExitWithTwoAndPrintNoLine) {
  const struct {
    std::vector<std::string> extra;
    const char* database;
  } cases[] = {
      {{"--seconds", "1"}, "NoSuchPlant"},
      {{"--seconds", "0"}, kDatabase},
      {{"--seconds", "x"}, kDatabase},
      {{"--seconds", "1", "--seconds", "2"}, kDatabase},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments{"monitor", area_, c.database};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    const test::ProgramRun run = test::RunProgram(RZCFG_PROGRAM, arguments, {"TZ=UTC"});
    EXPECT_EQ(run.exit_status, 2) << c.database << " " << c.extra[1];
    EXPECT_EQ(run.out, "") << c.database << " " << c.extra[1];
    EXPECT_NE(run.err, "");
  }
}

}  // namespace
}  // namespace rz
