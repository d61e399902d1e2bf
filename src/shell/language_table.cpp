// The fixed table of the program's languages and the splash window's labels in each.
#include "shell/language_table.h"

namespace rz {

const std::array<Language, kLanguageCount>& Languages() {
  static const std::array<Language, kLanguageCount> rows = {{
      {"English", "en", "Language", "Begin", "Help"},
      {"Deutsch", "de", "Sprache", "Anfang", "Hilfe"},
      {"Francais", "fr", "Langue", "Commencer", "Aide"},
  }};
  return rows;
}

std::optional<int> FindLanguage(std::string_view code) {
  const auto& rows = Languages();
  for (int i = 0; i < kLanguageCount; ++i) {
    if (code == rows[static_cast<size_t>(i)].code) return i;
  }
  return std::nullopt;
}

int ValidLanguageIndex(int index) {
  return index >= 0 && index < kLanguageCount ? index : 0;
}

const Language& LanguageAt(int index) {
  return Languages()[static_cast<size_t>(ValidLanguageIndex(index))];
}

}  // namespace rz
