// The message texts the plant database shows exist in every language and
// take the values they are shown with.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/message_file.h"
#include "base/messages.h"

namespace rz {
namespace {

using S = std::string;

// Pairs a 1-based message number with a check that its text takes the values it is shown with.
struct Expected {
  int number;
  std::function<bool(const std::string&)> fits;
};

// Wraps FormatFits for the given value types in a callable, so the table can hold different type
// lists. Takes<>() is used for texts shown without values.
template <typename... Args>
std::function<bool(const std::string&)> Takes() {
  return [](const std::string& format) { return FormatFits<Args...>(format); };
}

TEST(DatabaseMessages, EveryLanguageHasTheTextsWithTheirValues) {
  std::vector<Expected> expected = {
      {56, Takes<int>()},           {201, Takes<int, S, int>()},      {202, Takes<int, S, int>()},
      {203, Takes<int, int, S, int>()}, {204, Takes<int, int, S, int>()}, {205, Takes<S>()},
      {206, Takes<S, int>()},       {291, Takes<S>()},                {292, Takes<S>()},
      {557, Takes<S>()},            {1120, Takes<S>()},               {1121, Takes<S>()},
      {1122, Takes<S, S>()},        {106, Takes<S>()},
      {125, Takes<int, int, int, int, int>()}, {162, Takes<int>()}, {163, Takes<int, int>()},
      {164, Takes<int, int>()},     {165, Takes<int, int>()},
  };
  // Messages that are shown without any values.
  for (int n : {34, 36, 46, 47, 48, 90, 91, 93, 94, 95, 96, 97, 98, 99, 100, 101, 103, 140, 174,
                178, 188, 190, 193, 200, 214, 303, 124, 139}) {
    expected.push_back({n, Takes<>()});
  }
  for (const char* language : {"en", "de", "fr"}) {
    // Each language's file is found at RZ_RESOURCE_DIR/database/cpuc_<language>.txt.
    const std::string path = std::string(RZ_RESOURCE_DIR) + "/database/cpuc_" + language + ".txt";
    const MessageFileResult file = ReadMessageFileAt(path);
    ASSERT_TRUE(file.ok()) << path;
    for (const Expected& e : expected) {
      SCOPED_TRACE(std::string(language) + " message " + std::to_string(e.number));
      // Entries are looked up at number - 1, so the list must reach that far. The entry.number
      // check then confirms that the numbering has no gaps up to that point.
      ASSERT_LE(static_cast<size_t>(e.number), file.entries.size());
      const MessageEntry& entry = file.entries[static_cast<size_t>(e.number - 1)];
      EXPECT_EQ(entry.number, e.number);
      EXPECT_FALSE(entry.text.empty());
      EXPECT_TRUE(e.fits(entry.text)) << entry.text;
    }
  }
}

}  // namespace
}  // namespace rz
