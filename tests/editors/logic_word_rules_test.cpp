// The logic word editor: bits 0..7 and 15 in, the same word out.
#include "editors/logic_word_rules.h"

#include <gtest/gtest.h>

namespace rz {
namespace {

// A checkbox field counts as ticked when its index is 1; item n maps to bit n-1 of the word.
bool Ticked(const LogicWordRules& rules, int item) {
  return FindField(rules.Fields(), "E_BASIC_" + std::to_string(item))->index == 1;
}

TEST(LogicWordRulesTest, WordRoundTripsUnchanged) {
  // 0x8003 has bits 0, 1 and 15 set: items 1 and 2 are ticked, item 3 is not, and bit 15 shows as
  // function index 1.
  int32_t word = 0x8003;
  LogicWordRules rules(word, 2);
  EXPECT_TRUE(Ticked(rules, 1));
  EXPECT_TRUE(Ticked(rules, 2));
  EXPECT_FALSE(Ticked(rules, 3));
  EXPECT_EQ(FindField(rules.Fields(), "E_FUNCTION")->index, 1);
  rules.Store();
  EXPECT_EQ(word, 0x8003);
}

TEST(LogicWordRulesTest, StoreBuildsTheWordFromTheControls) {
  struct Case {
    int32_t start;
    int function;
    int32_t stored;
  } cases[] = {
      {0x0000, 0, 0x00FF},
      {0x7F00, 1, 0x80FF},  // stray bits 8..14 are cleared
      {0x8000, 0, 0x00FF},
  };
  for (const Case& c : cases) {
    int32_t word = c.start;
    LogicWordRules rules(word, 1);
    for (int item = 1; item <= 8; ++item) rules.Change({"E_BASIC_" + std::to_string(item), "", 1});
    rules.Change({"E_FUNCTION", "", c.function});
    EXPECT_TRUE(rules.Changed());
    rules.Store();
    EXPECT_EQ(word, c.stored) << std::hex << c.start;
  }
}

TEST(LogicWordRulesTest, UntickingClearsTheBit) {
  int32_t word = 0x0005;
  LogicWordRules rules(word, 4);
  // Unticking item 3 clears bit 2, so 0x0005 becomes 0x0001.
  rules.Change({"E_BASIC_3", "", 0});
  rules.Store();
  EXPECT_EQ(word, 0x0001);
}

}  // namespace
}  // namespace rz
