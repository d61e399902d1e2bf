// The rules of the bus assignment: raw signals on line pairs, discrete
// signals on lines to relay cards, and the relays' polarity.
#pragma once

#include <cstdint>
#include <vector>

#include "database/rack_settings2.h"

namespace rz {

// Message number of CPUCMessages.
inline constexpr int kMsgNoRelaySlotMarked = 124;

enum class AssignResult {
  kDone,
  kNoRelaySlot,  // no marked relay-card slot takes the line (message 124 shown)
  kLineTaken,    // the line, or a line of the pair, carries the other kind of signal
  kInvalid,      // a slot, channel, line, signal or relay out of range
};

// Puts channel `channel` (1..16) of the card in `slot` (3..14) on the pair of
// lines `pair` and `pair` + 32 (pair 0..31). The pair the channel had is
// freed unless another channel still uses it: several channels may share a
// pair, and freeing it under them would leave them on free lines. Nothing
// changes unless the result is kDone.
AssignResult AssignRawSignal(RackSettings2& settings, int slot, int channel, int pair);
// Takes the channel off its pair (freed when no other channel uses it).
void RemoveRawSignal(RackSettings2& settings, int slot, int channel);
// The pair of a channel, -1 when it has none.
int RawPairOf(const RackSettings2& settings, int slot, int channel);
// Channels (1..16) of the card in `slot` that use bus line `line` (0..63),
// ascending.
std::vector<int> ChannelsOnLine(const RackSettings2& settings, int slot, int line);

// Puts discrete signal `signal` (1..99) of the card in `slot` on `line`
// (0..63) to the relay-card entries of `relay_entries` (bit k: entry k).
// Entries that are not marked as relay-card slots are dropped; when none is
// left, message 124 is shown. The line the same signal of the same card was
// on before is freed: one signal drives one line.
AssignResult AssignDiscrete(RackSettings2& settings, int line, int slot, int signal,
                            uint32_t relay_entries);
// Frees a discrete line; a raw-signal line is left alone (false).
bool RemoveDiscrete(RackSettings2& settings, int line);

// Relay `relay` (1..16) of the relay card of entry `entry`: normally
// de-energised "(NDE)" when set, "(NE)" when clear.
bool SetPolarity(RackSettings2& settings, int entry, int relay, bool de_energised);
bool Polarity(const RackSettings2& settings, int entry, int relay);

}  // namespace rz
