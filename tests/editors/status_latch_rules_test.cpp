// The status latch indicators: their bits, colours and counters.
#include "editors/status_latch_rules.h"

#include <gtest/gtest.h>

#include <set>

namespace rz {
namespace {

int ColourOf(const LatchView& view, const std::string& id) {
  const auto& list = LatchIndicators();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].Id() == id) return view.colours[i];
  }
  ADD_FAILURE() << "no indicator " << id;
  return -1;
}

TEST(StatusLatchRulesTest, IndicatorNamesAreUniqueOnTheWindow) {
  std::set<std::string> ids;
  for (const LatchIndicator& indicator : LatchIndicators())
    EXPECT_TRUE(ids.insert(indicator.Id()).second) << indicator.Id();
}

TEST(StatusLatchRulesTest, AllZerosShowsWhiteAndNoCounts) {
  const LatchView view = FillLatches(LatchWords{});
  for (int colour : view.colours) EXPECT_EQ(colour, kColourWhite);
  EXPECT_EQ(view.counts, (std::array<int, 5>{0, 0, 0, 0, 0}));
  EXPECT_EQ(view.count_colours, (std::array<int, 5>{5, 12, 15, 12, 9}));
}

TEST(StatusLatchRulesTest, SetBitsColourTheirIndicatorsAndCount) {
  LatchWords words{};
  words[0] = (1 << 3) | (1 << 6);   // speed 1 sensor OK, speed 2 alarm
  words[2] = (1 << 15) | (1 << 8) | (1 << 1) | (1 << 10);  // channel 2
  words[6] = 1 << 14;               // pair 3-4 PGA
  words[7] = (1 << 9) | (1 << 12);  // tracking, signal
  words[8] = 1 << 15;               // card control
  const LatchView view = FillLatches(words);
  struct Case {
    const char* id;
    int colour;
  } cases[] = {
      {"S1_B1", 5},  {"S2_B3", 14}, {"S2_B1", 15},  {"C2_B1", 5},      {"C2_B6", 12},
      {"C2_B9", 14}, {"C2_B4", 12}, {"C1_B1", 15},  {"C34_B2", 12},    {"C12_B2", 15},
      {"E_TRACK_B3", 12}, {"E_SIGNALS_B1", 12}, {"E_CONTROLS_B3", 9}, {"E_PROC_B1", 15},
  };
  for (const Case& c : cases) EXPECT_EQ(ColourOf(view, c.id), c.colour) << c.id;
  // OK: S1, C2; danger: C2 B6; alert: S2, C2 B9; PGA and card: C34, two of word 7;
  // control: one. The processing error of C2 counts nowhere.
  EXPECT_EQ(view.counts, (std::array<int, 5>{2, 1, 2, 3, 1}));
  EXPECT_EQ(view.count_colours[2], kColourYellow);
}

TEST(StatusLatchRulesTest, ShortAnswerGivesNoWords) {
  EXPECT_FALSE(LatchWordsOf(Words(9, 0)).has_value());
  Words answer(10, 0);
  answer[0] = 0xFFFF;  // the status word is not a latch word
  answer[9] = 0x1234;
  const auto words = LatchWordsOf(answer);
  ASSERT_TRUE(words.has_value());
  EXPECT_EQ((*words)[0], 0);
  EXPECT_EQ((*words)[8], 0x1234);
}

}  // namespace
}  // namespace rz
