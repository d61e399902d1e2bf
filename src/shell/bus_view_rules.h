// The texts of the bus view pages, made from the bus assignment of a rack.
#pragma once

#include <string>
#include <vector>

#include "database/rack_settings2.h"

namespace rz {

// Message numbers of CPUCMessages.
inline constexpr int kMsgRawAssignment = 123;       // slot, channel, line, line + 32
inline constexpr int kMsgDiscreteWithoutLine = 128;  // slot, signal
inline constexpr int kMsgDiscreteRelaySlot = 129;   // relay-card slot, "(NDE)" or "(NE)"
inline constexpr int kMsgDiscreteAssignment = 130;  // line, signal
inline constexpr int kMsgCardSlotLabel = 1187;

// A line of a tree with the lines below it.
struct BusNode {
  std::string text;
  std::vector<BusNode> children;
};

// The relay of a relay card that a discrete line drives: line 3 + r is the
// open-collector line and line 47 + r the raw line of relay r (1..16); 0 for
// any other line.
int RelayOfLine(int line);
// "(NDE)" or "(NE)" for the relay that `line` drives on relay-card entry
// `entry`; a line without a relay of its own reads "(NE)".
std::string PolarityText(const RackSettings2& settings, int entry, int line);

// Message 123 for a raw signal; message 130 for a discrete line, with one
// message 129 below it per relay-card slot that takes it.
BusNode RawSignalNode(int slot, int channel, int pair);
BusNode DiscreteNode(const RackSettings2& settings, int line);

// The whole bus: raw signals by slot and channel, then discrete lines.
std::vector<BusNode> BusTree(const RackSettings2& settings);
// Per card slot of `slots`, its raw signals and the discrete lines it drives.
std::vector<BusNode> CardTree(const RackSettings2& settings, const std::vector<int>& slots);

// What the assignment page shows for the item chosen: a raw channel's pair
// (123, empty when it has none), or a discrete signal's line (130) or the
// lack of one (128).
std::string RawAssignmentText(const RackSettings2& settings, int slot, int channel);
std::string DiscreteAssignmentText(const RackSettings2& settings, int slot, int signal);
// The discrete line that carries `signal` of the card in `slot`; -1 none.
int DiscreteLineOf(const RackSettings2& settings, int slot, int signal);

}  // namespace rz
