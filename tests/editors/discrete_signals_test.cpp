// Discrete signal codes, the bus line view of the `discrete` table and the
// store that puts each signal on the last line carrying it.
#include "editors/discrete_signals.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/message_table.h"
#include "support/message_fixture.h"

namespace rz {
namespace {

// Packs the category into bits 16 and up, the sub into bits 8 to 15 and the item into the low
// byte, so Code(4, 3, 17) is 0x040311, the same value SignalCode gives.
int32_t Code(int category, int sub, int item) { return category << 16 | sub << 8 | item; }

// Spot checks written from the list of signal codes, one per run of it.
TEST(DiscreteSignals, FixedCodesOfTheSignals) {
  const struct {
    int signal;
    int32_t code;
  } cases[] = {
      {0, Code(1, 9, 0)},     {2, Code(1, 7, 2)},     {4, Code(1, 10, 4)},   {7, Code(1, 11, 7)},
      {14, Code(1, 8, 14)},   {16, Code(1, 8, 16)},   {17, Code(4, 1, 0)},   {18, Code(4, 2, 0)},
      {19, Code(4, 3, 17)},   {20, Code(4, 3, 20)},   {23, Code(4, 3, 19)},  {24, Code(4, 4, 17)},
      {28, Code(4, 4, 19)},   {29, Code(5, 1, 0)},    {64, Code(7, 4, 19)},  {65, Code(8, 1, 0)},
      {69, Code(8, 3, 18)},   {72, Code(9, 1, 0)},    {78, Code(9, 3, 19)},  {79, Code(2, 0, 17)},
      {82, Code(2, 0, 2)},    {83, Code(3, 0, 17)},   {85, Code(3, 0, 19)},  {87, Code(10, 5, 22)},
      {94, Code(10, 5, 29)},  {95, Code(10, 6, 22)},  {98, Code(10, 6, 25)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DiscreteSignalCode(c.signal), c.code) << "signal " << c.signal;
    EXPECT_EQ(DiscreteSignalOfCode(c.code), c.signal) << "signal " << c.signal;
  }
  // Out-of-range signals map to code 0, and code 0 maps back to -1, so 0 means no signal in both
  // directions.
  EXPECT_EQ(DiscreteSignalCode(99), 0);
  EXPECT_EQ(DiscreteSignalOfCode(0), -1);
  // Every code is different, or a stored table would be ambiguous.
  for (int i = 0; i < kDiscreteSignals; ++i)
    EXPECT_EQ(DiscreteSignalOfCode(DiscreteSignalCode(i)), i) << i;
}

TEST(DiscreteSignals, SelectionCodes) {
  EXPECT_EQ(SignalCode(4, 3, 17), 0x040311);
  EXPECT_EQ(SignalCode(10, 6, 25), 0x0a0619);
  EXPECT_EQ(SignalCode(0, 3, 17), 0);   // category none
  EXPECT_EQ(SignalCode(11, 1, 1), 0);   // no such category
}

TEST(DiscreteSignals, TheChoiceListsReachEverySignalOnce) {
  int reached[kDiscreteSignals] = {};
  for (const SignalChoice& category : SignalCategories()) {
    std::vector<SignalChoice> subs = SignalSubChoices(category.value);
    // A category without sub choices is walked once with sub value 0, so its items are still
    // counted.
    if (subs.empty()) subs.push_back({0, 0});
    for (const SignalChoice& sub : subs) {
      for (int signal : SignalItems(category.value, sub.value)) ++reached[signal];
    }
  }
  for (int i = 0; i < kDiscreteSignals; ++i) EXPECT_EQ(reached[i], 1) << "signal " << i;
}

TEST(DiscreteSignals, TheLastLineCarryingACodeWins) {
  CardConfig config;
  std::memset(&config, 0, sizeof config);
  for (int32_t& line : config.discrete) line = -1;
  config.discrete[20] = 5;
  DiscreteRules rules(config);
  // Line 40 gets the same signal as line 5; line 5 keeps it too.
  rules.Change({"E_LINES", "", 40});
  rules.Change({"E_CATEGORY", "", 4});  // key 4: vibration channel 1
  rules.Change({"E_SUB", "", 2});       // output 1
  rules.Change({"E_ITEM", "", 0});      // A+: signal 19
  rules.Assign();
  rules.Change({"E_LINES", "", 10});
  rules.Change({"E_CATEGORY", "", 4});
  rules.Change({"E_SUB", "", 2});
  rules.Change({"E_ITEM", "", 0});
  rules.Assign();
  rules.Change({"E_LINES", "", 5});
  rules.Change({"E_CATEGORY", "", 4});
  rules.Change({"E_SUB", "", 2});
  rules.Change({"E_ITEM", "", 0});
  rules.Assign();
  EXPECT_TRUE(rules.Differs(config));
  rules.Store(config);
  EXPECT_EQ(config.discrete[19], 40);
  EXPECT_EQ(config.discrete[20], -1);  // its line now carries signal 19
  for (int i = 0; i < kDiscreteSignals; ++i) {
    if (i == 19) continue;
    EXPECT_EQ(config.discrete[i], -1) << i;
  }
}

TEST(DiscreteSignals, TheViewAndTheStoreOfATable) {
  int32_t discrete[kDiscreteSignals];
  for (int32_t& line : discrete) line = -1;
  discrete[0] = 0;
  discrete[98] = 63;
  discrete[50] = 99;  // beyond the bus: on no line
  const BusLineCodes lines = LinesOfDiscrete(discrete);
  EXPECT_EQ(lines[0], Code(1, 9, 0));
  EXPECT_EQ(lines[63], Code(10, 6, 25));
  int32_t back[kDiscreteSignals];
  DiscreteOfLines(lines, back);
  for (int i = 0; i < kDiscreteSignals; ++i) {
    EXPECT_EQ(back[i], i == 0 ? 0 : i == 98 ? 63 : -1) << i;
  }
}

TEST(DiscreteSignals, AssigningNoneTakesTheSignalOffItsLine) {
  CardConfig config;
  std::memset(&config, 0, sizeof config);
  for (int32_t& line : config.discrete) line = -1;
  config.discrete[87] = 7;
  DiscreteRules rules(config);
  // A freshly built editor matches the config it was built from.
  EXPECT_FALSE(rules.Differs(config));
  rules.Change({"E_LINES", "", 7});
  // The line's signal is what the choices show: category 10, sub 5, BF1.
  const FieldList fields = rules.Fields();
  // Signal 87 has Code(10, 5, 22), and the lists show category index 10, sub index 0 and BF1 as
  // the first item.
  EXPECT_EQ(FindField(fields, "E_CATEGORY")->index, 10);
  EXPECT_EQ(FindField(fields, "E_SUB")->index, 0);
  EXPECT_EQ(FindField(fields, "E_ITEM")->items.front(), "BF1");
  rules.Change({"E_CATEGORY", "", 0});
  EXPECT_FALSE(FindField(rules.Fields(), "E_SUB")->enabled);
  rules.Assign();
  rules.Store(config);
  EXPECT_EQ(config.discrete[87], -1);
}

TEST(DiscreteSignals, BusLineNamesPerGroup) {
  // Clearing before and after keeps this table away from other tests that use the same singleton.
  MessageTables::Instance().Clear();
  const MessageEntries entries = test::NumberedMessages(
      {}, {{574, "M574 %d"}, {575, "M575 %d"}, {576, "M576 %d"}, {577, "M577 %d"},
           {578, "M578 %d"}, {579, "M579 %d"}, {580, "M580 %d"}, {581, "M581 %d"},
           {582, "M582 %d"}});
  auto table = MessageTables::Instance().Open(kZducMessages, &entries);
  const struct {
    int line;
    const char* label;
    const char* list;
  } cases[] = {{0, "M574 1", "M578 1"},   {3, "M574 4", "M578 4"},   {4, "M575 1", "M579 1"},
               {19, "M575 16", "M579 16"}, {20, "M576 1", "M580 1"}, {47, "M576 28", "M580 28"},
               {48, "M577 1", "M581 1"},   {63, "M577 16", "M581 16"}, {64, "M582 64", "M582 64"}};
  for (const auto& c : cases) {
    EXPECT_EQ(BusLineLabel(c.line), c.label) << c.line;
    EXPECT_EQ(BusLineListText(c.line), c.list) << c.line;
  }
  MessageTables::Instance().Clear();
}

}  // namespace
}  // namespace rz
