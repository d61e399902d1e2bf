// The message services every subsystem uses: error, information and prompt
// windows with their default titles, numbered messages, and the safe
// formatting of message texts read from files.
#pragma once

#include <fmt/printf.h>

#include <exception>
#include <optional>
#include <string>

#include "base/message_format.h"
#include "base/message_table.h"
#include "base/user_interface.h"

namespace rz {

// Message texts come from files and cannot be trusted to match the values
// given with them: a text whose conversions do not fit the values (too few
// values, a "%s" given a number, a "%d" given a text, a stray "%") is
// returned raw instead of being formatted. Never throws.
template <typename... Args>
std::string FormatMessage(const std::string& format, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return format;
  } else {
    // fmt is lenient where printf is not ("%s" prints a number), so the
    // kinds are checked first; the catch keeps the promise for anything the
    // check lets through.
    if (!FormatFits<Args...>(format)) return format;
    try {
      return fmt::sprintf(format, args...);
    } catch (const std::exception&) {
      return format;
    }
  }
}

// Turns "\n" and "\t" escapes into line breaks and tabs, keeps at most 511
// characters, and wraps at the first white space after more than 70
// characters of a line.
std::string PrepareMessageText(const std::string& text);

// Shows an error window. Without a title it is titled by message 55 of
// ZDUCMessages, or "Error Window" when that table cannot be opened.
void ShowError(const std::string& text,
               const std::optional<std::string>& title = std::nullopt,
               WindowKind kind = WindowKind::kError);
// Titled by message 551 of ZDUCMessages, or "Informational Window".
void ShowInformation(const std::string& text,
                     const std::optional<std::string>& title = std::nullopt);
// Titled by message 138 of ZDUCMessages, or "Prompt Window".
Button Prompt(const std::string& text,
              const std::optional<std::string>& title, ButtonSet buttons,
              Button default_button);
void SetStatusLine(const std::string& text);

// The text of message `number` of `table`; nullopt when the table cannot be
// opened. A missing number gives an empty text.
std::optional<std::string> MessageText(const std::string& table, int number);

// Fetches message `number` of `table`, formats it with `args` and shows it
// as an error. When the table cannot be opened the window says
// "Error performing string translation".
template <typename... Args>
void ShowMessage(const std::string& table, int number, const Args&... args) {
  auto text = MessageText(table, number);
  if (!text) {
    ShowError("Error performing string translation");
    return;
  }
  ShowError(FormatMessage(*text, args...));
}

// The same, shown as an information window.
template <typename... Args>
void ShowInformationMessage(const std::string& table, int number,
                            const Args&... args) {
  auto text = MessageText(table, number);
  if (!text) {
    ShowInformation("Error performing string translation");
    return;
  }
  ShowInformation(FormatMessage(*text, args...));
}

// Formatted text of a message, or the literal fall-back when the table
// cannot be opened.
template <typename... Args>
std::string MessageOr(const std::string& table, int number,
                      const std::string& fallback, const Args&... args) {
  auto text = MessageText(table, number);
  if (!text) return FormatMessage(fallback, args...);
  return FormatMessage(*text, args...);
}

}  // namespace rz
