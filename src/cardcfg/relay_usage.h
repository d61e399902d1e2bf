// Whether a relay of the card record is in use.
#pragma once

#include <cstdint>

#include "cardcfg/card_config.h"

namespace rz {

// The bits of speed_mask that select signals (S1A+..SOK1, S2A+..SOK2); bit 15
// only chooses the combination logic.
inline constexpr int32_t kSpeedSignalBits = 0x03CF;

// A relay is unused when it selects no signal: all masks 0, counting only the
// signal bits of speed_mask; its vote does not matter.
bool RelayUnused(const Relay& relay);

}  // namespace rz
