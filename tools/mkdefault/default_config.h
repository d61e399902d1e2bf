// The record of a new card, from which every card configuration starts.
#pragma once

#include "cardcfg/card_config.h"

namespace rz {

// A new card in slot 2 with nothing connected and nothing assigned: every
// processing function none, every output and relay unused, every discrete
// signal and analog route unassigned, all texts empty. Values that later
// scaling divides by (full scales, wheel numbers, tacho ratios, the input
// sensitivity and measuring range) are non-zero.
CardConfig MakeDefaultConfig();

}  // namespace rz
