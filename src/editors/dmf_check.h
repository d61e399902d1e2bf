// The pairing rule of a DMF dual function: both first outputs of its pair
// used, of an RMS-type detection and measuring the same quantity.
#pragma once

#include <optional>

#include "cardcfg/card_config.h"

namespace rz {

// Checks pair `pair` (0 or 1) for DMF. On success the dual output's unit is
// preset to the first single function's first output unit and the unit class
// to which the dual output's units are narrowed is returned; on failure
// nullopt, after message 662, 664 or 663 when `show_messages`.
std::optional<int> DmfUnitClass(CardConfig& config, int pair, bool show_messages);

}  // namespace rz
