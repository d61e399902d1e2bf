// The database names of a card's measurement points: for each output and
// speed input the tag, and the station and machine that hold its point.
#pragma once

#include <string>
#include <vector>

#include "cardcfg/card_config.h"

namespace rz {

// What a row shows where nothing is known.
inline constexpr const char* kNoPointName = "-------";

// Messages of ZDUCMessages naming the rows.
inline constexpr int kMsgSingleOutputRow = 1088;  // channel 1..4, output 1..2
inline constexpr int kMsgDualOutputRow = 1089;    // the pair's two channels
inline constexpr int kMsgSpeedInputRow = 178;     // speed input 1..2

struct PointNameRow {
  std::string physical;  // "Channel 1 Output 2"
  std::string point = kNoPointName;
  std::string station = kNoPointName;
  std::string machine = kNoPointName;
};

// Twelve rows: the eight single-channel outputs, the two dual outputs and
// the two speed inputs. A row whose tag is set shows it; station and machine
// come from the machine of the database that claims the row's point (the
// rack's name compared exactly, as the monitoring claims points), when the
// card has that point at all: a connected input with a function whose output
// is used, or a speed input with a source. Station and machine files that
// cannot be read are passed over without a message: this is a display, and
// the tree reports those files itself.
std::vector<PointNameRow> CardPointNames(const std::string& area, const std::string& database,
                                         const std::string& rack, int slot,
                                         const CardConfig& card);

}  // namespace rz
