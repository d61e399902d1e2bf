// "rack download|upload|status": the card operations through the rack CPU of
// a networked rack, addressed by host and slot.
#pragma once

#include <string>
#include <vector>

#include "rzcfg/commands.h"

namespace rz {

bool IsRackNetworkCommand(const std::vector<std::string>& words);

// rack download FILE --host H --slot S, rack upload FILE --host H --slot S,
// rack status --host H --slot S. `words` starts with "rack".
int RackNetworkCommand(const std::vector<std::string>& words, const ToolContext& context);

void PrintRackNetworkUsage(std::FILE* stream);

}  // namespace rz
