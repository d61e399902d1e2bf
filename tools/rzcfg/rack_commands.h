// "rack": the rzcfg commands on one rack file.
#pragma once

#include <string>
#include <vector>

namespace rz {

// rack show RACKFILE, rack get RACKFILE SLOT OUT.cfg,
// rack put RACKFILE SLOT IN.cfg, rack clear RACKFILE SLOT.
int RackCommand(const std::vector<std::string>& arguments);

}  // namespace rz
