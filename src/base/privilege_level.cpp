// The process-wide privilege level, shared by every thread.
#include "base/privilege_level.h"

#include <atomic>

namespace rz {
namespace {
std::atomic<int> level{kReadOnly};
}

int CurrentPrivilegeLevel() { return level.load(); }
void SetPrivilegeLevel(int value) { level.store(value); }

}  // namespace rz
