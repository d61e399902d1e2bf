// The process-wide privilege level.
#pragma once

namespace rz {

enum PrivilegeLevel : int {
  kReadOnly = 0,
  kUser = 1,
  kMaster = 2,
  kSuper = 3,
  kTopLevel = 4,  // command line only
};

int CurrentPrivilegeLevel();
void SetPrivilegeLevel(int level);

}  // namespace rz
