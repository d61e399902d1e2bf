// The text and CSV summaries: line breaking, bus line names, the parts that
// appear only when configured, quoting in the CSV, and the golden reports
// of a rich configuration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/fixed_text.h"
#include "cardcfg/bus_lines.h"
#include "report_fixture.h"
#include "reports/report_line.h"
#include "reports/summary_csv.h"
#include "reports/summary_text.h"

namespace rz {
namespace {

using test::EmptyConfig;
using test::EnglishMessages;
using test::RichConfig;
using test::Texts;

// Matches a whole line exactly.
bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// rfind(start, 0) only looks at position 0, so this is a prefix test.
bool AnyStartsWith(const std::vector<std::string>& texts, const std::string& start) {
  return std::any_of(texts.begin(), texts.end(),
                     [&](const std::string& t) { return t.rfind(start, 0) == 0; });
}

// Binary mode keeps the stored bytes, line endings included; a file that cannot be opened reads as
// empty.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct BusLineCase {
  int line;
  const char* name;
};

class BusLineNames : public EnglishMessages, public ::testing::WithParamInterface<BusLineCase> {};

TEST_P(BusLineNames, GroupAndNumberWithinTheGroup) {
  EXPECT_EQ(BusLineName(GetParam().line), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, BusLineNames,
    ::testing::Values(BusLineCase{0, "JUC#1"}, BusLineCase{3, "JUC#4"},
                      BusLineCase{4, "HBQ/OC#1"}, BusLineCase{19, "HBQ/OC#16"},
                      BusLineCase{20, "KVT#1"}, BusLineCase{47, "KVT#28"},
                      BusLineCase{48, "HBQ/RAW#1"}, BusLineCase{63, "HBQ/RAW#16"},
                      BusLineCase{64, "Unknown bus line"}, BusLineCase{-1, "Unknown bus line"}),
    [](const ::testing::TestParamInfo<BusLineCase>& info) {
      // Test names may hold only letters, digits and underscores, so line -1 is named minus1.
      const int line = info.param.line;
      return line < 0 ? std::string("minus1") : "line" + std::to_string(line);
    });

// A relay line of 95 characters whose commas sit at columns 67 and 74.
const std::string kRelayLine =
    "    BF4: OR(V11A+, V11A-, V11D+, V11D-, V11ERR, V12A+, V12A-, V12D+, V12D-, "
    "V12ERR, V21A+, DBP)";

TEST(ListLineBreak, BreaksAfterTheFirstCommaFromColumn70) {
  ASSERT_EQ(kRelayLine.size(), 95u);
  // The comma at 67 lies before column 70 and the one at 74 is the first at or after it, so the
  // break falls just after index 74 and the first part keeps 75 characters.
  ASSERT_EQ(kRelayLine.find(',', 61), 67u);
  ASSERT_EQ(kRelayLine.find(',', 68), 74u);
  const std::vector<std::string> parts = BreakListLine(kRelayLine);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0], kRelayLine.substr(0, 75));
  // The blank after the comma stays, behind the 12 blanks of the indent.
  EXPECT_EQ(parts[1], "            " + kRelayLine.substr(75));
}

// An 80-character line is short enough, the only comma of the second line sits at index 1, and the
// third line's comma is its last character with nothing after it to move.
TEST(ListLineBreak, LinesThatStayWhole) {
  const std::string short_line(80, 'x');
  const std::string no_late_comma = "a," + std::string(90, 'x');
  const std::string comma_at_end = std::string(85, 'x') + ",";
  for (const std::string& line : {short_line, no_late_comma, comma_at_end}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(BreakListLine(line), std::vector<std::string>{line});
  }
}

// Forty BF1 entries make a line of 13 + 120 + 78 + 1 = 212 characters, which needs at least two
// breaks.
TEST(ListLineBreak, ALongContinuationIsBrokenAgain) {
  std::string line = "    AF1: AND(";
  for (int i = 0; i < 40; ++i) line += (i ? ", " : "") + std::string("BF1");
  line += ")";
  const std::vector<std::string> parts = BreakListLine(line);
  ASSERT_GE(parts.size(), 3u);
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    EXPECT_LE(parts[i].size(), 80u);
    EXPECT_EQ(parts[i].back(), ',');
  }
  // Each continuation starts with the 12-blank indent followed by the blank kept after the comma.
  for (size_t i = 1; i < parts.size(); ++i) EXPECT_EQ(parts[i].rfind("             BF1", 0), 0u);
}

class SummaryReportTest : public EnglishMessages {};

TEST_F(SummaryReportTest, TheRelayLineOf95CharactersIsBrokenInTheReport) {
  // relay[3] of RichConfig prints as kRelayLine, so its first 75 characters have to stand as one
  // report line, followed by the continuation.
  const std::vector<std::string> texts = Texts(SummaryReport(*RichConfig(), "plant.cfg"));
  const auto first = std::find(texts.begin(), texts.end(), kRelayLine.substr(0, 75));
  ASSERT_NE(first, texts.end());
  ASSERT_NE(first + 1, texts.end());
  EXPECT_EQ(*(first + 1), "            " + kRelayLine.substr(75));
}

TEST_F(SummaryReportTest, DownloadTimeZeroInBothForms) {
  auto config = EmptyConfig();
  // Time 0 and an empty path give the never and not-saved texts; the CSV writes the time in its
  // own layout in both cases.
  const std::vector<std::string> never = Texts(SummaryReport(*config, ""));
  EXPECT_TRUE(Contains(never, "Last download: never"));
  EXPECT_TRUE(Contains(never, "Configuration: not saved in a file"));
  EXPECT_NE(CsvBody(*config).find("\nLast Download,Never\n"), std::string::npos);

  config->download_time = 1000000000;
  const std::vector<std::string> stamped = Texts(SummaryReport(*config, "a.cfg"));
  EXPECT_TRUE(Contains(stamped, "Last download: 2001-09-09 01:46:40"));
  EXPECT_TRUE(Contains(stamped, "Configuration: a.cfg"));
  EXPECT_NE(CsvBody(*config).find("\nLast Download,Sun Sep  9 01:46:40 2001\n"),
            std::string::npos);
}

TEST_F(SummaryReportTest, DualAndDiscreteSectionsOnlyWhenConfigured) {
  auto config = RichConfig();
  std::vector<std::string> texts = Texts(SummaryReport(*config, ""));
  EXPECT_TRUE(AnyStartsWith(texts, "Dual-channel processing of channels 1 and 2"));
  EXPECT_TRUE(AnyStartsWith(texts, "Dual-channel processing of channels 3 and 4"));
  EXPECT_TRUE(Contains(texts, "Discrete Signals on the Bus Lines"));

  // Kind 0 on both dual functions and -1 on every bus line remove those two sections.
  config->dual_proc[0].kind = 0;
  config->dual_proc[1].kind = 0;
  for (int32_t& line : config->discrete) line = -1;
  texts = Texts(SummaryReport(*config, ""));
  EXPECT_FALSE(AnyStartsWith(texts, "Dual-channel processing"));
  EXPECT_FALSE(Contains(texts, "Discrete Signals on the Bus Lines"));
  // The relays close the report then.
  EXPECT_EQ(texts.back(), "    AF4: None");
}

TEST_F(SummaryReportTest, UnusedRelaysAreLeftOut) {
  auto config = EmptyConfig();
  // A relay whose only bit is the logic bit 0x8000 is left out even with a vote; relay index 4
  // prints as BF5.
  config->relay[2].speed_mask = 0x8000;  // the logic bit selects nothing
  config->relay[2].vote = 2;
  config->relay[4].speed_mask = 1 << 6;  // S2A+
  config->relay[4].vote = 1;
  const std::vector<std::string> texts = Texts(SummaryReport(*config, ""));
  EXPECT_FALSE(AnyStartsWith(texts, "    BF3:"));
  EXPECT_TRUE(Contains(texts, "    BF5: VOTE 1/1(S2A+)"));
}

TEST_F(SummaryReportTest, CsvQuotesValuesThatWouldShiftColumns) {
  auto config = EmptyConfig();
  // A comma, a double quote and a line break each force quotes, and quotes inside are doubled; a
  // plain value or one with a blank stays bare.
  SetText(config->vib_text[0].tag, "P-101, DE");
  SetText(config->vib_text[1].tag, "say \"hi\"");
  SetText(config->vib_text[2].tag, "two\nlines");
  SetText(config->vib_text[3].tag, "plain");
  SetText(config->location, "Hall 3");
  const std::string csv = CsvBody(*config, "north, old.cfg");
  EXPECT_NE(csv.find("\nTag,\"P-101, DE\",\"say \"\"hi\"\"\",\"two\nlines\",plain\n"),
            std::string::npos);
  EXPECT_NE(csv.find("\nLocation,Hall 3\n"), std::string::npos);
  EXPECT_NE(csv.find("\nConfiguration File,\"north, old.cfg\"\n"), std::string::npos);
}

TEST_F(SummaryReportTest, RackExportWritesEveryCardFollowedByTwoLineBreaks) {
  const auto first = RichConfig();
  auto second = EmptyConfig();
  second->slot_number = 6;
  // The file has to be rewound after writing before it is read back; every card, the last one
  // included, is followed by two line breaks.
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(WriteRackCsv({first.get(), second.get()}, file));
  std::rewind(file);
  std::string written;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) written += static_cast<char>(c);
  std::fclose(file);
  EXPECT_EQ(written, CsvBody(*first) + "\n\n" + CsvBody(*second) + "\n\n");
}

TEST(CsvFieldTest, OnlyValuesThatNeedItAreQuoted) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},           {"BRG1", "BRG1"},         {"a b", "a b"},
      {"a,b", "\"a,b\""}, {"5\"", "\"5\"\"\""}, {"a\r\nb", "\"a\r\nb\""}};
  for (const auto& [value, field] : cases) EXPECT_EQ(CsvField(value), field) << value;
}

// The golden reports were read line by line against the report's rules
// before they were kept. RZ_WRITE_GOLDEN=1 writes them anew.
TEST_F(SummaryReportTest, GoldenReportsOfARichConfiguration) {
  const auto config = RichConfig();
  const std::string text = ReportText(SummaryReport(*config, "plant/rack7_slot5.cfg"));
  const std::string csv = CsvBody(*config, "plant/rack7_slot5.cfg");
  const std::string text_path = std::string(RZ_REPORTS_DATA) + "/rich_summary.txt";
  const std::string csv_path = std::string(RZ_REPORTS_DATA) + "/rich_summary.csv";
  // The files are written before the comparison, so a writing run compares the fresh files with
  // themselves.
  if (const char* write = std::getenv("RZ_WRITE_GOLDEN"); write && *write == '1') {
    std::ofstream(text_path, std::ios::binary) << text;
    std::ofstream(csv_path, std::ios::binary) << csv;
  }
  EXPECT_EQ(text, ReadFile(text_path));
  EXPECT_EQ(csv, ReadFile(csv_path));
}

}  // namespace
}  // namespace rz
