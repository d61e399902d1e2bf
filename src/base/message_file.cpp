// Reading of the message text files behind the message tables.
#include "base/message_file.h"

#include "base/messages.h"
#include "base/search_path.h"
#include "base/text_file.h"
#include "base/text_rules.h"

namespace rz {
namespace {

constexpr size_t kLineLength = 511;          // a 512-character line buffer
constexpr size_t kContinuationLength = 255;  // a 256-character one
constexpr long kLastShortNumber = 1000;      // texts of 1..1000 start at the 5th
constexpr size_t kShortColumn = 4;           // character, the others at the 6th
constexpr size_t kLongColumn = 5;

// The messages that report a bad file belong to ZDUCMessages, which may be
// the very table being read: the literals keep the path visible then.
constexpr int kBadCountMessage = 633;
constexpr int kBadNumberMessage = 634;
constexpr int kCannotOpenMessage = 635;
constexpr const char* kBadCountText =
    "The first line of the message text file \"%s\" does not hold the number "
    "of messages.";
constexpr const char* kBadNumberText =
    "Unable to read the message number of the line \"%s\" in the message text "
    "file \"%s\".";
constexpr const char* kCannotOpenText =
    "Unable to open the message text file \"%s\".";

// Digits from `i`, saturating just above the largest usable number;
// false when there is no digit.
bool ReadDigits(const std::string& s, size_t& i, long& value) {
  if (i >= s.size() || !IsDigit(s[i])) return false;
  value = 0;
  while (i < s.size() && IsDigit(s[i])) {
    if (value <= kMaxMessageSlots) value = value * 10 + (s[i] - '0');
    ++i;
  }
  return true;
}

// The count line: blanks, a decimal number, blanks; within 0..kMaxMessageSlots.
bool ParseCount(const std::string& line, long& count) {
  size_t i = 0;
  while (i < line.size() && IsSpace(line[i])) ++i;
  if (!ReadDigits(line, i, count)) return false;
  while (i < line.size() && IsSpace(line[i])) ++i;
  return i == line.size() && count <= kMaxMessageSlots;
}

// The number at the start of a message line (blanks, an optional sign,
// digits); false when there is none.
bool ParseNumber(const std::string& line, long& number) {
  size_t i = 0;
  while (i < line.size() && IsSpace(line[i])) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
  if (!ReadDigits(line, i, number)) return false;
  if (negative) number = -number;
  return true;
}

// Whether the line just read ends in a backslash, which is then taken off
// (unless it went with the over-long rest of the line).
bool TakeContinuation(const TextFile& file, std::string& line) {
  if (file.LineEnd() != '\\') return false;
  if (!file.LineCut() && !line.empty()) line.pop_back();
  return true;
}

// The message line just read with its continuation lines joined, cut at
// kLineLength. The backslash of a continuation line counts even when the
// line was too long to keep it.
std::string JoinContinuations(TextFile& file, std::string text) {
  bool more = TakeContinuation(file, text);
  while (more) {
    auto next = file.ReadLine(kContinuationLength, TextFile::LongLine::kDiscard);
    if (!next) break;
    more = TakeContinuation(file, *next);
    size_t start = 0;
    while (start < next->size() && IsSpace((*next)[start])) ++start;
    text.append(*next, start, std::string::npos);
    if (text.size() > kLineLength) text.resize(Utf8CutPoint(text, kLineLength));
  }
  return text;
}

MessageFileResult Failure(MessageFileError error) {
  MessageFileResult result;
  result.error = error;
  return result;
}

// Shows the failure's text when the caller asked for reports.
template <typename... Args>
MessageFileResult Report(bool report, MessageFileError error, int number,
                         const char* literal, const Args&... args) {
  if (report) ShowError(MessageOr(kZducMessages, number, literal, args...));
  return Failure(error);
}

}  // namespace

std::string MessageFileName(const std::string& prefix, const std::string& language) {
  return FormatMessage("%s%s.txt", prefix, language);
}

MessageFileResult ReadMessageFile(const std::string& name, bool report) {
  auto path = FindFile(name, report);
  if (!path) return Failure(MessageFileError::kNotFound);
  return ReadMessageFileAt(*path, report);
}

MessageFileResult ReadMessageFileAt(const std::string& path, bool report) {
  using enum MessageFileError;
  TextFile file(path);
  if (!file.IsOpen())
    return Report(report, kCannotOpen, kCannotOpenMessage, kCannotOpenText, path);
  long count = 0;
  auto count_line = file.ReadLine(kLineLength, TextFile::LongLine::kDiscard);
  if (!count_line || !ParseCount(*count_line, count)) {
    if (file.ReadFailed())
      return Report(report, kCannotOpen, kCannotOpenMessage, kCannotOpenText, path);
    return Report(report, kBadCount, kBadCountMessage, kBadCountText, path);
  }

  MessageFileResult result;
  result.entries.resize(static_cast<size_t>(count));
  while (auto line = file.ReadLine(kLineLength, TextFile::LongLine::kDiscard)) {
    const std::string text = JoinContinuations(file, *line);
    long number = 0;
    if (!ParseNumber(text, number))
      return Report(report, kBadNumber, kBadNumberMessage, kBadNumberText, text, path);
    if (number < 1 || number > count) continue;
    const size_t column = number <= kLastShortNumber ? kShortColumn : kLongColumn;
    MessageEntry& entry = result.entries[static_cast<size_t>(number) - 1];
    entry.number = static_cast<int>(number);
    entry.text = column < text.size() ? text.substr(column) : std::string();
  }
  if (file.ReadFailed()) {
    // A file that cannot be read to its end is as unusable as one that
    // cannot be opened; a half table would show wrong texts.
    return Report(report, kCannotOpen, kCannotOpenMessage, kCannotOpenText, path);
  }
  return result;
}

}  // namespace rz
