// Where the card link and the coefficient generation write their diagnostic
// lines.
#pragma once

#include <functional>
#include <string>

namespace rz {

// Receives one diagnostic line (without its line end).
using DiagnosticSink = std::function<void(const std::string&)>;
// The program's choice: diagnostic lines on standard output.
void WriteDiagnosticToStdout(const std::string& line);
// The command-line tools' choice: standard error, beside their messages.
void WriteDiagnosticToStderr(const std::string& line);

}  // namespace rz
