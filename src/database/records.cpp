// Creation defaults and slot block arithmetic of the record files.
#include "database/records.h"

namespace rz {

MachineRecord NewMachineRecord() {
  // Value-initialised, so every byte not set below, the names and rack name included, is zero.
  MachineRecord record{};
  record.header = MakeRecordHeader(RecordKind::kMachine);
  record.setting_a = 1;
  record.setting_b = 60;
  record.setting_c = 1;
  record.setting_d = 3600;
  return record;
}

RackRecord NewRackRecord() {
  RackRecord record{};
  record.header = MakeRecordHeader(RecordKind::kRack);
  return record;
}

// Slots 0 to 20.
bool IsSlotNumber(int slot) { return slot >= 0 && slot < kSlotCount; }

bool HasBlock(const RackRecord& record, int slot) {
  return IsSlotNumber(slot) && record.slots[slot].block_flag != 0;
}

// Blocks follow the record only for flagged slots, in slot order; the slot's own flag is not
// consulted. Flags on slots 0, 2 and 5 put the block of slot 5 at 53656 + 2 * 65536 = 184728. A
// slot above 20 counts all flagged slots.
size_t SlotBlockOffset(const RackRecord& record, int slot) {
  size_t below = 0;
  for (int s = 0; s < slot && s < kSlotCount; ++s) {
    if (record.slots[s].block_flag != 0) ++below;
  }
  return kRackRecordSize + kSlotBlockSize * below;
}

int FlaggedSlotCount(const RackRecord& record) {
  int count = 0;
  // Each comparison adds 0 or 1.
  for (const SlotEntry& entry : record.slots) count += entry.block_flag != 0;
  return count;
}

}  // namespace rz
