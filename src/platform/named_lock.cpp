// System-wide named locks on lock files with flock.
#include "platform/named_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace rz {
namespace {
// Pause between non-blocking attempts while Lock waits.
constexpr std::chrono::milliseconds kRetryPause{5};
}  // namespace

NamedLock::NamedLock(const std::string& folder, const std::string& name)
    : NamedLock(folder, name, [] { return std::chrono::steady_clock::now(); },
                [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }) {}

NamedLock::NamedLock(const std::string& folder, const std::string& name, Now now, Pause pause)
    : path_(folder + "/" + name + ".lock"), now_(std::move(now)), pause_(std::move(pause)) {
  // The file stays open for the object's life; on failure fd_ is -1, so Valid() is false and Lock
  // returns false.
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

NamedLock::~NamedLock() {
  Unlock();
  if (fd_ >= 0) ::close(fd_);
}

bool NamedLock::Lock(std::chrono::milliseconds limit) {
  if (fd_ < 0) return false;
  // A second Lock on the same object returns at once.
  if (held_) return true;
  const auto deadline = now_() + limit;
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      return true;
    }
    // Only a busy lock or an interrupted call is retried; any other error ends the wait.
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    // The deadline is checked after an attempt, so a zero limit still tries once.
    if (now_() >= deadline) return false;
    pause_(kRetryPause);
  }
}

void NamedLock::Unlock() {
  if (!held_) return;
  ::flock(fd_, LOCK_UN);
  held_ = false;
}

}  // namespace rz
