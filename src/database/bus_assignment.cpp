// The rules of the bus assignment.
#include "database/bus_assignment.h"

#include "base/message_table.h"
#include "base/messages.h"
#include "cardcfg/card_config.h"

namespace rz {
namespace {

// Channels are numbered from 1 and stored at index channel - 1, so channel 0 is refused as well as
// any channel past kRawChannelsPerSlot.
bool ValidChannel(int slot, int channel) {
  return IsCardSlot(slot) && channel >= 1 && channel <= kRawChannelsPerSlot;
}

bool ValidLine(int line) { return line >= 0 && line < kBusLines; }

// The stored byte is cast unchecked; callers validate `line` first, because it indexes
// `settings.lines` directly.
LineUse UseOf(const RackSettings2& settings, int line) {
  return static_cast<LineUse>(settings.lines[line].use);
}

// raw_pair stores pair + 1 so that 0 means "no pair": pair 5 is found as a stored 6. Every channel
// of every slot counts, including the caller's own if it is still stored.
bool PairInUse(const RackSettings2& settings, int pair) {
  for (const auto& slot_pairs : settings.raw_pair) {
    for (uint8_t stored : slot_pairs) {
      if (stored == pair + 1) return true;
    }
  }
  return false;
}

void ClearLine(RackSettings2& settings, int line) { settings.lines[line] = BusLine{}; }

// Frees both lines of `pair` once no channel of any card uses it.
void ReleasePair(RackSettings2& settings, int pair) {
  // A pair of -1 (the channel had none) frees nothing, and neither does a pair any channel still
  // uses.
  if (pair < 0 || PairInUse(settings, pair)) return;
  ClearLine(settings, pair);
  ClearLine(settings, pair + kBusPairs);
}

}  // namespace

int RawPairOf(const RackSettings2& settings, int slot, int channel) {
  if (!ValidChannel(slot, channel)) return -1;
  // A stored 0 gives -1 (no pair); a stored 6 gives pair 5.
  return static_cast<int>(settings.raw_pair[slot][channel - 1]) - 1;
}

AssignResult AssignRawSignal(RackSettings2& settings, int slot, int channel, int pair) {
  if (!ValidChannel(slot, channel) || pair < 0 || pair >= kBusPairs) return AssignResult::kInvalid;
  // Both lines are checked before anything is written, so a refusal leaves the settings untouched.
  if (UseOf(settings, pair) == LineUse::kDiscrete ||
      UseOf(settings, pair + kBusPairs) == LineUse::kDiscrete) {
    return AssignResult::kLineTaken;
  }
  // The old pair is read before the slot is overwritten; afterwards it would read as the new pair.
  const int old_pair = RawPairOf(settings, slot, channel);
  settings.raw_pair[slot][channel - 1] = static_cast<uint8_t>(pair + 1);
  // Resetting lines that already carry this pair loses nothing: which channels use a pair lives
  // only in raw_pair.
  for (int line : {pair, pair + kBusPairs}) {
    ClearLine(settings, line);
    settings.lines[line].use = static_cast<uint8_t>(LineUse::kRawSignal);
  }
  // The old pair is released after the new value is stored, so this channel no longer holds it; a
  // move to the same pair frees nothing.
  if (old_pair != pair) ReleasePair(settings, old_pair);
  return AssignResult::kDone;
}

void RemoveRawSignal(RackSettings2& settings, int slot, int channel) {
  const int old_pair = RawPairOf(settings, slot, channel);
  if (old_pair < 0) return;
  // Cleared before the release, otherwise this channel would still count as a user and the pair
  // would never be freed.
  settings.raw_pair[slot][channel - 1] = 0;
  ReleasePair(settings, old_pair);
}

std::vector<int> ChannelsOnLine(const RackSettings2& settings, int slot, int line) {
  std::vector<int> channels;
  // A line that is free or carries a discrete signal yields an empty list.
  if (!IsCardSlot(slot) || !ValidLine(line) || UseOf(settings, line) != LineUse::kRawSignal) {
    return channels;
  }
  // Both lines of a pair map to the same pair number: line `pair + kBusPairs` gives `pair`.
  const int pair = line % kBusPairs;
  for (int channel = 1; channel <= kRawChannelsPerSlot; ++channel) {
    if (RawPairOf(settings, slot, channel) == pair) channels.push_back(channel);
  }
  return channels;
}

AssignResult AssignDiscrete(RackSettings2& settings, int line, int slot, int signal,
                            uint32_t relay_entries) {
  if (!ValidLine(line) || !IsCardSlot(slot) || signal < 1 || signal > kDiscreteSignals) {
    return AssignResult::kInvalid;
  }
  // Bit k is set when relay-card entry k is marked (non-zero).
  uint32_t marked = 0;
  for (int entry = 0; entry < kRelaySlotEntries; ++entry) {
    if (settings.relay_slot[entry] != 0) marked |= 1u << entry;
  }
  // Requested entries 0b0110 with marked entries 0b0011 leave 0b0010.
  const uint32_t entries = relay_entries & marked;
  if (entries == 0) {
    ShowMessage(kCpucMessages, kMsgNoRelaySlotMarked);
    return AssignResult::kNoRelaySlot;
  }
  // A raw-signal line is refused. A discrete line held by another signal is overwritten.
  if (UseOf(settings, line) == LineUse::kRawSignal) return AssignResult::kLineTaken;
  // Frees any other line that carries the same signal of the same slot, so one signal drives one
  // line.
  for (int other = 0; other < kBusLines; ++other) {
    const BusLine& old = settings.lines[other];
    if (other != line && UseOf(settings, other) == LineUse::kDiscrete && old.source_slot == slot &&
        old.discrete_signal == signal) {
      ClearLine(settings, other);
    }
  }
  BusLine& target = settings.lines[line];
  target = BusLine{};
  target.use = static_cast<uint8_t>(LineUse::kDiscrete);
  target.discrete_signal = static_cast<uint8_t>(signal);
  target.source_slot = static_cast<uint8_t>(slot);
  target.relay_entries = entries;
  return AssignResult::kDone;
}

bool RemoveDiscrete(RackSettings2& settings, int line) {
  if (!ValidLine(line) || UseOf(settings, line) != LineUse::kDiscrete) return false;
  ClearLine(settings, line);
  return true;
}

bool SetPolarity(RackSettings2& settings, int entry, int relay, bool de_energised) {
  if (!IsRelayEntry(entry) || relay < 1 || relay > kRelaysPerRelayCard) return false;
  // Relay 1 is bit 0 and relay 16 is bit 15.
  const auto bit = static_cast<uint16_t>(1u << (relay - 1));
  uint16_t& flags = settings.polarity[entry];
  flags = static_cast<uint16_t>(de_energised ? flags | bit : flags & ~bit);
  return true;
}

bool Polarity(const RackSettings2& settings, int entry, int relay) {
  if (!IsRelayEntry(entry) || relay < 1 || relay > kRelaysPerRelayCard) return false;
  // An entry or relay out of range also reads as false, the same as a clear bit.
  return (settings.polarity[entry] >> (relay - 1) & 1u) != 0;
}

}  // namespace rz
