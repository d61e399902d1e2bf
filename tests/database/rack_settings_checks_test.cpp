// The rack download's tacho line check (message 125) and the relay-card slot
// rules (messages 162 to 165).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/bus_assignment.h"
#include "database/plant_fixture.h"
#include "database/rack_settings_checks.h"

namespace rz {
namespace {

using test::PlantTest;

class RackChecksTest : public PlantTest {};

// Tacho outputs of speed inputs 1 and 2 of one card.
struct TachoCard {
  int slot;
  int input1;
  int input2;
};

// Each TachoCard sets tacho_out of speed inputs 1 and 2, and 0 means no output. A message names
// the line, then the slot and input of the first user, then those of the clashing one.
TEST_F(RackChecksTest, EachTachoLineHasAtMostOneSpeedInput) {
  struct Case {
    const char* what;
    std::vector<TachoCard> cards;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"different lines", {{4, 3, 0}, {9, 1, 8}}, {}},
      {"line 3 in two cards", {{4, 3, 0}, {9, 0, 3}}, {"M125 3 4 1 9 2"}},
      {"line 3 on both inputs of one card", {{6, 3, 3}}, {"M125 3 6 1 6 2"}},
      {"three users name the first each time",
       {{3, 2, 0}, {5, 2, 0}, {14, 0, 2}},
       {"M125 2 3 1 5 1", "M125 2 3 1 14 2"}},
      {"no tacho output and values out of range", {{4, 0, 9}, {5, 0, 9}, {7, -1, 0}}, {}},
  };
  // Every later user of a line is reported against the first, so three users give two messages.
  // The values 9 and -1 are ignored even when 9 appears on two cards.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui_.Clear();
    // SlotCard holds raw pointers into configs, so configs must outlive the check.
    std::vector<std::unique_ptr<CardConfig>> configs;
    std::vector<SlotCard> cards;
    for (const TachoCard& card : c.cards) {
      configs.push_back(std::make_unique<CardConfig>());
      configs.back()->speed_input[0].tacho_out = card.input1;
      configs.back()->speed_input[1].tacho_out = card.input2;
      cards.push_back({card.slot, configs.back().get()});
    }
    // The check returns true exactly when no message is shown.
    EXPECT_EQ(CheckTachoLines(cards), c.messages.empty());
    EXPECT_EQ(Errors(), c.messages);
  }
}

class RelaySlotTest : public PlantTest {
 protected:
  void SetUp() override {
    PlantTest::SetUp();
    record_ = std::make_unique<RackRecord>(NewRackRecord());
    record_->slots[5].block_flag = 1;  // a protection card in slot 5 (entry 4)
    record_->slots[5].board_kind = kBoardZdu4;
    record_->slots[7].block_flag = 1;  // a 16-channel board in slot 7 (entry 6)
    record_->slots[7].board_kind = kBoardChannels16;
    settings_ = std::make_unique<RackSettings2>();
    *settings_ = RackSettings2{};
  }
  std::unique_ptr<RackRecord> record_;
  std::unique_ptr<RackSettings2> settings_;
};

TEST_F(RelaySlotTest, MarkingAndClearingFollowTheSlotAndTheLines) {
  // Entry 4 is slot 5, which holds a protection card. Marking it is refused with M162 naming slot
  // 5, and the entry stays 0.
  EXPECT_FALSE(SetRelaySlot(*record_, *settings_, 4, true));
  EXPECT_EQ(settings_->relay_slot[4], 0);
  EXPECT_EQ(Errors(), std::vector<std::string>{"M162 5"});

  ui_.Clear();
  EXPECT_TRUE(SetRelaySlot(*record_, *settings_, 6, true));  // no protection card there
  EXPECT_TRUE(SetRelaySlot(*record_, *settings_, 0, true));
  ASSERT_EQ(AssignDiscrete(*settings_, 14, 5, 3, 1u << 6), AssignResult::kDone);
  EXPECT_FALSE(SetRelaySlot(*record_, *settings_, 6, false));
  EXPECT_EQ(settings_->relay_slot[6], 1);
  EXPECT_TRUE(SetRelaySlot(*record_, *settings_, 0, false));
  EXPECT_EQ(settings_->relay_slot[0], 0);
  EXPECT_EQ(Errors(), std::vector<std::string>{"M163 7 14"});

  ui_.Clear();
  // With the line removed, entry 6 unmarks without a message.
  ASSERT_TRUE(RemoveDiscrete(*settings_, 14));
  EXPECT_TRUE(SetRelaySlot(*record_, *settings_, 6, false));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(RelaySlotTest, TheRackCheckFindsLinesToUnmarkedSlotsAndWithoutASourceCard) {
  settings_->relay_slot[6] = 1;
  ASSERT_EQ(AssignDiscrete(*settings_, 4, 5, 1, 1u << 6), AssignResult::kDone);
  EXPECT_TRUE(CheckRelaySlots(*record_, *settings_));
  EXPECT_TRUE(Errors().empty());

  // What a changed slot table or an edited file leaves behind.
  settings_->relay_slot[6] = 0;
  settings_->lines[4].relay_entries |= 1u << 20;  // beyond the 18 entries
  settings_->lines[19] = {1, 2, 9, 0, 0};  // slot 9 holds no card
  EXPECT_FALSE(CheckRelaySlots(*record_, *settings_));
  EXPECT_EQ(Errors(), (std::vector<std::string>{"M164 4 7", "M164 4 21", "M165 19 9"}));
}

}  // namespace
}  // namespace rz
