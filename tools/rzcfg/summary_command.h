// summary: the rzcfg command that prints the configuration summary of a
// configuration file, as text or as CSV, in one of the three languages.
#pragma once

#include <string>
#include <vector>

namespace rz {

// FILE [--csv] [--lang en|de|fr]: the report on standard output (bold lines
// plain); messages on standard error. kExitOk, or kExitFailure for a usage
// error, message files that cannot be read or a file that cannot be loaded.
// `argv0` locates the message files as the other commands find them.
int SummaryCommand(const std::string& argv0, const std::vector<std::string>& arguments);

}  // namespace rz
