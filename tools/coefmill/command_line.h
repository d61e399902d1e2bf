// coefmill's command line: "NO_MR" first when the request has no low edge,
// then the inspection options --response F1,F2,... and --poles.
#pragma once

#include <string>
#include <vector>

namespace rz::coefmill {

struct CommandLine {
  bool no_low_edge = false;          // "NO_MR"
  std::vector<double> response_hz;   // --response: frequencies to report
  bool response = false;
  bool poles = false;                // --poles: report the largest pole radius
};

// False with `error` set on an unknown argument or a bad frequency list.
bool ParseCommandLine(const std::vector<std::string>& arguments, CommandLine& line,
                      std::string* error);

}  // namespace rz::coefmill
