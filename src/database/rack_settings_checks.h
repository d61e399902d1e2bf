// The checks on a rack's settings: the tacho lines before the rack download
// and the relay-card slots.
//
// Relay-card slot rules:
// - An entry of E_HBQ_SLOTS may be marked only when its slot holds no
//   protection card (message 162 with the slot, and the mark is refused).
// - An entry may be cleared only when no discrete line goes to it any more
//   (message 163 with the slot and the first such line, and it stays marked).
// - The rack check finds what an older file or a slot change left behind: a
//   discrete line that goes to an entry not marked (message 164 with the line
//   and the slot), and a discrete line whose source slot holds no protection
//   card (message 165 with the line and the slot).
#pragma once

#include <span>

#include "cardcfg/card_config.h"
#include "database/rack_settings2.h"
#include "database/records.h"

namespace rz {

// Message numbers of CPUCMessages.
inline constexpr int kMsgTachoLineTwice = 125;  // line, slot, input, slot, input
inline constexpr int kMsgRackCheckFailed = 139;
inline constexpr int kMsgRelaySlotHoldsCard = 162;  // slot
inline constexpr int kMsgRelaySlotInUse = 163;      // slot, line
inline constexpr int kMsgRelaySlotNotMarked = 164;  // line, slot
inline constexpr int kMsgLineSourceNoCard = 165;    // line, slot

inline constexpr int kTachoLines = 8;

// The card configuration held by a slot of the rack.
struct SlotCard {
  int slot;
  const CardConfig* config;
};

// Each tacho line (1..8) may be driven by one speed input of the rack. Every
// further user of a line shows message 125 with the line, the slot and input
// (1-based) of its first user, and its own slot and input. True when no line
// is driven twice.
bool CheckTachoLines(std::span<const SlotCard> cards);

// Whether `slot` holds a protection card by the slot table of `record`.
bool HoldsProtectionCard(const RackRecord& record, int slot);

// Marks or clears relay-card entry `entry` by the rules above; true when
// the settings now carry the wish.
bool SetRelaySlot(const RackRecord& record, RackSettings2& settings, int entry, bool marked);

// Messages 164 and 165 for every discrete line that breaks the rules above;
// true when none does.
bool CheckRelaySlots(const RackRecord& record, const RackSettings2& settings);

}  // namespace rz
