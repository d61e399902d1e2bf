// Diagnostic lines on the standard streams.
#include "comms/diagnostics.h"

#include <cstdio>

namespace rz {

void WriteDiagnosticToStdout(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void WriteDiagnosticToStderr(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace rz
