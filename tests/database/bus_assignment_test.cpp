// The bus assignment rules: a channel's new pair frees its old one, raw and
// discrete signals never share a line, and a discrete line needs a marked
// relay-card slot (message 124).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/bus_assignment.h"
#include "database/plant_fixture.h"

namespace rz {
namespace {

using test::PlantTest;

// Reads the raw use field of one bus line and casts it to LineUse, so the tests can compare it
// with enum values.
LineUse Use(const RackSettings2& settings, int line) {
  return static_cast<LineUse>(settings.lines[line].use);
}

// Holds the rack settings on the heap and replaces them with a value-initialized RackSettings2
// before each test, so no test sees lines, relay slots or polarity left over from another.
class BusAssignmentTest : public PlantTest {
 protected:
  void SetUp() override {
    PlantTest::SetUp();
    settings_ = std::make_unique<RackSettings2>();
    *settings_ = RackSettings2{};
  }
  std::unique_ptr<RackSettings2> settings_;
};

TEST_F(BusAssignmentTest, ANewPairFreesTheOldOneUnlessAnotherChannelKeepsIt) {
  struct Case {
    const char* what;
    bool other_channel_on_old_pair;
    int new_pair;
    LineUse old_pair_use;  // lines 3 and 35 afterwards
  };
  const Case cases[] = {
      {"moved alone", false, 7, LineUse::kFree},
      {"moved while slot 9 channel 4 shares the pair", true, 7, LineUse::kRawSignal},
      {"given its own pair again", false, 3, LineUse::kRawSignal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RackSettings2& s = *settings_;
    // Reset per case, so each case starts from the same empty rack.
    s = RackSettings2{};
    ASSERT_EQ(AssignRawSignal(s, 5, 2, 3), AssignResult::kDone);
    if (c.other_channel_on_old_pair) ASSERT_EQ(AssignRawSignal(s, 9, 4, 3), AssignResult::kDone);
    ASSERT_EQ(AssignRawSignal(s, 5, 2, c.new_pair), AssignResult::kDone);
    EXPECT_EQ(RawPairOf(s, 5, 2), c.new_pair);
    EXPECT_EQ(Use(s, c.new_pair), LineUse::kRawSignal);
    EXPECT_EQ(Use(s, c.new_pair + 32), LineUse::kRawSignal);
    EXPECT_EQ(Use(s, 3), c.old_pair_use);
    EXPECT_EQ(Use(s, 35), c.old_pair_use);
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(BusAssignmentTest, RemovingTheLastChannelOfAPairFreesBothLines) {
  RackSettings2& s = *settings_;
  ASSERT_EQ(AssignRawSignal(s, 4, 1, 10), AssignResult::kDone);
  ASSERT_EQ(AssignRawSignal(s, 4, 16, 10), AssignResult::kDone);
  RemoveRawSignal(s, 4, 1);
  EXPECT_EQ(Use(s, 42), LineUse::kRawSignal);
  RemoveRawSignal(s, 4, 16);
  EXPECT_EQ(Use(s, 10), LineUse::kFree);
  EXPECT_EQ(Use(s, 42), LineUse::kFree);
  EXPECT_EQ(RawPairOf(s, 4, 16), -1);
}

TEST_F(BusAssignmentTest, RawAndDiscreteSignalsNeverShareALine) {
  RackSettings2& s = *settings_;
  s.relay_slot[0] = 1;
  ASSERT_EQ(AssignDiscrete(s, 36, 5, 7, 1u), AssignResult::kDone);
  // Pair 4 takes line 36, which is discrete.
  EXPECT_EQ(AssignRawSignal(s, 5, 1, 4), AssignResult::kLineTaken);
  EXPECT_EQ(RawPairOf(s, 5, 1), -1);
  EXPECT_EQ(Use(s, 4), LineUse::kFree);

  ASSERT_EQ(AssignRawSignal(s, 5, 1, 8), AssignResult::kDone);
  EXPECT_EQ(AssignDiscrete(s, 40, 5, 9, 1u), AssignResult::kLineTaken);
  EXPECT_EQ(Use(s, 40), LineUse::kRawSignal);
  EXPECT_FALSE(RemoveDiscrete(s, 40));
  EXPECT_EQ(Use(s, 40), LineUse::kRawSignal);
}

// chosen_entries is a bitmask of relay-slot entries. 0x23 chooses entries 0, 1 and 5; with 1 and 5
// marked, entry 0 is dropped and 0x22 is stored. 0x3 with only entry 5 marked keeps nothing, so
// the line stays free and M124 is shown.
TEST_F(BusAssignmentTest, ADiscreteLineNeedsAMarkedRelayCardSlot) {
  struct Case {
    const char* what;
    std::vector<int> marked_entries;
    uint32_t chosen_entries;
    AssignResult result;
    uint32_t stored_entries;
  };
  const Case cases[] = {
      {"no relay-card slot in the rack", {}, 0x3, AssignResult::kNoRelaySlot, 0},
      {"only unmarked entries chosen", {5}, 0x3, AssignResult::kNoRelaySlot, 0},
      {"unmarked entries dropped", {1, 5}, 0x23, AssignResult::kDone, 0x22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the recorded messages, so Errors() holds only this case's output.
    ui_.Clear();
    RackSettings2& s = *settings_;
    s = RackSettings2{};
    for (int entry : c.marked_entries) s.relay_slot[entry] = 1;
    EXPECT_EQ(AssignDiscrete(s, 12, 6, 30, c.chosen_entries), c.result);
    EXPECT_EQ(s.lines[12].relay_entries, c.stored_entries);
    const bool refused = c.result == AssignResult::kNoRelaySlot;
    EXPECT_EQ(Use(s, 12), refused ? LineUse::kFree : LineUse::kDiscrete);
    EXPECT_EQ(Errors(), refused ? std::vector<std::string>{"M124"} : std::vector<std::string>{});
  }
}

TEST_F(BusAssignmentTest, ASignalMovedToAnotherLineLeavesItsOldLine) {
  RackSettings2& s = *settings_;
  s.relay_slot[2] = 1;
  ASSERT_EQ(AssignDiscrete(s, 5, 7, 20, 1u << 2), AssignResult::kDone);
  ASSERT_EQ(AssignDiscrete(s, 6, 8, 20, 1u << 2), AssignResult::kDone);  // another card's signal 20
  ASSERT_EQ(AssignDiscrete(s, 17, 7, 20, 1u << 2), AssignResult::kDone);
  EXPECT_EQ(Use(s, 5), LineUse::kFree);
  EXPECT_EQ(Use(s, 6), LineUse::kDiscrete);
  EXPECT_EQ(s.lines[17].discrete_signal, 20);
  EXPECT_EQ(s.lines[17].source_slot, 7);
}

// Each refused call returns kInvalid or false. Afterwards every line still has use 0 and
// polarity[0] is still 0.
TEST_F(BusAssignmentTest, ValuesOutOfRangeChangeNothing) {
  RackSettings2& s = *settings_;
  s.relay_slot[0] = 1;
  EXPECT_EQ(AssignRawSignal(s, 2, 1, 0), AssignResult::kInvalid);    // slot 2 holds no card
  EXPECT_EQ(AssignRawSignal(s, 15, 1, 0), AssignResult::kInvalid);
  EXPECT_EQ(AssignRawSignal(s, 3, 17, 0), AssignResult::kInvalid);
  EXPECT_EQ(AssignRawSignal(s, 3, 1, 32), AssignResult::kInvalid);   // pairs 0..31
  EXPECT_EQ(AssignDiscrete(s, 64, 3, 1, 1u), AssignResult::kInvalid);
  EXPECT_EQ(AssignDiscrete(s, 1, 3, 100, 1u), AssignResult::kInvalid);
  EXPECT_EQ(AssignDiscrete(s, 1, 3, 0, 1u), AssignResult::kInvalid);
  EXPECT_FALSE(SetPolarity(s, 18, 1, true));
  EXPECT_FALSE(SetPolarity(s, 0, 17, true));
  for (const BusLine& line : s.lines) EXPECT_EQ(line.use, 0);
  EXPECT_EQ(s.polarity[0], 0);
}

}  // namespace
}  // namespace rz
