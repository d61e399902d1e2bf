// The text file form of a status window's list and its save: plain rules,
// without a window, so that they test without a display.
#pragma once

#include <string>
#include <vector>

#include "reports/summary_files.h"

namespace rz {

// Message numbers of ZDUCMessages.
inline constexpr int kMsgListNotWritten = 399;
inline constexpr int kMsgPrinterNotReady = 1115;
inline constexpr int kMsgPrinterTitle = 154;

// The title, an empty line, then every line, each ended by a line break.
std::string StatusText(const std::string& title, const std::vector<std::string>& lines);

// Command 13001: asks for a "*.txt" file (cancel writes nothing), appends
// ".txt" to a name that does not end in it in any letter case, and writes
// the text. Message 399 when the file cannot be written; an old file of that
// name is then left whole.
SaveResult SaveStatusText(const std::string& title, const std::vector<std::string>& lines);

}  // namespace rz
