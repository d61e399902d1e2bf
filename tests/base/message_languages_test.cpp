// The German and French message text files beside the English ones: they
// read cleanly, cover exactly the English numbers, take the same printf
// conversions in the same order, are really translated, and are UTF-8.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/message_file.h"
#include "support/recording_ui.h"

namespace rz {
namespace {

std::string ResourcePath(const std::string& name) {
  return std::string(RZ_DATABASE_RESOURCES) + "/" + name;
}

// The conversions and escapes of a message text, in order: every printf
// conversion as written ("%d", "%.1lf", "%%", "% o"), every backslash escape
// as its two characters ("\n"). A "%" that starts no complete conversion
// gives "%?" followed by what came after it, so that it never matches.
std::vector<std::string> Conversions(const std::string& text) {
  const std::string flags = "-+ #0'";
  const std::string lengths = "hlLqjzt";
  const std::string kinds = "diouxXeEfFgGaAcspn%";
  std::vector<std::string> found;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      found.push_back(text.substr(i, 2));
      i += 2;
      continue;
    }
    if (text[i] != '%') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < text.size() && flags.find(text[j]) != std::string::npos) ++j;
    if (j < text.size() && text[j] == '*') {
      ++j;
    } else {
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    }
    if (j < text.size() && text[j] == '.') {
      ++j;
      if (j < text.size() && text[j] == '*') {
        ++j;
      } else {
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
      }
    }
    while (j < text.size() && lengths.find(text[j]) != std::string::npos) ++j;
    if (j < text.size() && kinds.find(text[j]) != std::string::npos) {
      found.push_back(text.substr(i, j + 1 - i));
      i = j + 1;
    } else {
      found.push_back("%?" + text.substr(i + 1, j + 1 - (i + 1)));
      i = j + 1;
    }
  }
  return found;
}

// Whether `bytes` is well-formed UTF-8: no stray continuation bytes, no
// truncated or overlong sequences, no surrogates, nothing above U+10FFFF.
bool IsUtf8(const std::string& bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    size_t extra = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead < 0x80) {
      extra = 0;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      if (lead == 0xE0) low = 0xA0;   // overlong
      if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      if (lead == 0xF0) low = 0x90;   // overlong
      if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
      return false;
    }
    if (i + extra >= bytes.size()) return false;  // cut short
    for (size_t k = 1; k <= extra; ++k) {
      const unsigned char c = static_cast<unsigned char>(bytes[i + k]);
      const unsigned char lo = k == 1 ? low : 0x80;
      const unsigned char hi = k == 1 ? high : 0xBF;
      if (c < lo || c > hi) return false;
    }
    i += extra + 1;
  }
  return true;
}

TEST(MessageLanguages, ConversionsAreFoundAsPrintfReadsThem) {
  struct Case {
    std::string text;
    std::vector<std::string> conversions;
  };
  const std::vector<Case> cases = {
      {"No conversion at all.", {}},
      {"Line %d: the key \"%s\".", {"%d", "%s"}},
      {"lowered to %.1lf: 100%% of %5s", {"%.1lf", "%%", "%5s"}},
      {"first\\nsecond\\tthird", {"\\n", "\\t"}},
      {"%-08.3f%lld%*d%c", {"%-08.3f", "%lld", "%*d", "%c"}},
      // A lone percent sign before a word is a conversion with a blank flag.
      {"50 % of", {"% o"}},
      {"at the end %", {"%?"}},
      {"%y", {"%?y"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Conversions(c.text), c.conversions) << c.text;
  }
}

TEST(MessageLanguages, Utf8CheckTellsWellFormedFromBroken) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"plain ASCII", true},
      {"\xC3\xBC" "ber \xC3\xA9l\xC3\xA9ment", true},  // "über élément"
      {"\xE2\x82\xAC", true},                           // euro sign
      {"\xF0\x9F\x98\x80", true},                       // U+1F600
      {"\xFC" "ber", false},                            // Latin-1 u-umlaut
      {"\xE9l\xE9ment", false},                         // Latin-1 e-acute
      {"\xC3", false},                                  // cut short
      {"\xE2\x82", false},                              // cut short
      {"\x80", false},                                  // stray continuation
      {"\xC0\xAF", false},                              // overlong
      {"\xE0\x80\xAF", false},                          // overlong
      {"\xED\xA0\x80", false},                          // surrogate
      {"\xF4\x90\x80\x80", false},                      // above U+10FFFF
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsUtf8(c.bytes), c.valid) << c.bytes;
  }
}

struct Translation {
  const char* english;
  const char* translated;
  // Entries whose text must differ from the English one.
  std::vector<int> known;
};

void PrintTo(const Translation& t, std::ostream* os) { *os << t.translated; }

class MessageLanguage : public ::testing::TestWithParam<Translation> {
 protected:
  // Reads a file and insists that the reader complained about nothing.
  static MessageEntries Read(const std::string& name) {
    test::RecordingUi ui;
    const MessageFileResult result = ReadMessageFileAt(ResourcePath(name));
    EXPECT_TRUE(result.ok()) << name;
    EXPECT_TRUE(ui.Windows().empty()) << name << ": " << ui.Windows().front().text;
    return result.entries;
  }
};

TEST_P(MessageLanguage, ReadsWithTheEnglishCount) {
  const MessageEntries english = Read(GetParam().english);
  const MessageEntries translated = Read(GetParam().translated);
  ASSERT_FALSE(english.empty());
  EXPECT_EQ(translated.size(), english.size());
}

TEST_P(MessageLanguage, HasATextForExactlyTheEnglishNumbers) {
  const MessageEntries english = Read(GetParam().english);
  const MessageEntries translated = Read(GetParam().translated);
  ASSERT_EQ(translated.size(), english.size());
  for (size_t slot = 0; slot < english.size(); ++slot) {
    const int number = static_cast<int>(slot) + 1;
    const bool in_english = english[slot].number == number;
    const bool in_translation = translated[slot].number == number;
    EXPECT_EQ(in_translation, in_english)
        << number << (in_english ? " is missing" : " is not in the English file");
    if (!in_translation) continue;
    const std::string& text = translated[slot].text;
    EXPECT_FALSE(text.empty()) << number;
    // A number written with the wrong width shifts the text's start.
    EXPECT_FALSE(!text.empty() && (text[0] == ' ' || text[0] == '\t'))
        << number << ": \"" << text << "\"";
  }
}

TEST_P(MessageLanguage, TakesTheEnglishConversionsInTheirOrder) {
  const MessageEntries english = Read(GetParam().english);
  const MessageEntries translated = Read(GetParam().translated);
  ASSERT_EQ(translated.size(), english.size());
  for (size_t slot = 0; slot < english.size(); ++slot) {
    if (english[slot].number == 0 || translated[slot].number == 0) continue;
    EXPECT_EQ(Conversions(translated[slot].text), Conversions(english[slot].text))
        << english[slot].number << ": \"" << translated[slot].text << "\" against \""
        << english[slot].text << "\"";
  }
}

TEST_P(MessageLanguage, KnownEntriesAreTranslated) {
  const MessageEntries english = Read(GetParam().english);
  const MessageEntries translated = Read(GetParam().translated);
  for (int number : GetParam().known) {
    const size_t slot = static_cast<size_t>(number) - 1;
    ASSERT_LT(slot, english.size());
    ASSERT_LT(slot, translated.size());
    ASSERT_EQ(english[slot].number, number) << "no English text for " << number;
    ASSERT_EQ(translated[slot].number, number) << "no translated text for " << number;
    EXPECT_NE(translated[slot].text, english[slot].text) << number;
  }
}

// The raw lines of a file, as bytes.
std::vector<std::string> Lines(const std::string& name) {
  std::ifstream in(ResourcePath(name), std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

bool IsDigits(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

TEST_P(MessageLanguage, EveryLineIsShortWellFormedUtf8) {
  const std::vector<std::string> lines = Lines(GetParam().translated);
  ASSERT_GT(lines.size(), 1u);
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(IsUtf8(lines[i])) << "line " << i + 1;
    EXPECT_LT(lines[i].size(), 500u) << "line " << i + 1;
  }
}

// The reader takes a text from a fixed column whatever the number's width,
// so a number of the wrong width would cut or pad the text unnoticed.
TEST_P(MessageLanguage, EveryNumberHasTheWidthOfItsColumn) {
  const std::vector<std::string> lines = Lines(GetParam().translated);
  ASSERT_GT(lines.size(), 1u);
  EXPECT_EQ(lines[0], "2000");
  int previous = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line[0] == '#') continue;
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + line);
    const size_t width = IsDigits(line.substr(0, 4)) ? 4 : 3;
    ASSERT_TRUE(IsDigits(line.substr(0, width)));
    ASSERT_GT(line.size(), width + 1);
    EXPECT_EQ(line[width], ' ');
    const int number = std::stoi(line.substr(0, width));
    EXPECT_TRUE(width == 3 ? number <= 999 : number >= 1001);
    EXPECT_GT(number, previous) << "numbers sorted, each once";
    previous = number;
    EXPECT_NE(line.back(), '\\') << "these files use no continuation lines";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, MessageLanguage,
    ::testing::Values(
        // Titles of the error, information and prompt windows, buttons,
        // a failure, a success, a detection label and the logic labels.
        Translation{"msg_en.txt", "msg_de.txt",
                    {55, 551, 138, 13, 197, 453, 586, 1052, 1053}},
        // "Information" and "Question" are French words as well.
        Translation{"msg_en.txt", "msg_fr.txt",
                    {55, 13, 197, 441, 453, 586, 1052, 1053}},
        // Menu entries, the main window title, the about text, a refusal
        // and a question.
        Translation{"cpuc_en.txt", "cpuc_de.txt", {1, 9, 102, 138, 140, 555}},
        Translation{"cpuc_en.txt", "cpuc_fr.txt", {1, 9, 102, 138, 140, 555}}),
    [](const ::testing::TestParamInfo<Translation>& info) {
      std::string name = info.param.translated;
      return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace rz
