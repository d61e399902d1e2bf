// Rack file check and the conversion of the older rack layout.
#include "database/rack_conversion.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/messages.h"
#include "database/database_paths.h"
#include "database/rack_file.h"
#include "database/records.h"
#include "platform/file_system.h"

namespace rz {
namespace {

namespace fs = std::filesystem;

// Where the pieces of the older record go: old offset, new offset, length.
struct Move {
  size_t from;
  // From the entry at old offset 2308 on, pieces land further up in the new record, which leaves
  // room for the grids.
  size_t to;
  size_t length;
  bool text;  // copied up to its terminating zero, always terminated
};

// Bytes that no entry covers stay zero in the new record; the older index pairs at 2052..2308 are
// not copied but turned into grids by FillGrids.
constexpr Move kMoves[] = {
    {0, 0, 24, false},         // header
    {24, 24, 64, true},        // name
    {88, 88, 64, true},        // description
    {152, 152, 64, true},      // location
    {216, 216, 1, false},      // rack CPU present
    {217, 217, 67, true},      // host name
    {284, 284, 1512, false},   // slot table
    {1796, 1796, 256, false},
    {2308, 8196, 2304, false},
    {4612, 10500, 1152, false},
    {5764, 11652, 16, false},  // four 32-bit values
    {5780, 11668, 2, false},   // one 16-bit value
    {5782, 11670, 9216, false},
    {15000, 20888, 576, false},
};

// The grids of 12 x 16 flag bytes that replace the older pairs of indices.
constexpr size_t kGridArea = 2052;
// The 32 grids of 192 bytes fill 6144 bytes, from kGridArea 2052 up to 8196, where the piece moved
// from 2308 begins.
constexpr int kGrids = 32;
constexpr int kGridRows = 12;
constexpr int kGridColumns = 16;
// An older flag word equal to this marks a grid whose index pair is in use.
constexpr int32_t kGridInUse = 2;

int32_t Int32At(std::span<const uint8_t> bytes, size_t offset) {
  int32_t value;
  // memcpy reads the value in native byte order whatever the offset's alignment.
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

void CopyText(std::span<const uint8_t> old, std::vector<uint8_t>& now, const Move& move) {
  const auto* text = reinterpret_cast<const char*>(old.data() + move.from);
  // At most length - 1 bytes are copied and `now` starts zeroed, so the field's last byte stays
  // zero: a 64-byte name with no terminator keeps 63 characters.
  const size_t length = strnlen(text, move.length - 1);
  std::memcpy(now.data() + move.to, text, length);
}

void FillGrids(std::span<const uint8_t> old, std::vector<uint8_t>& now) {
  for (int k = 0; k < kGrids; ++k) {
    // The flags are 4-byte words from old offset 1796; each grid's row and column are a pair of
    // 4-byte words from old offset 2052.
    if (Int32At(old, 1796 + 4 * k) != kGridInUse) continue;
    const int32_t row = Int32At(old, 2052 + 8 * k);
    const int32_t column = Int32At(old, 2056 + 8 * k);
    // An index outside its grid would set a byte of another grid.
    if (row < 0 || row >= kGridRows || column < 0 || column >= kGridColumns) continue;
    // Each grid follows the previous one by 192 bytes: k = 3, row 2, column 5 sets byte 2052 + 576
    // + 32 + 5 = 2665.
    now[kGridArea + 192 * k + kGridColumns * row + column] = 1;
  }
}

void ShowWithReason(int number, const std::string& reason, const std::string& value = {}) {
  // Without a value the message is shown unformatted; with one it is formatted with the value, and
  // the fallback shows the value alone.
  std::string text = value.empty() ? MessageOr(kCpucMessages, number, "Error performing string translation")
                                   : MessageOr(kCpucMessages, number, "%s", value);
  if (!reason.empty()) text += "\n\n" + reason;
  ShowError(text);
}

}  // namespace

// A converted header gets major 4, so a file that has been converted is not converted again.
bool IsOldRackHeader(const RecordHeader& header) { return header.word2 <= 1 && header.major <= 1; }

std::optional<std::vector<uint8_t>> ConvertOldRack(std::span<const uint8_t> old) {
  // The older layout carries a block for every slot, so the file must hold the record and all of
  // the blocks.
  if (old.size() < kOldRackRecordSize + kSlotCount * kOldSlotBlockSize) return std::nullopt;
  std::vector<uint8_t> now(kRackRecordSize, 0);
  for (const Move& move : kMoves) {
    if (move.text) {
      CopyText(old, now, move);
    } else {
      std::memcpy(now.data() + move.to, old.data() + move.from, move.length);
    }
  }
  RackRecord record;
  // The slot flags come from the moved slot table, so the blocks appended below follow the older
  // file's flags.
  std::memcpy(&record, now.data(), sizeof record);
  record.header.word2 = 1;
  record.header.major = 4;
  record.header.minor = 2;
  // Only the header is written back; the rest of `record` is read just for the slot flags.
  std::memcpy(now.data(), &record.header, sizeof record.header);
  FillGrids(old, now);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (record.slots[slot].block_flag == 0) continue;
    const size_t from = kOldRackRecordSize + kOldSlotBlockSize * slot;
    const size_t at = now.size();
    // Each flagged slot gets a new zeroed block with its older block at the start; unflagged slots
    // get none, so the blocks stay in slot order.
    now.resize(at + kSlotBlockSize, 0);
    std::memcpy(now.data() + at, old.data() + from, kOldSlotBlockSize);
  }
  return now;
}

bool CheckRackFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  const FileResult read = ReadWholeFile(path, bytes);
  if (!read.ok() || bytes.size() < sizeof(RecordHeader)) {
    ShowWithReason(kMsgRackUnreadable, read.error);
    return false;
  }
  RecordHeader header;
  std::memcpy(&header, bytes.data(), sizeof header);
  if (!HasRecordHeader(header, RecordKind::kRack)) {
    ShowWithReason(kMsgRackHeaderWrong, "", fs::path(path).filename().string());
    return false;
  }
  // A file already in the current layout passes without being written.
  if (!IsOldRackHeader(header)) return true;
  const auto converted = ConvertOldRack(bytes);
  if (!converted) {
    ShowWithReason(kMsgRackUnreadable, "the file is shorter than the older rack layout: " + path);
    return false;
  }
  std::error_code error;
  // The backup is overwritten at each conversion, and the file is rewritten only after the copy
  // succeeds, so a failed copy leaves the rack file as it was.
  fs::copy_file(path, path + ".BAK", fs::copy_options::overwrite_existing, error);
  FileResult written{error ? "cannot copy " + path + " to .BAK: " + error.message() : ""};
  if (written.ok()) written = WriteFileAtomically(path, converted->data(), converted->size());
  if (!written.ok()) {
    ShowWithReason(kMsgRackRecordNotWritten, written.error);
    return false;
  }
  return true;
}

bool CheckRackFiles(const std::string& database_folder) {
  bool all_good = true;
  for (const std::string& rack : ListEntries(database_folder, kRackSuffix, EntryType::kFile)) {
    // The check stands before && so that one failed file does not stop the checks of the rest.
    all_good = CheckRackFile(database_folder + "/" + rack) && all_good;
  }
  return all_good;
}

bool CheckAllRackFiles(const std::string& area) {
  bool all_good = true;
  for (const std::string& folder : ListEntries(area, kDatabaseSuffix, EntryType::kFolder)) {
    all_good = CheckRackFiles(area + "/" + folder) && all_good;
  }
  return all_good;
}

}  // namespace rz
