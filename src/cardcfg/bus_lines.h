// The 64 lines of the rack bus that carry a card's discrete signals, and
// their names as reports and the discrete signal window show them.
#pragma once

#include <string>

namespace rz {

inline constexpr int kBusLines = 64;

// The four groups of bus lines: the line numbers they hold and the name of
// the group.
struct BusLineGroup {
  int first;
  int last;
  const char* name;
};
inline constexpr BusLineGroup kBusLineGroups[] = {
    {0, 3, "JUC"}, {4, 19, "HBQ/OC"}, {20, 47, "KVT"}, {48, 63, "HBQ/RAW"}};

// "JUC#1" for line 0 ... "HBQ/RAW#16" for line 63: the group's name and the
// line's number within the group, counted from 1. Any other number gets
// message 730 of ZDUCMessages (empty when the table is not open).
std::string BusLineName(int line);

}  // namespace rz
