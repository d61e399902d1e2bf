// "events" and "storage": the rzcfg commands that read what network
// monitoring wrote: a database's event log and a machine's storage file.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace rz {

bool IsMonitorCommand(const std::string& word);
// events AREA DB; storage FILE [--last N]. `words` starts with the command.
int RunMonitorCommand(const std::vector<std::string>& words);
void PrintMonitorUsage(std::FILE* stream);

}  // namespace rz
