// System-wide named locks: a lock file in a folder (the configuration area)
// held with flock, so that every program on the machine that takes the same
// name is serialised with this one.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace rz {

// The lock names the monitoring side shares with other programs.
inline constexpr const char* kStorageLockName = "LDX2_STORAGE_MUTEX";
inline constexpr const char* kEventLogLockName = "LDX2_EVENT_LOG_MUTEX";

class NamedLock {
 public:
  // Pauses between attempts while waiting; a test may pass one that
  // advances its own clock.
  using Pause = std::function<void(std::chrono::milliseconds)>;
  using Now = std::function<std::chrono::steady_clock::time_point()>;

  // Creates or opens "<folder>/<name>.lock". Valid() is false when the file
  // cannot be made; Lock then has nothing to take.
  NamedLock(const std::string& folder, const std::string& name);
  // Same, with the clock and pause used by the waits.
  NamedLock(const std::string& folder, const std::string& name, Now now, Pause pause);
  ~NamedLock();
  NamedLock(const NamedLock&) = delete;
  NamedLock& operator=(const NamedLock&) = delete;

  bool Valid() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  // Takes the lock, trying again every few milliseconds until `limit` has
  // passed. False on time-out or when the lock file is not open.
  bool Lock(std::chrono::milliseconds limit);
  void Unlock();
  bool Held() const { return held_; }

 private:
  std::string path_;
  int fd_ = -1;
  bool held_ = false;
  Now now_;
  Pause pause_;
};

// Holds a NamedLock for a scope when the wait succeeded.
class NamedLockHold {
 public:
  NamedLockHold(NamedLock* lock, std::chrono::milliseconds limit)
      : lock_(lock), held_(lock != nullptr && lock->Lock(limit)) {}
  ~NamedLockHold() {
    if (held_) lock_->Unlock();
  }
  NamedLockHold(const NamedLockHold&) = delete;
  NamedLockHold& operator=(const NamedLockHold&) = delete;
  bool Held() const { return held_; }

 private:
  NamedLock* lock_;
  bool held_;
};

}  // namespace rz
