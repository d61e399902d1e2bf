// A simulator (cardsim, racksim) started as a child process for a test: it
// is given a pipe as its standard input and started with --watch-stdin, so
// it also ends when the test process dies; the first line it prints (its
// device path, its ready line) is waited for at most 5 s. The destructor
// sends SIGTERM and reaps it.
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
#include <vector>

extern char** environ;

namespace rz::test {

// The simulator's path: the environment variable `variable` when set, else
// `compiled` (a compile definition, may be null), else `beside_test`
// relative to the test program in the build tree.
inline std::string SimulatorPath(const char* variable, const char* compiled,
                                 const char* beside_test) {
  if (const char* path = std::getenv(variable); path != nullptr && *path != '\0') return path;
  if (compiled != nullptr) return compiled;
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path() / beside_test).lexically_normal().string();
}

class SimulatorProcess {
 public:
  SimulatorProcess(const std::string& program, const std::vector<std::string>& args) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
      error_ = "pipe failed";
      return;
    }
    stdin_ = in[1];
    stdout_ = out[0];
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
    ReadFirstLine(program);
  }

  ~SimulatorProcess() { Stop(); }
  SimulatorProcess(const SimulatorProcess&) = delete;
  SimulatorProcess& operator=(const SimulatorProcess&) = delete;

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  // The first line the simulator printed.
  const std::string& FirstLine() const { return line_; }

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
  void ReadFirstLine(const std::string& program) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    char ch = 0;
    while (ch != '\n') {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd pfd{stdout_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&pfd, 1, static_cast<int>(left.count())) <= 0 ||
          ::read(stdout_, &ch, 1) != 1) {
        error_ = program + " printed no first line";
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
