// Message tables for tests.
#include "support/message_fixture.h"

#include <algorithm>

namespace rz::test {

// The table is as long as the highest number in either list, with number n at index n - 1; plain
// {1, 3} gives three entries, index 1 left default. Both lists empty give an empty table.
MessageEntries NumberedMessages(std::initializer_list<int> plain,
                                std::initializer_list<std::pair<int, std::string>> texts) {
  int highest = 0;
  for (int n : plain) highest = std::max(highest, n);
  for (const auto& [n, text] : texts) highest = std::max(highest, n);
  MessageEntries entries(static_cast<size_t>(highest));
  for (int n : plain) entries[static_cast<size_t>(n - 1)] = {n, "M" + std::to_string(n)};
  // Written after the plain numbers, so a number in both lists keeps its `texts` format.
  for (const auto& [n, text] : texts) entries[static_cast<size_t>(n - 1)] = {n, text};
  return entries;
}

}  // namespace rz::test
