// Where a command-line tool finds the message text files, and opening the
// message tables from them.
#pragma once

#include <string>
#include <vector>

namespace rz {

// The folders in which the tool looks for message text files, first choice
// first: $RZ_DATABASE when set, "../Database" beside the folder of the
// executable (as `argv0` names it), then "../Database" relative to the
// current directory, as the configurator itself has it.
std::vector<std::string> MessageFolders(const std::string& argv0);

// Reads msg_en.txt and cpuc_en.txt from the first folder that holds each and
// opens ZDUCMessages and CPUCMessages with them for the rest of the process.
// A file that is missing is passed over quietly: messages then fall back to
// their literal texts. A file that is found but unreadable reports why.
void OpenMessageTables(const std::vector<std::string>& folders);

}  // namespace rz
