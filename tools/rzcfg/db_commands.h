// "db" and "rack": the rzcfg commands on a plant database and its rack files.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace rz {

// Exit status of "db points" when a message stopped the build.
inline constexpr int kExitBuildStopped = 1;

// Whether `word` names one of these commands.
bool IsPlantCommand(const std::string& word);
// Runs "db ..." or "rack ..." (`words` starts with "db" or "rack"). The user
// gave the command, so the questions of an export or import are answered
// yes.
int RunPlantCommand(const std::vector<std::string>& words);
// The lines of these commands for the usage text.
void PrintPlantUsage(std::FILE* stream);

// db tree AREA [--plant], db points AREA DB, db export AREA DB DIR,
// db import MARKER AREA.
int DbCommand(const std::vector<std::string>& arguments);

}  // namespace rz
