// The shipped English message text files: every line in the layout the
// reader expects, and the texts of the base and card file numbers fit the
// values the code gives them.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/message_file.h"
#include "base/messages.h"
#include "support/recording_ui.h"

namespace rz {
namespace {

std::string ResourcePath(const std::string& name) {
  return std::string(RZ_DATABASE_RESOURCES) + "/" + name;
}

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Checks the layout line by line, independently of the reader, and that the
// reader gives every line's text under its number.
void CheckLayout(const std::string& name) {
  SCOPED_TRACE(name);
  test::RecordingUi ui;
  const MessageFileResult result = ReadMessageFileAt(ResourcePath(name));
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(ui.Windows().empty());
  ASSERT_EQ(result.entries.size(), 2000u);

  std::ifstream in(ResourcePath(name));
  ASSERT_TRUE(in);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "2000");
  int previous = 0;
  int line_number = 1;
  while (std::getline(in, line)) {
    ++line_number;
    SCOPED_TRACE("line " + std::to_string(line_number) + ": " + line);
    if (line.empty() || line[0] == '#') continue;
    const size_t width = AllDigits(line.substr(0, 4)) ? 4 : 3;
    ASSERT_TRUE(AllDigits(line.substr(0, width)));
    ASSERT_GT(line.size(), width + 1);
    ASSERT_EQ(line[width], ' ');
    const int number = std::stoi(line.substr(0, width));
    EXPECT_TRUE(width == 3 ? number <= 999 : number >= 1001 && number <= 2000);
    EXPECT_GT(number, previous) << "numbers sorted, each once";
    previous = number;
    EXPECT_NE(line.back(), '\\');
    EXPECT_NE(line.back(), '\r');
    const MessageEntry& entry = result.entries[static_cast<size_t>(number) - 1];
    EXPECT_EQ(entry.number, number);
    EXPECT_EQ(entry.text, line.substr(width + 1));
  }
}

TEST(MessageResources, EveryLineOfTheEnglishFilesParses) {
  CheckLayout("msg_en.txt");
  CheckLayout("cpuc_en.txt");
}

struct Expected {
  int number;
  std::function<bool(const std::string&)> fits;
};

// A text fits when its conversions take exactly the values the code passes:
// it formats, and no conversion is left over.
template <typename... Args>
std::function<bool(const std::string&)> Takes() {
  return [](const std::string& text) {
    return FormatFits<Args...>(text) &&
           (sizeof...(Args) == 0 || !FormatFits<Args...>(text + "%d%s%f"));
  };
}

void CheckTexts(const std::string& name, const std::vector<Expected>& expected) {
  const MessageFileResult result = ReadMessageFileAt(ResourcePath(name));
  ASSERT_TRUE(result.ok());
  for (const Expected& e : expected) {
    const MessageEntry& entry = result.entries[static_cast<size_t>(e.number) - 1];
    EXPECT_EQ(entry.number, e.number) << name << ": no text for " << e.number;
    EXPECT_FALSE(entry.text.empty()) << name << " " << e.number;
    EXPECT_TRUE(e.fits(entry.text)) << name << " " << e.number << ": " << entry.text;
  }
}

TEST(MessageResources, CardTextsTakeTheirValues) {
  using S = std::string;
  std::vector<Expected> expected = {
      {45, Takes<S>()},           {46, Takes<>()},
      {55, Takes<>()},            {138, Takes<>()},
      {199, Takes<S>()},          {200, Takes<S>()},
      {266, Takes<>()},           {267, Takes<>()},
      {268, Takes<>()},           {269, Takes<>()},
      {314, Takes<int, S, S>()},  {315, Takes<S, int, S>()},
      {551, Takes<>()},           {627, Takes<>()},
      {631, Takes<>()},           {633, Takes<S>()},
      {634, Takes<S, S>()},       {635, Takes<S>()},
      {636, Takes<int, int, int, int>()},
      // Download, upload, slot check and consistency check.
      {512, Takes<int, int, int>()},  {526, Takes<int>()},
      {528, Takes<int, int, S, S>()}, {533, Takes<int, int, S, S, S>()},
      {539, Takes<double>()},         {540, Takes<double>()},
      {1074, Takes<int>()},
  };
  // Labels of the code tables, shown as they are.
  for (int n : {192, 197, 452, 453, 454, 513, 514, 525, 662, 663, 664})
    expected.push_back({n, Takes<>()});
  for (int n : {116, 217, 218, 348, 349, 350, 351, 352, 354, 585, 586, 587, 588, 589, 590,
                796, 797, 798, 799, 800, 801, 802, 832, 833, 834, 835, 1052, 1053})
    expected.push_back({n, Takes<>()});
  CheckTexts("msg_en.txt", expected);
}

TEST(MessageResources, ShellTextsTakeTheirValues) {
  std::vector<Expected> cpuc = {
      {102, Takes<std::string>()}, {106, Takes<std::string>()},
      {138, Takes<std::string>()}, {158, Takes<int>()},
      {159, Takes<int>()},
  };
  // Menu entries, status-bar texts, prompts and errors shown as they are.
  for (int n : {1, 9, 21, 35, 41, 45, 55, 58, 83, 90, 91, 92, 107, 109, 110, 133,
                134, 135, 136, 137, 140, 160, 161, 168, 170, 189, 193, 207, 208,
                214, 288, 289, 290, 295, 296, 297, 555})
    cpuc.push_back({n, Takes<>()});
  CheckTexts("cpuc_en.txt", cpuc);
  std::vector<Expected> zduc;
  for (int n : {1, 13, 21, 30, 38, 58, 63, 72, 114, 121, 132, 142, 144, 145, 146, 157,
                171, 185, 193, 194, 244, 245, 297, 298, 399, 401, 402, 405, 406, 407,
                408, 411, 414, 415, 440, 441, 442, 443, 444, 453, 454, 457, 513, 534,
                535, 536})
    zduc.push_back({n, Takes<>()});
  CheckTexts("msg_en.txt", zduc);
  const MessageFileResult result = ReadMessageFileAt(ResourcePath("cpuc_en.txt"));
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(FormatMessage(result.entries[101].text, "LDX1"),
            "LDX1 - RZ 300 Series Configuration Software");
}

}  // namespace
}  // namespace rz
