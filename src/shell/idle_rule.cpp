// The idle rule: back to read only after half an hour without user input.
#include "shell/idle_rule.h"

#include <utility>

#include "base/messages.h"
#include "base/privilege_level.h"
#include "shell/command_codes.h"
#include "shell/privileges.h"

namespace rz {

// last_activity_ is read from clock_ after clock_ has been moved in. This works because clock_ is
// declared before last_activity_, so it is initialised first.
IdleRule::IdleRule(Clock clock)
    : clock_(std::move(clock)), last_activity_(clock_()) {}

void IdleRule::NoteActivity() { last_activity_ = clock_(); }

bool IdleRule::OncePerSecond(int level) {
  const int64_t now = clock_();
  // The limit is strict. With 1800 s, exactly 1800 s without input still returns false and 1801 s
  // fires. Levels at or below kReadOnly never fire, however long the user is idle.
  if (level <= kReadOnly || now - last_activity_ <= kIdleLimitSeconds) {
    return false;
  }
  // Restarting the idle time here means the next report can only come after another full limit of
  // idleness.
  last_activity_ = now;
  return true;
}

bool IdleRule::Check(Privileges& privileges,
                     const std::function<void(int command)>& send_command) {
  if (!OncePerSecond(privileges.Level())) return false;
  RevertToReadOnly(privileges, send_command);
  return true;
}

void RevertToReadOnly(Privileges& privileges,
                      const std::function<void(int command)>& send_command) {
  privileges.SetLevel(kReadOnly);
  ShowInformation(MessageOr(kCpucMessages, 161,
                            "Reverting to Read-Only Privilege level"));
  // With an empty send_command, only the level and the message change.
  if (send_command) send_command(kCmdSetReadOnly);
}

}  // namespace rz
