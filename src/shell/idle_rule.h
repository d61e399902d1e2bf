// The idle rule: back to read only after half an hour without user input.
#pragma once

#include <cstdint>
#include <functional>

namespace rz {

class Privileges;

class IdleRule {
 public:
  // Seconds on any steady scale; the tests inject their own.
  using Clock = std::function<int64_t()>;
  static constexpr int64_t kIdleLimitSeconds = 1800;

  // The idle time starts at construction.
  explicit IdleRule(Clock clock);

  // A keyboard or mouse event.
  void NoteActivity();

  // Called once a second. True when the level must revert: `level` above 0
  // and more than 1800 s since the last activity. The idle time then starts
  // again, so a revert is reported once.
  bool OncePerSecond(int level);

  // OncePerSecond on the privileges' level and, when it fires,
  // RevertToReadOnly. Returns whether it reverted.
  bool Check(Privileges& privileges,
             const std::function<void(int command)>& send_command);

 private:
  Clock clock_;
  int64_t last_activity_;
};

// Sets level 0, shows message 161 of CPUCMessages as information ("Reverting
// to Read-Only Privilege level" when the table cannot be opened), then sends
// command 10043 so that menus and displays follow.
void RevertToReadOnly(Privileges& privileges,
                      const std::function<void(int command)>& send_command);

}  // namespace rz
