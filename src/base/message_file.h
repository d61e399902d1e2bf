// Message text files "%s%s.txt": a count line, then numbered texts.
#pragma once

#include <string>

#include "base/message_table.h"

namespace rz {

inline constexpr const char* kCpucPrefix = "cpuc_";
inline constexpr const char* kMsgPrefix = "msg_";

// The largest count line accepted. Numbers above it are ignored anyway, and
// a larger count would only make the reader reserve slots for nothing.
inline constexpr long kMaxMessageSlots = 10000;

// "cpuc_" + "en" -> "cpuc_en.txt".
std::string MessageFileName(const std::string& prefix,
                            const std::string& language);

enum class MessageFileError {
  kNone,
  kNotFound,     // "Unable to find file" was shown
  kCannotOpen,   // message 635
  kBadCount,     // message 633 (also a count above kMaxMessageSlots)
  kBadNumber,    // message 634
};

struct MessageFileResult {
  MessageFileError error = MessageFileError::kNone;
  MessageEntries entries;
  bool ok() const { return error == MessageFileError::kNone; }
};

// Finds the file along the search path and reads it. Failures are shown to
// the user (messages 633, 634, 635 of ZDUCMessages, or the find-file text);
// the caller ends the program with exit code 1 on failure. Without `report`
// nothing is shown: for a first look whose failure is reported later.
MessageFileResult ReadMessageFile(const std::string& name, bool report = true);

// Reads a file at a known path without searching (no not-found report).
// The file goes through TextFile, so it may carry a version line and be
// scrambled. A line keeps at most 511 characters and a continuation line 255;
// the rest of an over-long line is dropped, and a joined text is cut at 511
// characters. On failure `entries` is empty.
MessageFileResult ReadMessageFileAt(const std::string& path, bool report = true);

}  // namespace rz
