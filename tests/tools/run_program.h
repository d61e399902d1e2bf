// Runs a built program as a child process and keeps its exit status and
// output for the tests.
#pragma once

#include <string>
#include <vector>

namespace rz::test {

struct ProgramRun {
  int exit_status = -1;  // -1 when the program did not end normally
  std::string out;
  std::string err;
};

// Runs `program` with `arguments` in the current directory; `environment`
// holds extra "NAME=value" settings for the child only.
ProgramRun RunProgram(const std::string& program,
                      const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment = {});

}  // namespace rz::test
