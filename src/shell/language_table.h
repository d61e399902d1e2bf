// The fixed table of the program's languages and the splash window's labels in each.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace rz {

struct Language {
  const char* label;        // shown in the language list: "English"
  const char* code;         // "en"; names the message and help files
  const char* list_label;   // label of the list E_LANGUAGE: "Language"
  const char* begin_label;  // B_BEGIN: "Begin"
  const char* help_label;   // B_HELP: "Help"
};

inline constexpr int kLanguageCount = 3;

// The rows in their fixed order; the row index is the language index kept
// in the privilege file.
const std::array<Language, kLanguageCount>& Languages();

// The index of the row whose code equals `code` exactly (case-sensitive).
std::optional<int> FindLanguage(std::string_view code);

// The row of `index`; an index outside the table (a damaged privilege file)
// gives the English row rather than reading past the table.
const Language& LanguageAt(int index);

// `index` when it names a row, else 0 (English).
int ValidLanguageIndex(int index);

}  // namespace rz
