// The second settings area of a rack record: relay-card slots, storage
// deadbands and the bus assignment, laid out over `RackRecord::settings2`.
//
// Every field is chosen so that zero bytes mean "free" or "unset": a rack
// file whose second area was never written reads as a rack with no relay
// cards, no deadbands and nothing on the bus.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cardcfg/bus_lines.h"  // kBusLines
#include "database/records.h"

namespace rz {

inline constexpr int kRelaySlotEntries = 18;  // entries of E_HBQ_SLOTS
inline constexpr int kRelaysPerRelayCard = 16;
inline constexpr int kBusPairs = 32;          // a raw signal takes lines e and e + 32
inline constexpr int kRawChannelsPerSlot = 16;
inline constexpr int kFirstCardSlot = 3;      // slots that can hold a protection card
inline constexpr int kLastCardSlot = 14;
inline constexpr int kDeadbandChannels = 12;  // 2 speed inputs, 8 single outputs, 2 dual outputs

// Relay-card entry k (0-based) of E_HBQ_SLOTS stands for rack slot k + 1, so
// that entries 2 to 13 are the slots 3 to 14 of the protection cards.
inline constexpr int RelayEntrySlot(int entry) { return entry + 1; }
inline constexpr int SlotRelayEntry(int slot) { return slot - 1; }

// The use of a bus line.
enum class LineUse : uint8_t { kFree = 0, kDiscrete = 1, kRawSignal = 2 };

#pragma pack(push, 1)

// One line of the bus.
struct BusLine {
  uint8_t use;              // LineUse
  uint8_t discrete_signal;  // discrete lines: signal number 1..99 of the source card, 0 none
  uint8_t source_slot;      // discrete lines: slot of the card that drives the line, 0 none
  uint8_t reserved;
  uint32_t relay_entries;   // discrete lines: bit k set when relay-card entry k takes the line
};

// Storage deadbands of one slot, in the engineering unit of each value;
// 0 stores every change.
struct SlotDeadbands {
  float speed[2];
  float single_output[8];  // function f output o at 2 * f + o
  float dual_output[2];
};

struct RackSettings2 {
  uint8_t relay_slot[kRelaySlotEntries];  // 1: the entry's slot holds a relay card
  uint8_t reserved_a[2];
  SlotDeadbands deadbands[kSlotCount];
  BusLine lines[kBusLines];
  // Raw signals: pair + 1 of the lines carrying channel c (0-based) of the
  // card in slot s, at [s][c]; 0 when the channel has no line.
  uint8_t raw_pair[kSlotCount][kRawChannelsPerSlot];
  // Bit r set: relay r + 1 of the relay card of entry k is normally
  // de-energised "(NDE)"; clear "(NE)".
  uint16_t polarity[kRelaySlotEntries];
  uint8_t reserved_b[51860 - 20 - 1008 - 512 - 336 - 36];
};

#pragma pack(pop)

static_assert(sizeof(BusLine) == 8);
static_assert(sizeof(SlotDeadbands) == 48);
static_assert(sizeof(RackSettings2) == sizeof(RackRecord::settings2));
static_assert(offsetof(RackSettings2, relay_slot) == 0);
static_assert(offsetof(RackSettings2, deadbands) == 20);
static_assert(offsetof(RackSettings2, lines) == 1028);
static_assert(offsetof(RackSettings2, raw_pair) == 1540);
static_assert(offsetof(RackSettings2, polarity) == 1876);
static_assert(offsetof(RackSettings2, reserved_b) == 1912);

// A copy of the second area of `record` (RackSettings2 is too big for the
// stack of a worker thread; keep it where the record is).
void GetRackSettings2(const RackRecord& record, RackSettings2& settings);
void PutRackSettings2(RackRecord& record, const RackSettings2& settings);

bool IsCardSlot(int slot);
bool IsRelayEntry(int entry);
int MarkedRelayEntryCount(const RackSettings2& settings);

}  // namespace rz
