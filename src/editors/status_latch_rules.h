// Rules of the status latch window: every indicator of its three pages as a
// table row (the latch word and bit it shows, its colour and counter), and
// the filling of the indicators and the five counters from a latch block.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "comms/card_route.h"

namespace rz {

inline constexpr int kLatchWords = 9;
inline constexpr int kLatchCounters = 5;
// Indices of the standard 16-colour palette.
inline constexpr int kColourMagenta = 5;
inline constexpr int kColourLightBlue = 9;
inline constexpr int kColourLightRed = 12;
inline constexpr int kColourYellow = 14;
inline constexpr int kColourWhite = 15;

using LatchWords = std::array<uint16_t, kLatchWords>;

// Control names: the pages repeat the same indicator names in every group
// (B1..B12 in C1..C4), so each indicator's control is named "<group>_<name>"
// ("C3_B7", "S2_B1", "C12_B4", "E_TRACK_B2").
struct LatchIndicator {
  int page;            // 1..3: StatusLatch1..StatusLatch3
  std::string group;   // "C1", "S2", "C34", "E_PROC"
  std::string name;    // "B1".."B12"
  int word;            // 0..8 of the latch block
  int bit;             // 0..15
  int colour;          // palette index when the bit is set
  int counter;         // 1..5, or 0 for none
  int label = 0;       // ZDUCMessages number of its own label, 0 when a row label names it
  std::string Id() const { return group + "_" + name; }
};

// Every indicator of the three pages, page by page.
const std::vector<LatchIndicator>& LatchIndicators();

// The nine latch words of a latch answer (status word first); nullopt when
// the answer is too short.
std::optional<LatchWords> LatchWordsOf(const Words& answer);

struct LatchView {
  std::vector<int> colours;  // per indicator of LatchIndicators()
  std::array<int, kLatchCounters> counts{};
  std::array<int, kLatchCounters> count_colours{};
};
LatchView FillLatches(const LatchWords& words);

}  // namespace rz
