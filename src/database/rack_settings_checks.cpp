// The tacho line and relay-card slot checks of a rack.
#include "database/rack_settings_checks.h"

#include <array>

#include "base/message_table.h"
#include "base/messages.h"

namespace rz {

bool CheckTachoLines(std::span<const SlotCard> cards) {
  struct User {
    int slot = 0;
    int input = 0;
  };
  std::array<User, kTachoLines + 1> first{};  // by line; slot 0 means unused
  bool ok = true;
  for (const SlotCard& card : cards) {
    // Slots without a card configuration have no speed inputs to check.
    if (card.config == nullptr) continue;
    for (int input = 0; input < kSpeedChannels; ++input) {
      const int line = card.config->speed_input[input].tacho_out;
      // A tacho output outside 1 to 8, such as 0, means the input drives no line.
      if (line < 1 || line > kTachoLines) continue;
      User& user = first[line];
      if (user.input == 0) {
        user = {card.slot, input + 1};
        continue;
      }
      ShowMessage(kCpucMessages, kMsgTachoLineTwice, line, user.slot, user.input, card.slot,
                  input + 1);
      ok = false;
    }
  }
  return ok;
}

bool HoldsProtectionCard(const RackRecord& record, int slot) {
  // The slot number is checked first so the slot table is never indexed out of range; only the
  // board kind kBoardZdu4 counts as a protection card.
  return IsSlotNumber(slot) && HasBlock(record, slot) && record.slots[slot].board_kind == kBoardZdu4;
}

bool SetRelaySlot(const RackRecord& record, RackSettings2& settings, int entry, bool marked) {
  // An entry outside 0 to 17 is refused without a message.
  if (!IsRelayEntry(entry)) return false;
  // For example, entry 2 is slot 3.
  const int slot = RelayEntrySlot(entry);
  if (marked) {
    if (HoldsProtectionCard(record, slot)) {
      ShowMessage(kCpucMessages, kMsgRelaySlotHoldsCard, slot);
      return false;
    }
    settings.relay_slot[entry] = 1;
    return true;
  }
  // Only discrete lines count; the first one whose bit for `entry` is set blocks the clear and is
  // the line named in the message.
  for (int line = 0; line < kBusLines; ++line) {
    const BusLine& bus = settings.lines[line];
    if (bus.use == static_cast<uint8_t>(LineUse::kDiscrete) && (bus.relay_entries >> entry & 1u)) {
      ShowMessage(kCpucMessages, kMsgRelaySlotInUse, slot, line);
      return false;
    }
  }
  settings.relay_slot[entry] = 0;
  return true;
}

bool CheckRelaySlots(const RackRecord& record, const RackSettings2& settings) {
  bool ok = true;
  for (int line = 0; line < kBusLines; ++line) {
    const BusLine& bus = settings.lines[line];
    if (bus.use != static_cast<uint8_t>(LineUse::kDiscrete)) continue;
    // All 32 bits are tested, not only the 18 entries, so a bit set at 18 or above also gives
    // message 164, with entry + 1 as its slot.
    for (int entry = 0; entry < 32; ++entry) {
      if ((bus.relay_entries >> entry & 1u) == 0) continue;
      if (!IsRelayEntry(entry) || settings.relay_slot[entry] == 0) {
        ShowMessage(kCpucMessages, kMsgRelaySlotNotMarked, line, RelayEntrySlot(entry));
        ok = false;
      }
    }
    // Checked after the entry bits, so one line can give both 164 and 165; every problem is
    // reported instead of stopping at the first.
    if (!HoldsProtectionCard(record, bus.source_slot)) {
      ShowMessage(kCpucMessages, kMsgLineSourceNoCard, line, static_cast<int>(bus.source_slot));
      ok = false;
    }
  }
  return ok;
}

}  // namespace rz
