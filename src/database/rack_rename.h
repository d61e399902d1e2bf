// What follows a rack's new name through the database: the machines that
// take their points from the rack name it.
#pragma once

#include <string>

namespace rz {

// Every machine of every station of `database` whose rack is `old_name`
// gets `new_name`. A machine that cannot be read or written is reported
// (message 200 for a read, 47 for a write) and the others still follow;
// false when any failed.
bool RenameRackInMachines(const std::string& area, const std::string& database,
                          const std::string& old_name, const std::string& new_name);

}  // namespace rz
