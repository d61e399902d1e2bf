// The check of rack files at start and after an import, and the conversion
// of rack files of the older layout.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/record_header.h"

namespace rz {

// The older layout: a 47768-byte record and a 16384-byte block for every
// slot, flagged or not.
inline constexpr size_t kOldRackRecordSize = 47768;
inline constexpr size_t kOldSlotBlockSize = 16384;

inline constexpr int kMsgRackHeaderWrong = 557;  // formatted with the file name

// Words 3 and 4 of the header both 1 or less.
bool IsOldRackHeader(const RecordHeader& header);

// The bytes of the current layout made from those of an older rack file;
// nothing when the old file is shorter than its layout.
std::optional<std::vector<uint8_t>> ConvertOldRack(std::span<const uint8_t> old);

// Checks one rack file: 174 for an unreadable header, 557 for wrong magic
// words or kind marker (the file is left as it is), and converts the older
// layout after copying the file to its name followed by ".BAK". False after
// a message.
bool CheckRackFile(const std::string& path);
// Every "*.rck" of one database folder; false when any check failed.
bool CheckRackFiles(const std::string& database_folder);
// Every database folder of the area.
bool CheckAllRackFiles(const std::string& area);

}  // namespace rz
