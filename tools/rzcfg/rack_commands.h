// "rack": the rzcfg commands on one rack file.
#pragma once

#include <string>
#include <vector>

namespace rz {

// Exit status of "rack check" when the rack would not be sent.
inline constexpr int kExitCheckFailed = 1;

// rack show RACKFILE, rack get RACKFILE SLOT OUT.cfg,
// rack put RACKFILE SLOT IN.cfg, rack clear RACKFILE SLOT,
// rack check RACKFILE, rack jumpers RACKFILE SLOT --juc|--hbq.
int RackCommand(const std::vector<std::string>& arguments);

}  // namespace rz
