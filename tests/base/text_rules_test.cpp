// Character classes, case-insensitive comparison, word splitting and the
// cuts of UTF-8 texts, including the fixed text fields of the records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/fixed_text.h"
#include "base/text_rules.h"

namespace rz {
namespace {

const std::string kE = "\xC3\xA9";           // é, two bytes
const std::string kEuro = "\xE2\x82\xAC";    // €, three bytes
const std::string kClef = "\xF0\x9D\x84\x9E";  // a four-byte character

// The checks take single bytes. Bytes above 127, including 0xA0 and the parts of multi-byte
// letters, are never digits or spaces, whatever the locale.
TEST(TextRules, ClassesIgnoreTheLocaleAndBytesAbove127) {
  for (char c : std::string("0123456789")) EXPECT_TRUE(IsDigit(c)) << c;
  for (char c : std::string(" \t\n\r\v\f")) EXPECT_TRUE(IsSpace(c)) << int(c);
  for (char c : kE + kEuro + "\xA0" + "a_-") {
    EXPECT_FALSE(IsDigit(c)) << int(c);
    EXPECT_FALSE(IsSpace(c)) << int(c);
  }
}

// '[' (0x5B) and '{' (0x7B) differ by 0x20, just as 'A' and 'a' do. Folding by that bit alone
// would wrongly call "a[" and "A{" equal.
TEST(TextRules, CaseIsIgnoredForAsciiLettersOnly) {
  struct Case {
    std::string a, b;
    bool equal;
  };
  const Case cases[] = {
      {"-pfenwick9", "-PFENWICK9", true}, {"Plant", "plant", true},
      {"plant", "plants", false},         {"a[", "A{", false},
      {"\xC3\x89", "\xC3\xA9", false},  // É and é: bytes compare exactly
  };
  for (const Case& c : cases) EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.equal) << c.a;
  EXPECT_TRUE(EndsWithIgnoringCase("card.CFG", ".cfg"));
  // A text shorter than the ending cannot end with it.
  EXPECT_FALSE(EndsWithIgnoringCase("cfg", ".cfg"));
}

// The second argument caps the word count, so "a b c d" with 2 keeps "a" and "b". JoinWords(words,
// 1) drops the first word, the key, and joins the rest with single blanks. A key with nothing
// after it gives an empty value.
TEST(TextRules, WordsAreSplitAtRunsOfWhiteSpaceUpToTheLimit) {
  EXPECT_EQ(SplitWords("  SENSTYPE:\tProbe   A\r 7 ", 16),
            (std::vector<std::string>{"SENSTYPE:", "Probe", "A", "7"}));
  EXPECT_EQ(SplitWords("a b c d", 2), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(SplitWords(" \t ", 16).empty());
  // A key's value: the words after it with single blanks.
  EXPECT_EQ(JoinWords(SplitWords("CONDTYPE:  Driver   X 2 ", 16), 1), "Driver X 2");
  EXPECT_EQ(JoinWords(SplitWords("CONDTYPE:", 16), 1), "");
}

// CutUtf8 keeps at most limit bytes and backs off to the start of any character the limit would
// split. For "ab" plus a four-byte character at limit 5, only "ab" survives. The stray Latin-1
// byte in the last case is followed by 's', not a continuation byte, so it is kept.
TEST(TextRules, CutsNeverSplitACharacter) {
  struct Case {
    const char* what;
    std::string text;
    size_t limit;
    std::string kept;
  };
  const Case cases[] = {
      {"short text whole", "ab" + kE, 8, "ab" + kE},
      {"cut between characters", "ab" + kE + "c", 4, "ab" + kE},
      {"two-byte character at the limit", "abc" + kE, 4, "abc"},
      {"three-byte character at the limit", "a" + kEuro + "b", 3, "a"},
      {"four-byte character after three", "ab" + kClef, 5, "ab"},
      {"single-byte text is cut at the limit", "caf\xE9s", 4, "caf\xE9"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(CutUtf8(c.text, c.limit)), c.kept) << c.what;
  // CutUtf8Characters counts characters, not bytes: 3 keeps é, "b" and €. Utf8Length finds 4
  // characters in 2+1+3+4 = 10 bytes.
  EXPECT_EQ(std::string(CutUtf8Characters(kE + "b" + kEuro + "d", 3)), kE + "b" + kEuro);
  EXPECT_EQ(Utf8Length(kE + "b" + kEuro + kClef), 4u);
}

// SetText leaves room for a terminator, so a 32-byte field holds 31 bytes of text. The 32 bytes of
// sixteen é are cut back to 30 bytes, and both remaining bytes are zero.
TEST(FixedText, SixteenAccentedLettersAreKeptWholeInA32ByteField) {
  // 32 bytes of text for a field that keeps 31: the last é goes whole.
  std::string sixteen;
  for (int i = 0; i < 16; ++i) sixteen += kE;
  char field[32];
  SetText(field, sixteen);
  std::string fifteen;
  for (int i = 0; i < 15; ++i) fifteen += kE;
  EXPECT_EQ(GetText(field), fifteen);
  EXPECT_EQ(field[30], '\0');
  EXPECT_EQ(field[31], '\0');

  char limited[32];
  // With a limit of 4, "ab" fits but € needs three more bytes, so it goes whole.
  SetText(limited, "ab" + kEuro, 4);
  EXPECT_EQ(GetText(limited), "ab");
}

// A field with no zero byte gets one at its end, cut back to a character start. "abc€" is six
// bytes, and losing the last byte would split €, so "abc" remains. A field that already holds a
// zero is left untouched.
TEST(FixedText, TerminatingForeignBytesKeepsWholeCharacters) {
  char field[6];
  const std::string bytes = "abc" + kEuro;  // six bytes, no terminator
  std::memcpy(field, bytes.data(), sizeof field);
  TerminateText(field);
  EXPECT_EQ(GetText(field), "abc");
  char terminated[6] = {'a', 0, '\xE2', '\x82', '\xAC', 'x'};
  TerminateText(terminated);
  EXPECT_EQ(terminated[5], 'x') << "a terminated field is left as it is";
}

}  // namespace
}  // namespace rz
