// Child processes: start a program and wait for its exit status, or start one without waiting.
#pragma once

#include <string>
#include <vector>

namespace rz {

struct ProcessResult {
  bool started = false;
  bool exited = false;   // ended normally (not by a signal)
  int exit_status = -1;  // valid when `exited`
  std::string error;     // OS reason when not started or not waited for
  bool ok() const { return started && exited && exit_status == 0; }
};

// Runs `program` with `arguments` (argument zero is `program` itself) and
// blocks until it ends. No shell is involved, so arguments are passed as
// they are. With `pass_environment` false the child gets an empty
// environment.
ProcessResult RunAndWait(const std::string& program,
                         const std::vector<std::string>& arguments,
                         bool pass_environment);

// Starts `program` without waiting for it: `arguments` is the whole argument
// vector, arguments[0] being the name the program is shown with. The child
// keeps the environment. The child is reaped in the background when it
// ends, so no zombie is left. `started` tells whether it was started.
ProcessResult StartDetached(const std::string& program,
                            const std::vector<std::string>& arguments);

}  // namespace rz
