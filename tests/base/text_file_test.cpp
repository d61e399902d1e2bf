// The shared text-file reader and writer: version line, scrambling, comment
// skipping, line numbers and long lines; the scrambler's step.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/text_file.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

// Binary mode returns the file byte for byte, so '\r' and scrambled bytes are not translated on
// the way in.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct ReadResult {
  std::vector<std::string> lines;
  std::vector<int> line_numbers;
};

// Pairs each returned line with LineNumber() read right after it, and stops at the first nullopt.
// The defaults are a 1023-byte buffer and splitting of long lines.
ReadResult ReadAll(TextFile& file, size_t max_length = 1023,
                   TextFile::LongLine long_line = TextFile::LongLine::kSplit) {
  ReadResult result;
  while (auto line = file.ReadLine(max_length, long_line)) {
    result.lines.push_back(*line);
    result.line_numbers.push_back(file.LineNumber());
  }
  return result;
}

// The same content is written three ways. The reader skips empty lines, whitespace-only lines and
// '#' comments, even indented ones. Kept lines keep their leading blanks, and '~' inside a line is
// ordinary text.
TEST(TextFile, PlainScrambledVersionedAndUnversionedFilesReadTheSame) {
  test::TempDir dir;
  const std::vector<std::string> content = {"first", "# comment", "   ", "",
                                            "  indented value", "  # indented comment",
                                            "last ~ line"};
  struct Case {
    const char* name;
    bool scrambled;
    bool versioned;
  };
  for (const Case& c : {Case{"plain", false, false}, Case{"versioned", false, true},
                        Case{"scrambled", true, true}}) {
    const std::string path = dir.File(c.name);
    TextFileWriter writer(path, c.scrambled);
    if (c.versioned) {
      ASSERT_TRUE(writer.WriteVersionLine(2, 9));
    }
    for (const auto& line : content) ASSERT_TRUE(writer.WriteLine(line));
    ASSERT_TRUE(writer.Close());

    TextFile file(path);
    ASSERT_TRUE(file.IsOpen()) << c.name;
    EXPECT_EQ(file.Scrambled(), c.scrambled) << c.name;
    EXPECT_EQ(file.HasVersionLine(), c.versioned) << c.name;
    // Without a version line, both Version() and Revision() report -1.
    EXPECT_EQ(file.Version(), c.versioned ? 2 : -1) << c.name;
    EXPECT_EQ(file.Revision(), c.versioned ? 9 : -1) << c.name;
    const ReadResult read = ReadAll(file);
    EXPECT_EQ(read.lines, (std::vector<std::string>{"first", "  indented value", "last ~ line"}))
        << c.name;
    const int offset = c.versioned ? 1 : 0;
    EXPECT_EQ(read.line_numbers, (std::vector<int>{1 + offset, 5 + offset, 7 + offset}))
        << c.name;
  }
}

// The expected size is 24 scrambled bytes of version line plus a newline, then two 21-character
// lines, each with its newline. The newlines stay unscrambled at offsets 24 and 46.
TEST(TextFile, ScrambledFileHidesItsTextButKeepsItsLines) {
  test::TempDir dir;
  const std::string path = dir.File("s.txt");
  TextFileWriter writer(path, true);
  ASSERT_TRUE(writer.WriteVersionLine());
  ASSERT_TRUE(writer.WriteLine("SENSOR: accelerometer"));
  ASSERT_TRUE(writer.WriteLine("SENSOR: accelerometer"));
  ASSERT_TRUE(writer.Close());
  const std::string bytes = FileBytes(path);
  EXPECT_EQ(bytes.find("ZDU"), std::string::npos);
  EXPECT_EQ(bytes.find("SENSOR"), std::string::npos);
  ASSERT_EQ(bytes.size(), 24u + 1 + 21 + 1 + 21 + 1);
  EXPECT_EQ(bytes[24], '\n');
  EXPECT_EQ(bytes[46], '\n');
  // The state runs on across lines: the same text scrambles differently.
  EXPECT_NE(bytes.substr(25, 21), bytes.substr(47, 21));
}

TEST(TextFile, CarriageReturnsAndAMissingLastNewlineAreHandled) {
  test::TempDir dir;
  TextFile file(dir.Write("w.txt", "ZDU Version 0 Revision 92\r\none\r\n\r\ntwo"));
  EXPECT_EQ(file.Version(), 0);
  EXPECT_EQ(file.Revision(), 92);
  const ReadResult read = ReadAll(file);
  EXPECT_EQ(read.lines, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(read.line_numbers, (std::vector<int>{2, 4}));
}

TEST(TextFile, LongLinesAreSplitOrCutAsAsked) {
  test::TempDir dir;
  const std::string path = dir.Write("l.txt", "abcdefghij\nwxyz\nab\\\n");
  {
    TextFile file(path);
    const ReadResult read = ReadAll(file, 4);
    // A full buffer right before the newline leaves no empty piece.
    EXPECT_EQ(read.lines, (std::vector<std::string>{"abcd", "efgh", "ij", "wxyz", "ab\\"}));
    EXPECT_EQ(read.line_numbers, (std::vector<int>{1, 1, 1, 2, 3}));
  }
  {
    TextFile file(path);
    // kDiscard returns the first four bytes and drops the rest of the line. LineCut() then reports
    // the cut, and LineEnd() gives the last character of the whole line, 'j'.
    EXPECT_EQ(file.ReadLine(4, TextFile::LongLine::kDiscard), "abcd");
    EXPECT_TRUE(file.LineCut());
    EXPECT_EQ(file.LineEnd(), 'j');
    EXPECT_EQ(file.ReadLine(4, TextFile::LongLine::kDiscard), "wxyz");
    EXPECT_FALSE(file.LineCut());
    EXPECT_EQ(file.ReadLine(4, TextFile::LongLine::kDiscard), "ab\\");
    // For a line that fits, LineEnd() is simply its final character, here the backslash.
    EXPECT_EQ(file.LineEnd(), '\\');
    EXPECT_EQ(file.LineNumber(), 3);
    EXPECT_EQ(file.ReadLine(4, TextFile::LongLine::kDiscard), std::nullopt);
  }
}

TEST(TextFile, LongLinesAreCutBetweenCharacters) {
  test::TempDir dir;
  // "abc" then é (two bytes) straddling the fourth byte, then "def".
  const std::string path = dir.Write("u.txt", "abc\xC3\xA9" "def\n\xE2\x82\xAC" "xyz\n");
  {
    TextFile file(path);
    const ReadResult read = ReadAll(file, 4);
    EXPECT_EQ(read.lines, (std::vector<std::string>{"abc", "\xC3\xA9" "de", "f",
                                                    "\xE2\x82\xAC" "x", "yz"}));
    EXPECT_EQ(read.line_numbers, (std::vector<int>{1, 1, 1, 2, 2}));
  }
  {
    TextFile file(path);
    EXPECT_EQ(file.ReadLine(4, TextFile::LongLine::kDiscard), "abc");
    EXPECT_TRUE(file.LineCut());
    EXPECT_EQ(file.LineEnd(), 'f');
    EXPECT_EQ(file.ReadLine(4, TextFile::LongLine::kDiscard), "\xE2\x82\xAC" "x");
    EXPECT_EQ(file.LineNumber(), 2);
  }
}

// A reader on a missing file is not open and reads nothing. A writer whose folder does not exist
// is not open either.
TEST(TextFile, MissingFileIsNotOpenAndReadsNothing) {
  test::TempDir dir;
  TextFile file(dir.File("none.txt"));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.ReadLine(), std::nullopt);
  EXPECT_FALSE(TextFileWriter(dir.File("no/such/folder.txt"), false).IsOpen());
}

// "ZDU" must match exactly at the start, and runs of blanks are allowed. A negative number is
// accepted, trailing text is ignored, and a number too big for int is rejected. On failure both
// outputs stay 0, even when the version was readable, as in "ZDU Version 2".
TEST(TextFile, VersionLineIsRecognisedLikeTheScanFormat) {
  struct Case {
    const char* line;
    bool ok;
    int version;
    int revision;
  };
  const Case cases[] = {
      {"ZDU Version 2 Revision 9", true, 2, 9},
      {"ZDU  Version 0 Revision 92 trailing", true, 0, 92},
      {"ZDU Version -1 Revision 3", true, -1, 3},
      {"ZDU Version x Revision 9", false, 0, 0},
      {"zdu Version 2 Revision 9", false, 0, 0},
      {" ZDU Version 2 Revision 9", false, 0, 0},
      {"ZDU Version 2", false, 0, 0},
      {"ZDU Version 99999999999 Revision 1", false, 0, 0},
  };
  for (const Case& c : cases) {
    int version = 0;
    int revision = 0;
    EXPECT_EQ(ParseVersionLine(c.line, version, revision), c.ok) << c.line;
    EXPECT_EQ(version, c.version) << c.line;
    EXPECT_EQ(revision, c.revision) << c.line;
  }
}

// Worked by hand from the step:
//   'A' (65): state 0x10000000 has bit 28, so s = 0x10000000 ^ 0x9123F834
//   = 0x8123F834 = 2166618164; mod 95 = 94; x = (94 - 65 + 32) mod 95 = 61,
//   out 93 ']'; counter 44622 exceeds 44621 -> 0; state = 65 + 2 * 0x8123F834
//   + 0 + 93 = 0x0247F106 (32 bits).
//   'z' (122): no bit 28; 0x0247F106 = 38269190, mod 95 = 55;
//   x = (55 - 122 + 32) mod 95 = 60, out 92 '\'.
TEST(Scrambler, FollowsTheHandComputedSteps) {
  Scrambler scrambler(ScramblerSeed{0x10000000u, 44621u});
  EXPECT_EQ(scrambler.Scramble("A\tz\xE9"), "]\t\\\xE9");  // others pass, state kept
  // A fresh Scrambler with the same seed is needed because unscrambling must start from the very
  // state the writer started from.
  Scrambler reader(ScramblerSeed{0x10000000u, 44621u});
  EXPECT_EQ(reader.Unscramble("]\t\\\xE9"), "A\tz\xE9");
}

TEST(Scrambler, DefaultSeedStaysTheSame) {
  // Files scrambled by earlier versions of the program must stay readable.
  EXPECT_EQ(DefaultScramblerSeed().state, 0x5A3C9E17u);
  EXPECT_EQ(DefaultScramblerSeed().counter, 12345u);
  Scrambler scrambler(DefaultScramblerSeed());
  // Pins the exact output of the default seed, so any change to the step or the seed shows here.
  EXPECT_EQ(scrambler.Scramble("ZDU Version 2 Revision 9"), ")A3}7YfTz|=9;a6?$so~Jjs/");
}

// Writer and reader each carry their state across all six lines, including the empty one.
// Printable characters must stay printable and all others keep their position, so lengths match.
// Seed 44500 starts 121 steps below the 44621 limit in the hand-worked steps, so the 300-character
// lines cross the counter reset.
TEST(Scrambler, UnscrambleInvertsScrambleAcrossLinesAndCounterWraps) {
  std::string all_printable;
  for (int c = 32; c <= 126; ++c) all_printable.push_back(static_cast<char>(c));
  const std::vector<std::string> lines = {all_printable, "", "tab\there\r", all_printable,
                                          std::string(300, '~'), std::string(300, ' ')};
  for (ScramblerSeed seed : {ScramblerSeed{0, 0}, ScramblerSeed{0xFFFFFFFFu, 20856u},
                             ScramblerSeed{0x10000000u, 44500u}, DefaultScramblerSeed()}) {
    Scrambler writer(seed);
    Scrambler reader(seed);
    for (const std::string& line : lines) {
      const std::string scrambled = writer.Scramble(line);
      ASSERT_EQ(scrambled.size(), line.size());
      for (size_t i = 0; i < line.size(); ++i) {
        const bool printable = line[i] >= 32 && line[i] <= 126;
        EXPECT_EQ(scrambled[i] >= 32 && scrambled[i] <= 126, printable);
      }
      EXPECT_EQ(reader.Unscramble(scrambled), line) << seed.state;
    }
  }
}

}  // namespace
}  // namespace rz
