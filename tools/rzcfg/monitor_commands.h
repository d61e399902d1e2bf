// "monitor", "events" and "storage": the rzcfg commands of network
// monitoring: running it, and reading what it wrote: a database's event log
// and a machine's storage file.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace rz {

bool IsMonitorCommand(const std::string& word);
// monitor AREA DB [--seconds N]; events AREA DB; storage FILE [--last N]. `words` starts with the command.
int RunMonitorCommand(const std::vector<std::string>& words);
void PrintMonitorUsage(std::FILE* stream);

}  // namespace rz
