// Reading message text files: count line, fixed text columns, ignored and
// skipped lines, continuation, long lines and every failure's message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/message_file.h"
#include "base/messages.h"
#include "base/search_path.h"
#include "base/text_file.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

// Both singletons are cleared before and after each test, so a message table or search directory
// registered by one test cannot change how a file is found or which texts report errors in the
// next. The temporary directory holds the written files, and the recording UI collects every error
// window a read shows.
class MessageFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageTables::Instance().Clear();
    SearchPath::Instance().Clear();
  }
  void TearDown() override {
    MessageTables::Instance().Clear();
    SearchPath::Instance().Clear();
  }
  // The text of message `number`, or "<none>" for an empty slot.
  static std::string Text(const MessageFileResult& result, int number) {
    if (number < 1 || static_cast<size_t>(number) > result.entries.size()) return "<none>";
    const MessageEntry& entry = result.entries[static_cast<size_t>(number) - 1];
    return entry.number == number ? entry.text : "<none>";
  }

  test::TempDir dir_;
  test::RecordingUi ui_;
};

TEST_F(MessageFileTest, NameJoinsPrefixAndLanguage) {
  EXPECT_EQ(MessageFileName(kCpucPrefix, "en"), "cpuc_en.txt");
  EXPECT_EQ(MessageFileName(kMsgPrefix, "fr"), "msg_fr.txt");
}

// With the count 700, numbers 800, 0, -3, 12000 and 99999999999 fall outside 1..700 and are
// dropped without any window, while 700 itself is kept. Text starts at the fifth character for
// these numbers: in " 12 Twelve" and "0007Seven" that is "T" and "S", and the trailing CR is
// removed.
TEST_F(MessageFileTest, KeepsNumbersWithinTheCountAndSkipsCommentsAndBlankLines) {
  const std::string path = dir_.Write("msg_en.txt",
                                      "700\n"
                                      "# comment\n"
                                      "055 Error\n"
                                      "   \n"
                                      "\n"
                                      "   # indented comment\n"
                                      " 12 Twelve\r\n"
                                      "0007Seven\n"
                                      "800 Beyond the count\n"
                                      "0 Zero\n"
                                      "-3 Negative\n"
                                      "12000 Too large\n"
                                      "99999999999 Far too large\n"
                                      "700 Last\n"
                                      "8\n");
  const MessageFileResult result = ReadMessageFileAt(path);
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(ui_.Windows().empty());
  ASSERT_EQ(result.entries.size(), 700u);
  EXPECT_EQ(Text(result, 55), "Error");
  EXPECT_EQ(Text(result, 12), "Twelve");
  EXPECT_EQ(Text(result, 7), "Seven");
  EXPECT_EQ(Text(result, 700), "Last");
  EXPECT_EQ(Text(result, 8), "");  // a number without text
  int filled = 0;
  // The five filled slots are 7, 8, 12, 55 and 700; every dropped or commented line leaves its
  // slot at number 0.
  for (const MessageEntry& entry : result.entries) filled += entry.number != 0;
  EXPECT_EQ(filled, 5);
}

// The text column moves with the number. In "1000Thousand", 1000 still uses the fifth character,
// giving "Thousand". In "1052 OR" and "01053AND", the sixth character starts the text, giving "OR"
// and "AND".
TEST_F(MessageFileTest, TextsOfNumbersAbove1000StartAtTheSixthCharacter) {
  const std::string path = dir_.Write("m.txt",
                                      "2000\n"
                                      "999 Nine\n"
                                      "1000Thousand\n"
                                      "1052 OR\n"
                                      "01053AND\n"
                                      "2000 Last\n");
  const MessageFileResult result = ReadMessageFileAt(path);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(Text(result, 999), "Nine");
  EXPECT_EQ(Text(result, 1000), "Thousand");
  EXPECT_EQ(Text(result, 1052), "OR");
  EXPECT_EQ(Text(result, 1053), "AND");
  EXPECT_EQ(Text(result, 2000), "Last");
}

// Blanks before a backslash stay, and the next line's leading spaces or tab go, so the three parts
// join as "First part " + "second part " + "third". A backslash on the file's last line is dropped
// with nothing appended.
TEST_F(MessageFileTest, BackslashJoinsTheNextLinesWithoutTheirLeadingBlanks) {
  const std::string path = dir_.Write("m.txt",
                                      "10\n"
                                      "001 First part \\\n"
                                      "      second part \\\n"
                                      "\tthird\n"
                                      "002 Next\n"
                                      "003 Dangling\\\n");
  const MessageFileResult result = ReadMessageFileAt(path);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(Text(result, 1), "First part second part third");
  EXPECT_EQ(Text(result, 2), "Next");
  EXPECT_EQ(Text(result, 3), "Dangling");
}

// Both the single line and the joined text are cut at 511 characters including "001 " or "002 ",
// leaving 507 text characters.
TEST_F(MessageFileTest, OverLongLinesAreCutAndTheirRestDropped) {
  // The rest of a long line must not come back as a line of its own, where
  // its digits would be read as a message number.
  const std::string long_text = std::string(600, 'x') + " 9 not a message";
  const std::string part(300, 'y');
  const std::string path = dir_.Write("m.txt",
                                      "10\n"
                                      "001 " + long_text + "\n"
                                      "002 " + part + "\\\n" +
                                      part + "\\\n" + part + "\n"
                                      "003 ok\n");
  const MessageFileResult result = ReadMessageFileAt(path);
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(ui_.Windows().empty());
  EXPECT_EQ(Text(result, 1), std::string(507, 'x'));  // 511 characters of line
  EXPECT_EQ(Text(result, 2), std::string(507, 'y'));
  EXPECT_EQ(Text(result, 3), "ok");
  // No slot 9 shows that the cut-off " 9 not a message" was discarded rather than read as a line.
  EXPECT_EQ(Text(result, 9), "<none>");
}

// 507 text bytes would be 253 letters plus the first byte of the 254th, and 255 continuation bytes
// would be 127 letters plus one lead byte; in each case the half letter is dropped.
TEST_F(MessageFileTest, CutsOfLongGermanTextsKeepWholeCharacters) {
  // "ü" is two bytes; 300 of them are far beyond the 511-byte line, and a
  // byte cut after 511 bytes would end inside one.
  std::string umlauts;
  for (int i = 0; i < 300; ++i) umlauts += "\xC3\xBC";
  const std::string path = dir_.Write("m.txt", "5\n001 " + umlauts + "\n002 x\\\n" + umlauts + "\n");
  const MessageFileResult result = ReadMessageFileAt(path);
  ASSERT_TRUE(result.ok());
  std::string line_kept;  // 511 bytes less the number: 253 whole letters
  for (int i = 0; i < 253; ++i) line_kept += "\xC3\xBC";
  EXPECT_EQ(Text(result, 1), line_kept);
  std::string joined_kept;  // the continuation line keeps 255 bytes: 127 letters
  for (int i = 0; i < 127; ++i) joined_kept += "\xC3\xBC";
  EXPECT_EQ(Text(result, 2), "x" + joined_kept);
}

// The version line written before "20" does not count as the count line. Continuation still works
// after the writer's encoding, and 1012 lies beyond the count of 20, so only the 20 slots remain.
TEST_F(MessageFileTest, ScrambledAndVersionedFilesReadTheSame) {
  const std::string path = dir_.File("s.txt");
  TextFileWriter writer(path, true);
  ASSERT_TRUE(writer.WriteVersionLine());
  for (const char* line : {"20", "# comment", "005 Five \\", "   and more", "1012 Out"})
    ASSERT_TRUE(writer.WriteLine(line));
  ASSERT_TRUE(writer.Close());
  const MessageFileResult result = ReadMessageFileAt(path);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(Text(result, 5), "Five and more");
  EXPECT_EQ(result.entries.size(), 20u);
}

// SetUp emptied the search path, so the bare name is not found anywhere, and the error quotes the
// name as passed, not a resolved path.
TEST_F(MessageFileTest, MissingFileIsReportedByName) {
  const MessageFileResult result = ReadMessageFile("msg_xx.txt");
  EXPECT_EQ(result.error, MessageFileError::kNotFound);
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"Unable to find file: \"msg_xx.txt\""});
}

TEST_F(MessageFileTest, FileIsFoundAlongTheSearchPath) {
  dir_.Write("Database/msg_en.txt", "5\n001 One\n");
  SearchPath::Instance().Add(dir_.File("Database"));
  const MessageFileResult result = ReadMessageFile("msg_en.txt");
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(Text(result, 1), "One");
}

// A path inside a missing directory and a path naming a directory both fail at opening. Clearing
// the UI each round makes each check see exactly that round's one error, with its text passed
// through PrepareMessageText as the reader does.
TEST_F(MessageFileTest, UnreadableFileShowsMessage635WithThePath) {
  dir_.Write("folder/inside.txt", "");
  for (const std::string& path : {dir_.File("nowhere/msg_en.txt"), dir_.File("folder")}) {
    ui_.Clear();
    const MessageFileResult result = ReadMessageFileAt(path);
    EXPECT_EQ(result.error, MessageFileError::kCannotOpen) << path;
    EXPECT_EQ(ui_.Errors(), std::vector<std::string>{PrepareMessageText(
                                "Unable to open the message text file \"" + path + "\".")});
  }
}

// The bad counts cover an empty file, words, a negative value, trailing characters, one past the
// limit of 10000, and values too large for 32 and 64 bits. Each one leaves the entries empty.
TEST_F(MessageFileTest, CountLineThatIsNotAUsableNumberShowsMessage633) {
  const char* lines[] = {"", "abc\n001 x\n", "-5\n", "12x\n", "10001\n",
                         "4000000000\n", "99999999999\n"};
  for (const char* content : lines) {
    ui_.Clear();
    const std::string path = dir_.Write("m.txt", content);
    const MessageFileResult result = ReadMessageFileAt(path);
    EXPECT_EQ(result.error, MessageFileError::kBadCount) << content;
    EXPECT_TRUE(result.entries.empty());
    EXPECT_EQ(ui_.Errors(),
              std::vector<std::string>{PrepareMessageText(
                  "The first line of the message text file \"" + path +
                  "\" does not hold the number of messages.")})
        << content;
  }
  // The largest count is still accepted.
  EXPECT_TRUE(ReadMessageFileAt(dir_.Write("m.txt", "10000\n9999 Last\n")).ok());
}

// Reading stops at the first line without a number. The already read "001 ok" is discarded too,
// since the entries come back empty.
TEST_F(MessageFileTest, LineWithoutANumberShowsMessage634WithLineAndPath) {
  const std::string path = dir_.Write("m.txt", "10\n001 ok\nabc text\n002 never read\n");
  const MessageFileResult result = ReadMessageFileAt(path);
  EXPECT_EQ(result.error, MessageFileError::kBadNumber);
  EXPECT_TRUE(result.entries.empty());
  EXPECT_EQ(ui_.Errors(),
            std::vector<std::string>{PrepareMessageText(
                "Unable to read the message number of the line \"abc text\" in the message "
                "text file \"" + path + "\".")});
}

// With the card table open, messages 633 and 634 come from its slots 632 and 633, and their %s
// receive the path, and the bad line and path. The reference is released when the test ends, and
// TearDown clears the register as well.
TEST_F(MessageFileTest, FailuresUseTheCardMessageTableWhenItIsOpen) {
  MessageEntries entries(700);
  entries[632] = {633, "Bad count in %s"};
  entries[633] = {634, "Bad line <%s> in %s"};
  MessageTableRef table(kZducMessages, &entries);
  const std::string bad_count = dir_.Write("a.txt", "many\n");
  const std::string bad_line = dir_.Write("b.txt", "5\n?\n");
  ReadMessageFileAt(bad_count);
  ReadMessageFileAt(bad_line);
  EXPECT_EQ(ui_.Errors(), (std::vector<std::string>{"Bad count in " + bad_count,
                                                   "Bad line <?> in " + bad_line}));
}

}  // namespace
}  // namespace rz
