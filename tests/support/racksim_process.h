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

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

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
  if (const char* path = std::getenv("RZ_RACKSIM"); path != nullptr && *path != '\0') return path;
#ifdef RZ_RACKSIM_PATH
  return RZ_RACKSIM_PATH;
#else
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path() / "../../tools/racksim/racksim").lexically_normal().string();
#endif
}

class RacksimProcess {
 public:
  // Starts racksim with `args` and waits (at most 5 s) for its ready line.
  explicit RacksimProcess(const std::vector<std::string>& args = {}) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
      error_ = "pipe failed";
      return;
    }
    stdin_ = in[1];
    stdout_ = out[0];
    const std::string program = RacksimPath();
    std::vector<std::string> all{program, "--watch-stdin"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (spawned != 0) {
      pid_ = -1;
      error_ = "cannot start " + program;
      return;
    }
    ReadReadyLine();
  }

  ~RacksimProcess() { Stop(); }
  RacksimProcess(const RacksimProcess&) = delete;
  RacksimProcess& operator=(const RacksimProcess&) = delete;

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  // The line racksim printed when it was ready.
  const std::string& ReadyLine() const { return line_; }

  // Ends the simulator (SIGTERM) and waits for it; returns its exit status.
  int Stop() {
    int status = -1;
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, &status, 0);
      pid_ = -1;
    }
    if (stdin_ >= 0) ::close(stdin_);
    if (stdout_ >= 0) ::close(stdout_);
    stdin_ = stdout_ = -1;
    return status;
  }

 private:
  void ReadReadyLine() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    char ch = 0;
    while (ch != '\n') {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd pfd{stdout_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&pfd, 1, static_cast<int>(left.count())) <= 0 ||
          ::read(stdout_, &ch, 1) != 1) {
        error_ = "racksim printed no ready line";
        return;
      }
      if (ch != '\n') line_.push_back(ch);
    }
  }

  pid_t pid_ = -1;
  int stdin_ = -1;
  int stdout_ = -1;
  std::string line_;
  std::string error_;
};

}  // namespace rz::test
