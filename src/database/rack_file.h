// Rack files: the rack record, its slot blocks, and every change of them.
//
// A change never touches the rack file in place: the new file is written
// beside it and renamed over it, so that a failure at any step leaves the
// old file whole.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "database/rack_file_steps.h"
#include "database/records.h"

namespace rz {

// Message numbers of CPUCMessages.
inline constexpr int kMsgRackEmptyPath = 93;
inline constexpr int kMsgRackNotWritable = 94;
inline constexpr int kMsgRackOpenFailed = 95;
inline constexpr int kMsgRackRecordUnreadable = 96;
inline constexpr int kMsgSlotWithoutBlock = 97;
inline constexpr int kMsgSlotSeekFailed = 98;
inline constexpr int kMsgSlotUnreadable = 99;
inline constexpr int kMsgRackRecordNotWritten = 100;
inline constexpr int kMsgSlotNotWritten = 101;
inline constexpr int kMsgRackUnreadable = 174;
inline constexpr int kMsgRackSlotUnreadable = 206;  // rack name, slot

// The literal messages of a block insertion.
inline constexpr const char* kTextNoRackSize = "Error: Couldn't fstat rack file";
inline constexpr const char* kTextTailUnread = "Error: reading remaining slot information";
inline constexpr const char* kTextTailNotWritten = "Error: writing remaining slot information";

using SlotBlocks = std::array<std::vector<uint8_t>, kSlotCount>;

// The record of a rack file; false when it cannot be read or is too short.
// Shows nothing.
bool ReadRackRecord(const std::string& path, RackRecord& record);

// What the bytes of a rack file hold: the record, and the block of each
// flagged slot up to the first that the bytes lack.
struct ParsedRack {
  bool record_ok = false;
  int missing_slot = -1;  // first flagged slot whose block is short, else -1
};
ParsedRack ParseRackBytes(std::span<const uint8_t> bytes, RackRecord& record, SlotBlocks& blocks);

// The record and the block of every flagged slot (65536 bytes each) into the
// buffer of its slot; buffers of slots without a block stay as they were.
// Message 174 when the record cannot be read, 206 (rack name, slot) for the
// first block that cannot, and reading stops there.
bool ReadWholeRack(const std::string& path, RackRecord& record, SlotBlocks& blocks);

// `length` bytes of the block of `slot` into `destination`. Messages 96
// (record), 97 (no block), 98 (block beyond the file), 99 (short block).
bool ReadSlotBlock(const std::string& path, int slot, void* destination, size_t length);

// Replaces the record at the start of the file; messages 93, 94, 95 when the
// file cannot be opened for update, 100 when it cannot be written.
bool WriteRackRecord(const std::string& path, const RackRecord& record,
                     RackFileSteps& steps = SystemRackFileSteps());

// Writes `length` (at most 65536) bytes as the block of `slot`, zero-filled
// to the block size: in place when the slot has a block, else inserted at
// its place with the blocks above moved one block on and the flag set. With
// `entry`, the slot's board kind and description are taken from it in the
// same change. Messages 93 to 96; on insertion the literal messages of a
// size, tail read or tail write that fails, on a rewrite 99 and 101.
bool WriteSlotBlock(const std::string& path, int slot, const void* data, size_t length,
                    const SlotEntry* entry = nullptr, RackFileSteps& steps = SystemRackFileSteps());

// Removes the block of `slot` and clears its entry (flag 0, board kind -1,
// no description). A slot without a block is left alone (success).
bool ClearSlot(const std::string& path, int slot, RackFileSteps& steps = SystemRackFileSteps());

}  // namespace rz
