// Message windows: text preparation, default titles, numbered messages.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/messages.h"
#include "support/recording_ui.h"

namespace rz {
namespace {

using test::RecordedWindow;
using test::RecordingUi;

// Builds a 2000-slot table in which message number n goes to index n-1, so numbers must lie in
// 1..2000. Slots not named keep a default entry, so Entries({{55, "Fault"}}) fills entries[54] and
// nothing else.
MessageEntries Entries(const std::vector<std::pair<int, std::string>>& texts) {
  MessageEntries entries(2000);
  for (const auto& [number, text] : texts) entries[number - 1] = {number, text};
  return entries;
}

// The count runs from 1 since the last break. The first blank or tab at character 71 or later
// becomes a newline. In the first case, the blank at 66 is too early and "bbbbbb" covers 67-72, so
// the blank at 73 wraps. In the third case, the only blank is at 70 and nothing later qualifies,
// so the whole 100 characters stay on one line.
TEST(PrepareMessageText, WrapsAtTheFirstWhiteSpaceFromThe71stCharacter) {
  struct Case {
    const char* what;
    std::string text;
    std::string prepared;
  };
  const std::string a65(65, 'a');
  const Case cases[] = {
      {"100 characters, blanks at 66 and 73", a65 + " bbbbbb " + std::string(27, 'c'),
       a65 + " bbbbbb\n" + std::string(27, 'c')},
      {"blank at 71", std::string(70, 'a') + " " + std::string(29, 'b'),
       std::string(70, 'a') + "\n" + std::string(29, 'b')},
      {"blank at 70 is not wrapped", std::string(69, 'a') + " " + std::string(30, 'b'),
       std::string(69, 'a') + " " + std::string(30, 'b')},
      {"a tab wraps too", std::string(75, 'a') + "\tz", std::string(75, 'a') + "\nz"},
      {"the count restarts at a line break",
       std::string(60, 'a') + "\\n" + std::string(60, 'b') + " c",
       std::string(60, 'a') + "\n" + std::string(60, 'b') + " c"},
      {"and after a wrap", std::string(71, 'a') + " " + std::string(69, 'b') + " c " + "d",
       std::string(71, 'a') + "\n" + std::string(69, 'b') + " c\nd"},
  };
  // Each failure is labelled with its case's description, so one bad case does not hide the
  // others.
  for (const Case& c : cases) EXPECT_EQ(PrepareMessageText(c.text), c.prepared) << c.what;
}

// Only the two-character escapes \n and \t are turned into real characters. "\x" and a lone
// trailing backslash stay as typed, so Windows-style paths come through whole.
TEST(PrepareMessageText, TurnsEscapesIntoBreaksAndTabsAndKeepsOtherBackslashes) {
  EXPECT_EQ(PrepareMessageText("First\\nSecond\\tcolumn \\x C:\\dir\\"),
            "First\nSecond\tcolumn \\x C:\\dir\\");
}

// In the second expectation, 510 'a's plus the "\n" escape make exactly 511 characters, so the cap
// falls right after the break and "zzz" is dropped.
TEST(PrepareMessageText, KeepsAtMost511Characters) {
  EXPECT_EQ(PrepareMessageText(std::string(600, 'a')), std::string(511, 'a'));
  // An escape counts as the one character it becomes.
  EXPECT_EQ(PrepareMessageText(std::string(510, 'a') + "\\nzzz"),
            std::string(510, 'a') + "\n");
}

TEST(PrepareMessageText, CountsCharactersNotBytes) {
  // In UTF-8 this letter takes two bytes but counts as one character for both the wrap column and
  // the 511 cap.
  const std::string e = "\xC3\xA9";  // é
  std::string accented;
  for (int i = 0; i < 40; ++i) accented += e;
  // 75 characters (115 bytes) before the blank: wrapped there and not at the
  // blank after 40 characters, where a byte count would reach 71.
  const std::string line = accented + " " + std::string(34, 'a') + " tail";
  EXPECT_EQ(PrepareMessageText(line), accented + " " + std::string(34, 'a') + "\ntail");
  // 600 accented letters keep 511 whole characters.
  std::string long_text;
  // 600 two-byte letters are 1200 bytes. The cap keeps 511 characters, which is 1022 bytes, and
  // never half a letter.
  for (int i = 0; i < 600; ++i) long_text += e;
  std::string kept;
  for (int i = 0; i < 511; ++i) kept += e;
  EXPECT_EQ(PrepareMessageText(long_text), kept);
}

// Message tables live in one process-wide registry, so they are cleared before and after each
// test. Otherwise a table left open would change the titles that a later test expects. ui_
// collects every window shown, read back through Windows(), Errors() and Informations().
class MessageWindows : public ::testing::Test {
 protected:
  void SetUp() override { MessageTables::Instance().Clear(); }
  void TearDown() override { MessageTables::Instance().Clear(); }
  RecordingUi ui_;
};

TEST_F(MessageWindows, UseLiteralTitlesWithoutTheCardMessageTable) {
  ShowError("broken\\nfile");
  ShowInformation("done");
  // No answer is queued here, and Prompt gives back the default kNo passed to it.
  EXPECT_EQ(Prompt("sure?", std::nullopt, ButtonSet::kYesNo, Button::kNo), Button::kNo);
  ASSERT_EQ(ui_.Windows().size(), 3u);
  EXPECT_EQ(ui_.Windows()[0].type, RecordedWindow::Type::kError);
  EXPECT_EQ(ui_.Windows()[0].text, "broken\nfile");
  EXPECT_EQ(ui_.Windows()[0].title, "Error Window");
  EXPECT_EQ(ui_.Windows()[1].title, "Informational Window");
  EXPECT_EQ(ui_.Windows()[2].type, RecordedWindow::Type::kPrompt);
  EXPECT_EQ(ui_.Windows()[2].title, "Prompt Window");
}

TEST_F(MessageWindows, UseNumberedTitlesOrTheCallersTitle) {
  // These three numbers are the ones the test expects as the titles of error (55), information
  // (551) and prompt (138) windows.
  const MessageEntries entries = Entries({{55, "Fault"}, {551, "Note"}, {138, "Question"}});
  // Registers the entries under kZducMessages for the lifetime of table, which holds one
  // reference. The check at the end shows that each title lookup took and released its own
  // reference.
  MessageTableRef table(kZducMessages, &entries);
  ui_.QueueAnswer(Button::kYes);
  ShowError("a");
  // An explicit title wins over the numbered one, even while a table is open.
  ShowError("b", std::string("Own title"), WindowKind::kWarning);
  ShowInformation("c");
  EXPECT_EQ(Prompt("d", std::nullopt, ButtonSet::kYesNo, Button::kNo), Button::kYes);
  ASSERT_EQ(ui_.Windows().size(), 4u);
  EXPECT_EQ(ui_.Windows()[0].title, "Fault");
  EXPECT_EQ(ui_.Windows()[1].title, "Own title");
  EXPECT_EQ(ui_.Windows()[2].title, "Note");
  EXPECT_EQ(ui_.Windows()[3].title, "Question");
  // The lookups gave their references back.
  EXPECT_EQ(MessageTables::Instance().References(kZducMessages), 1);
}

// The table is open, but slot 55 is empty, so the error window falls back to its literal title.
TEST_F(MessageWindows, AnOpenTableWithoutTheTitleNumberFallsBackToTheLiteral) {
  const MessageEntries entries = Entries({});
  MessageTableRef table(kZducMessages, &entries);
  ShowError("a");
  ASSERT_EQ(ui_.Windows().size(), 1u);
  EXPECT_EQ(ui_.Windows()[0].title, "Error Window");
}

// With no table open, ShowMessage reports a translation error instead of the message. MessageOr
// formats its own fallback text, and MessageText yields nothing. Once the table is open, the same
// calls format entry 171 with %s. Number 172 has no entry and shows an empty error text, so the
// error list holds three texts in call order.
TEST_F(MessageWindows, NumberedMessagesAreFormattedOrReportTheMissingTable) {
  ShowMessage(kCpucMessages, 171, std::string("rack7"));
  EXPECT_EQ(MessageOr(kCpucMessages, 171, "No answer from %s", "rack7"), "No answer from rack7");
  EXPECT_EQ(MessageText(kCpucMessages, 171), std::nullopt);

  const MessageEntries entries = Entries({{171, "The rack host %s does not answer."}});
  MessageTableRef table(kCpucMessages, &entries);
  ShowMessage(kCpucMessages, 171, std::string("rack7"));
  ShowInformationMessage(kCpucMessages, 171, std::string("rack8"));
  ShowMessage(kCpucMessages, 172);  // missing number: an empty message
  EXPECT_EQ(MessageOr(kCpucMessages, 171, "No answer from %s", "rack9"),
            "The rack host rack9 does not answer.");
  EXPECT_EQ(ui_.Errors(), (std::vector<std::string>{"Error performing string translation",
                                                   "The rack host rack7 does not answer.",
                                                   ""}));
  EXPECT_EQ(ui_.Informations(),
            (std::vector<std::string>{"The rack host rack8 does not answer."}));
}

}  // namespace
}  // namespace rz
