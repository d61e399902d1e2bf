// Names of the rack bus lines.
#include "cardcfg/bus_lines.h"

#include <fmt/printf.h>

#include "base/messages.h"

namespace rz {

std::string BusLineName(int line) {
  for (const BusLineGroup& group : kBusLineGroups) {
    if (line >= group.first && line <= group.last)
      return fmt::sprintf("%s#%d", group.name, line - group.first + 1);
  }
  return MessageText(kZducMessages, 730).value_or(std::string());
}

}  // namespace rz
