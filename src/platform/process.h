// Child processes: start a program and wait for its exit status, or start one without waiting.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace rz {

struct ProcessResult {
  bool started = false;
  bool exited = false;   // ended normally (not by a signal)
  int exit_status = -1;  // valid when `exited`
  int signal = 0;        // the signal that ended it, when not `exited`
  bool timed_out = false;  // ended by us at its time limit
  std::string error;     // OS reason when not started or not waited for
  bool ok() const { return started && exited && exit_status == 0; }
};

// Runs `program` with `arguments` (argument zero is `program` itself) and
// blocks until it ends. No shell is involved, so arguments are passed as
// they are. With `pass_environment` false the child gets an empty
// environment. The child leads a process group of its own; with a
// `time_limit` above zero the whole group is killed when the limit passes
// (the result is then `timed_out`, never ok), so that neither the child nor
// anything it started can hold the caller.
ProcessResult RunAndWait(const std::string& program,
                         const std::vector<std::string>& arguments,
                         bool pass_environment,
                         std::chrono::milliseconds time_limit = std::chrono::milliseconds::zero());

// Starts `program` without waiting for it: `arguments` is the whole argument
// vector, arguments[0] being the name the program is shown with. The child
// keeps the environment. The child is reaped in the background when it
// ends, so no zombie is left. `started` tells whether it was started.
ProcessResult StartDetached(const std::string& program,
                            const std::vector<std::string>& arguments);

}  // namespace rz
