// Every message the summary prints has a text in English, German and French:
// the reports are made with a table in which message n reads "{n}", and the
// numbers found in them are looked up in the three message files.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "base/message_file.h"
#include "base/message_table.h"
#include "cardcfg/bus_lines.h"
#include "report_fixture.h"
#include "reports/summary_csv.h"
#include "reports/summary_text.h"

namespace rz {
namespace {

std::set<int> NumbersIn(const std::string& text) {
  std::set<int> numbers;
  const std::regex marker("\\{([0-9]+)\\}");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), marker);
       it != std::sregex_iterator(); ++it)
    numbers.insert(std::stoi((*it)[1].str()));
  return numbers;
}

std::set<int> CitedNumbers() {
  MessageEntries entries(2000);
  for (int n = 1; n <= 2000; ++n) entries[n - 1] = {n, "{" + std::to_string(n) + "}"};
  MessageTables::Instance().Open(kZducMessages, &entries);
  std::string all;
  auto rich = test::RichConfig();
  auto empty = test::EmptyConfig();
  for (const CardConfig* config : {rich.get(), empty.get()}) {
    all += ReportText(SummaryReport(*config, "")) + CsvBody(*config);
  }
  all += BusLineName(64);
  MessageTables::Instance().Clear();
  return NumbersIn(all);
}

TEST(ReportMessages, EveryCitedNumberHasATextInEachLanguage) {
  const std::set<int> cited = CitedNumbers();
  ASSERT_TRUE(cited.count(665) && cited.count(1048) && cited.count(730));
  for (const char* language : {"en", "de", "fr"}) {
    const MessageFileResult file = ReadMessageFileAt(std::string(RZ_RESOURCE_DIR) +
                                                     "/database/msg_" + language + ".txt");
    ASSERT_TRUE(file.ok()) << language;
    for (int n : cited) {
      const MessageEntry& entry = file.entries.at(static_cast<size_t>(n - 1));
      EXPECT_TRUE(entry.number == n && !entry.text.empty()) << language << " message " << n;
    }
  }
}

}  // namespace
}  // namespace rz
