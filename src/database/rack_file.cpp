// Rack files: reading the record and its blocks, and changing them through a
// new file renamed over the old one.
#include "database/rack_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/fixed_text.h"
#include "base/messages.h"
#include "platform/file_system.h"

namespace rz {
namespace {

namespace fs = std::filesystem;

// The reason follows after a blank line; an empty reason adds nothing.
std::string WithReason(const std::string& text, const std::string& reason) {
  return reason.empty() ? text : text + "\n\n" + reason;
}

template <typename... Args>
void ShowNumbered(const std::string& reason, int number, const Args&... args) {
  ShowError(WithReason(MessageOr(kCpucMessages, number, "Error performing string translation", args...),
                       reason));
}

void ShowLiteral(const char* text, const std::string& reason) { ShowError(WithReason(text, reason)); }

// The checks of opening a rack file for update.
bool CheckUpdatable(const std::string& path) {
  if (path.empty()) {
    ShowNumbered("", kMsgRackEmptyPath);
    return false;
  }
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  const fs::perms needed = fs::perms::owner_read | fs::perms::owner_write;
  // A failed status call, an entry that is not a regular file, or missing owner read or write bits
  // all give 94, with the system's reason when there is one. Only the owner's bits are checked.
  if (error || !fs::is_regular_file(status) || (status.permissions() & needed) != needed) {
    ShowNumbered(error ? error.message() : "", kMsgRackNotWritable);
    return false;
  }
  return true;
}

bool ReadRecordForUpdate(const std::string& path, RackFileSteps& steps, RackRecord& record) {
  std::vector<uint8_t> bytes;
  // A failed read shows 95; a read that returns less than a whole record shows 96.
  if (const FileResult read = steps.Read(path, 0, kRackRecordSize, bytes); !read.ok()) {
    ShowNumbered(read.error, kMsgRackOpenFailed);
    return false;
  }
  if (bytes.size() < kRackRecordSize) {
    ShowNumbered("", kMsgRackRecordUnreadable);
    return false;
  }
  std::memcpy(&record, bytes.data(), kRackRecordSize);
  return true;
}

// Reads `length` bytes at `offset`, all of them or an error.
FileResult ReadExactly(RackFileSteps& steps, const std::string& path, uint64_t offset,
                       size_t length, std::vector<uint8_t>& bytes) {
  FileResult result = steps.Read(path, offset, length, bytes);
  // A read that stops early counts as an error, so a partial block never passes as success.
  if (result.ok() && bytes.size() != length) result.error = "the file ended early: " + path;
  return result;
}

// Everything after the record; the empty reason on success.
std::string ReadBlocks(RackFileSteps& steps, const std::string& path, std::vector<uint8_t>& blocks) {
  uint64_t size = 0;
  if (FileResult sized = steps.Size(path, size); !sized.ok()) return sized.error;
  // A file no longer than its record simply has no blocks, which is not an error.
  if (size <= kRackRecordSize) {
    blocks.clear();
    return {};
  }
  return ReadExactly(steps, path, kRackRecordSize, size - kRackRecordSize, blocks).error;
}

// Writes the new file beside the old one and renames it over; on failure the
// new file goes and the old one stays whole. The empty reason on success.
std::string Commit(RackFileSteps& steps, const std::string& path, const RackRecord& record,
                   const std::vector<uint8_t>& blocks) {
  std::vector<uint8_t> bytes(kRackRecordSize + blocks.size());
  std::memcpy(bytes.data(), &record, kRackRecordSize);
  std::copy(blocks.begin(), blocks.end(), bytes.begin() + kRackRecordSize);
  // Until the rename the rack file itself is untouched; when the write or the rename fails, the
  // ".new" file is removed.
  const std::string temp = path + ".new";
  FileResult result = steps.Write(temp, bytes);
  if (result.ok()) result = steps.Rename(temp, path);
  if (!result.ok()) steps.Remove(temp);
  return result.error;
}

void PutBlock(std::vector<uint8_t>& blocks, size_t at, const void* data, size_t length) {
  // The buffer grows when the block lies at or past its end, and the whole block is zeroed first,
  // so writing 100 bytes leaves the block's remaining bytes zero and no older bytes behind.
  if (blocks.size() < at + kSlotBlockSize) blocks.resize(at + kSlotBlockSize, 0);
  std::fill(blocks.begin() + at, blocks.begin() + at + kSlotBlockSize, 0);
  if (length > 0) std::memcpy(blocks.data() + at, data, length);
}

bool InsertBlock(const std::string& path, RackRecord& record, int slot, const void* data,
                 size_t length, RackFileSteps& steps) {
  // The offset is taken before the slot's flag is set, so it marks the place between the existing
  // blocks where the new block goes.
  const size_t at = SlotBlockOffset(record, slot) - kRackRecordSize;
  uint64_t size = 0;
  if (FileResult sized = steps.Size(path, size); !sized.ok()) {
    ShowLiteral(kTextNoRackSize, sized.error);
    return false;
  }
  // This is the byte count after the record, or zero for a file that ends within its record.
  const size_t after_record = size > kRackRecordSize ? size - kRackRecordSize : 0;
  std::vector<uint8_t> below;
  std::vector<uint8_t> tail;
  FileResult read;
  // `below` holds the blocks before the new one and `tail` those from its place on; each read is
  // skipped when it would be empty.
  if (const size_t n = std::min(at, after_record); n > 0) {
    read = ReadExactly(steps, path, kRackRecordSize, n, below);
  }
  if (read.ok() && after_record > at) {
    read = ReadExactly(steps, path, kRackRecordSize + at, after_record - at, tail);
  }
  if (!read.ok()) {
    ShowLiteral(kTextTailUnread, read.error);
    return false;
  }
  // A file that lacks blocks its flags promise gets zero blocks in their place.
  below.resize(at, 0);
  PutBlock(below, at, data, length);
  // The tail follows the new block, so every block from this slot on moves up by one block.
  below.insert(below.end(), tail.begin(), tail.end());
  // The flag reaches the file in the same Commit as the moved blocks, never on its own.
  record.slots[slot].block_flag = 1;
  if (const std::string reason = Commit(steps, path, record, below); !reason.empty()) {
    ShowLiteral(kTextTailNotWritten, reason);
    return false;
  }
  return true;
}

bool RewriteBlock(const std::string& path, const RackRecord& record, int slot, const void* data,
                  size_t length, RackFileSteps& steps) {
  std::vector<uint8_t> blocks;
  if (const std::string reason = ReadBlocks(steps, path, blocks); !reason.empty()) {
    ShowNumbered(reason, kMsgSlotUnreadable);
    return false;
  }
  // A rewrite reads every block, replaces one of them and writes the whole file anew through
  // Commit.
  PutBlock(blocks, SlotBlockOffset(record, slot) - kRackRecordSize, data, length);
  if (const std::string reason = Commit(steps, path, record, blocks); !reason.empty()) {
    ShowNumbered(reason, kMsgSlotNotWritten);
    return false;
  }
  return true;
}

}  // namespace

bool ReadRackRecord(const std::string& path, RackRecord& record) {
  std::vector<uint8_t> bytes;
  // Unlike the other readers this shows nothing, so callers can choose their own message.
  if (!SystemRackFileSteps().Read(path, 0, kRackRecordSize, bytes).ok()) return false;
  if (bytes.size() < kRackRecordSize) return false;
  std::memcpy(&record, bytes.data(), kRackRecordSize);
  return true;
}

ParsedRack ParseRackBytes(std::span<const uint8_t> bytes, RackRecord& record, SlotBlocks& blocks) {
  ParsedRack parsed;
  // Bytes shorter than a record come back with record_ok false and nothing written into `record`.
  if (bytes.size() < kRackRecordSize) return parsed;
  std::memcpy(&record, bytes.data(), kRackRecordSize);
  parsed.record_ok = true;
  size_t offset = kRackRecordSize;
  // The blocks lie in slot order, one for each flagged slot: with slots 0 and 2 flagged, slot 0's
  // block follows the record and slot 2's comes next.
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (!HasBlock(record, slot)) continue;
    // The offset never passes the size here, so the difference cannot wrap.
    if (bytes.size() - offset < kSlotBlockSize) {
      parsed.missing_slot = slot;
      break;
    }
    blocks[slot].assign(bytes.begin() + offset, bytes.begin() + offset + kSlotBlockSize);
    offset += kSlotBlockSize;
  }
  return parsed;
}

bool ReadWholeRack(const std::string& path, RackRecord& record, SlotBlocks& blocks) {
  std::vector<uint8_t> bytes;
  const FileResult read = ReadWholeFile(path, bytes);
  // Parsing into a local record leaves the caller's record untouched when the record itself cannot
  // be read.
  RackRecord parsed_record;
  const ParsedRack parsed = read.ok() ? ParseRackBytes(bytes, parsed_record, blocks) : ParsedRack{};
  if (!parsed.record_ok) {
    ShowNumbered(read.error, kMsgRackUnreadable);
    return false;
  }
  // When a block is missing, the record and the blocks read before it are still handed back,
  // together with false.
  record = parsed_record;
  if (parsed.missing_slot >= 0) {
    ShowNumbered("", kMsgRackSlotUnreadable, GetText(record.name), parsed.missing_slot);
    return false;
  }
  return true;
}

bool ReadSlotBlock(const std::string& path, int slot, void* destination, size_t length) {
  RackRecord record;
  if (!ReadRackRecord(path, record)) {
    ShowNumbered("", kMsgRackRecordUnreadable);
    return false;
  }
  if (!HasBlock(record, slot)) {
    ShowNumbered("", kMsgSlotWithoutBlock);
    return false;
  }
  RackFileSteps& steps = SystemRackFileSteps();
  const size_t offset = SlotBlockOffset(record, slot);
  uint64_t size = 0;
  // A file that ends before the block starts shows 98, with the reason of a failed size call if
  // there is one.
  if (FileResult sized = steps.Size(path, size); !sized.ok() || size < offset) {
    ShowNumbered(sized.error, kMsgSlotSeekFailed);
    return false;
  }
  std::vector<uint8_t> bytes;
  // A request for more than one block is refused as 99 without reading.
  const FileResult read = length > kSlotBlockSize
                              ? FileResult{"more than one block asked for"}
                              : ReadExactly(steps, path, offset, length, bytes);
  if (!read.ok()) {
    ShowNumbered(read.error, kMsgSlotUnreadable);
    return false;
  }
  if (length > 0) std::memcpy(destination, bytes.data(), length);
  return true;
}

bool WriteRackRecord(const std::string& path, const RackRecord& record, RackFileSteps& steps) {
  if (!CheckUpdatable(path)) return false;
  RackRecord old_record;
  // The old record is read only to prove that the file holds a whole record; `record` replaces its
  // bytes.
  if (!ReadRecordForUpdate(path, steps, old_record)) return false;
  std::vector<uint8_t> blocks;
  // The blocks are carried over byte for byte after the new record, whatever flags the new record
  // carries.
  std::string reason = ReadBlocks(steps, path, blocks);
  if (reason.empty()) reason = Commit(steps, path, record, blocks);
  if (!reason.empty()) {
    ShowNumbered(reason, kMsgRackRecordNotWritten);
    return false;
  }
  return true;
}

bool WriteSlotBlock(const std::string& path, int slot, const void* data, size_t length,
                    const SlotEntry* entry, RackFileSteps& steps) {
  // Slot and length are checked before the file is touched, and both failures show 101.
  if (!IsSlotNumber(slot) || length > kSlotBlockSize) {
    ShowNumbered("no such slot or a block too large", kMsgSlotNotWritten);
    return false;
  }
  if (!CheckUpdatable(path)) return false;
  RackRecord record;
  if (!ReadRecordForUpdate(path, steps, record)) return false;
  if (entry != nullptr) {
    record.slots[slot].board_kind = entry->board_kind;
    // The description is copied whole and then terminated, so it ends within the field even when
    // the entry's copy has no terminator.
    std::memcpy(record.slots[slot].description, entry->description, kNameSize);
    TerminateText(record.slots[slot].description);
  }
  // Whether the slot has a block is decided by the file's record, not by `entry`.
  if (HasBlock(record, slot)) return RewriteBlock(path, record, slot, data, length, steps);
  return InsertBlock(path, record, slot, data, length, steps);
}

bool ClearSlot(const std::string& path, int slot, RackFileSteps& steps) {
  if (!CheckUpdatable(path)) return false;
  RackRecord record;
  if (!ReadRecordForUpdate(path, steps, record)) return false;
  if (!HasBlock(record, slot)) return true;
  std::vector<uint8_t> blocks;
  if (const std::string reason = ReadBlocks(steps, path, blocks); !reason.empty()) {
    ShowNumbered(reason, kMsgSlotUnreadable);
    return false;
  }
  const size_t at = SlotBlockOffset(record, slot) - kRackRecordSize;
  const size_t end = std::min(blocks.size(), at + kSlotBlockSize);
  // Erasing the block moves every later block down by one, which matches the cleared flag; when
  // the block lies past the end of a short file, only the bytes that exist are erased.
  if (at < blocks.size()) blocks.erase(blocks.begin() + at, blocks.begin() + end);
  SlotEntry& cleared = record.slots[slot];
  cleared.block_flag = 0;
  cleared.board_kind = -1;
  SetText(cleared.description, "");
  if (const std::string reason = Commit(steps, path, record, blocks); !reason.empty()) {
    ShowNumbered(reason, kMsgRackRecordNotWritten);
    return false;
  }
  return true;
}

}  // namespace rz
