// Message tables for tests: texts that name their number, so that a test
// sees exactly which message was shown with which values.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "base/message_table.h"

namespace rz::test {

// Entries in which every number of `plain` reads "M<n>" and every pair of
// `texts` holds its own text (a format such as "M199 %s").
MessageEntries NumberedMessages(std::initializer_list<int> plain,
                                std::initializer_list<std::pair<int, std::string>> texts = {});

}  // namespace rz::test
