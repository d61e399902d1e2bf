// Copying the second settings area of a rack record.
#include "database/rack_settings2.h"

#include <cstring>

namespace rz {

// The caller supplies the storage because the area is 51860 bytes; it is copied whole.
void GetRackSettings2(const RackRecord& record, RackSettings2& settings) {
  std::memcpy(&settings, record.settings2, sizeof settings);
}

void PutRackSettings2(RackRecord& record, const RackSettings2& settings) {
  std::memcpy(record.settings2, &settings, sizeof settings);
}

// Slots 3 to 14 inclusive, twelve slots; slots 2 and 15 give false.
bool IsCardSlot(int slot) { return slot >= kFirstCardSlot && slot <= kLastCardSlot; }

// Valid entries are 0 to 17.
bool IsRelayEntry(int entry) { return entry >= 0 && entry < kRelaySlotEntries; }

int MarkedRelayEntryCount(const RackSettings2& settings) {
  int count = 0;
  // Counts every nonzero byte, not only those equal to 1.
  for (uint8_t flag : settings.relay_slot) count += flag != 0 ? 1 : 0;
  return count;
}

}  // namespace rz
