// The jumper lists of the JUC and HBQ information pages: which jumper of a
// card carries which bus line, as text lines for the status window.
//
// HBQ relay r owns seven jumpers (see HbqRelayJumpers). Of them this system
// sets:
// - the first, as the polarity jumper, when the relay is normally
//   de-energised "(NDE)";
// - the sixth, to the open-collector bus, when line 3 + r (HBQ/OC#r) is a
//   discrete line that goes to this relay card;
// - the seventh, to the raw bus, when line 47 + r (HBQ/RAW#r) is a discrete
//   line that goes to this relay card.
// The other four stay open.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "database/rack_settings2.h"

namespace rz {

inline constexpr int kFirstJucJumper = 300;
inline constexpr int kLastJucJumper = 363;

// JUC jumper number (300..363) of bus line `line` (0..63), and back; -1 out
// of range.
int JucJumperOfLine(int line);
int LineOfJucJumper(int jumper);

// The seven jumper numbers of HBQ relay `relay` (1..16), in their order.
std::array<int, 7> HbqRelayJumpers(int relay);

// Name of discrete signal `signal` (1..99) of a card.
using SignalNamer = std::function<std::string(int signal)>;
// "Signal 12": the name when the caller has none better.
std::string PlainSignalName(int signal);

// The JUC list of the card in `slot`: heading, then per jumper J300..J363
// one line per channel on a raw-signal line, and one for a discrete line this
// card drives.
std::vector<std::string> JucJumperList(const RackSettings2& settings, int slot,
                                       const SignalNamer& signal_name = PlainSignalName);

// The HBQ list of the relay card of entry `entry` (0..17): heading, then per
// relay its set jumpers, and a line holding one blank after each relay that
// gave a line.
std::vector<std::string> HbqJumperList(const RackSettings2& settings, int entry);

}  // namespace rz
