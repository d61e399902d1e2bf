// Child processes: start a program and wait for its exit status, or start one without waiting.
#include "platform/process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace rz {
namespace {

using Clock = std::chrono::steady_clock;

void Describe(int status, ProcessResult& result) {
  if (WIFEXITED(status)) {
    result.exited = true;
    result.exit_status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
    result.error = "ended by signal " + std::to_string(result.signal);
  } else {
    result.error = "ended in an unknown way";
  }
}

// Waits for the child without a limit.
bool WaitFor(pid_t pid, int& status, ProcessResult& result) {
  pid_t waited;
  do {
    waited = ::waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited < 0) {
    result.error = std::strerror(errno);
    return false;
  }
  return true;
}

// Blocks until the child ends or the deadline passes: on a process file
// descriptor when the kernel offers one, else by looking every few
// milliseconds. True when the child has ended (not yet reaped).
bool AwaitEnd(pid_t pid, Clock::time_point deadline) {
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  for (;;) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid) {
      if (pidfd >= 0) ::close(pidfd);
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      if (pidfd >= 0) ::close(pidfd);
      return false;
    }
    if (pidfd >= 0) {
      pollfd pfd{pidfd, POLLIN, 0};
      ::poll(&pfd, 1, static_cast<int>(std::min<int64_t>(left.count(), 1000)));
    } else {
      std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(5)));
    }
  }
}

}  // namespace

ProcessResult RunAndWait(const std::string& program,
                         const std::vector<std::string>& arguments,
                         bool pass_environment, std::chrono::milliseconds time_limit) {
  ProcessResult result;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  char* empty_environment[] = {nullptr};
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A group of its own, so that a time-out can end the child together with
  // whatever it started.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(),
                             pass_environment ? environ : empty_environment);
  posix_spawnattr_destroy(&attributes);
  if (rc != 0) {
    result.error = std::strerror(rc);
    return result;
  }
  result.started = true;
  if (time_limit.count() > 0 && !AwaitEnd(pid, Clock::now() + time_limit)) {
    ::kill(-pid, SIGKILL);
    result.timed_out = true;
  }
  int status = 0;
  if (!WaitFor(pid, status, result)) return result;
  Describe(status, result);
  if (result.timed_out) {
    result.exited = false;
    result.error = "no end within " + std::to_string(time_limit.count()) + " ms; stopped";
  }
  return result;
}

ProcessResult StartDetached(const std::string& program,
                            const std::vector<std::string>& arguments) {
  ProcessResult result;
  std::vector<char*> argv;
  if (arguments.empty()) argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr,
                             argv.data(), environ);
  if (rc != 0) {
    result.error = std::strerror(rc);
    return result;
  }
  result.started = true;
  // Nobody waits for a viewer, but its exit status must still be collected
  // or it stays behind as a zombie for the rest of the session.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return result;
}

}  // namespace rz
