// The relay logic rules: the function choice and its majority, the bit each
// check box stands for, and the store that starts from a cleared block.
#include "editors/relay_logic_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "base/message_table.h"
#include "editors/relay_drawing.h"

namespace rz {
namespace {

// Tick puts 1 (ticked) or 0 (unticked) in the third, integer member of the change and leaves the
// text empty.
FieldChange Tick(const std::string& id, bool on = true) { return {id, "", on ? 1 : 0}; }
// Choose carries one of the function constants (kVoting, kFirstLogic, kSecondLogic) in the same
// integer member that Tick uses for its 1 or 0.
FieldChange Choose(int function) { return {"E_FUNCTION", "", function}; }
// Type carries the majority as typed text and puts -1 in the integer member, so the same
// FieldChange shape serves both typed and chosen fields.
FieldChange Type(const std::string& text) { return {"E_MAJORITY", text, -1}; }

// The block is returned by value, so each call shows only what Store wrote on top of the preset
// vote of 77.
Relay Stored(const RelayLogicRules& rules) {
  Relay relay;
  relay.vote = 77;  // the store must not rely on a cleared block
  rules.Store(relay);
  return relay;
}

// One row per function choice: majority is typed only when the function is voting, and vote and
// bit15 are what Store must then write.
struct ChoiceCase {
  const char* name;
  int function;
  const char* majority;
  int vote;
  bool bit15;
};

// Leaving voting must write vote 0, and only second logic sets bit 15. For example, the "second
// logic" row starts from vote 5 and must store vote 0 with speed_mask bit 15 (0x8000) set.
TEST(RelayLogicRules, TheFunctionChoiceStoresVoteAndBit15) {
  const ChoiceCase cases[] = {
      {"voting 2", kVoting, "2", 2, false},
      {"voting max", kVoting, "32767", 32767, false},
      {"second logic", kSecondLogic, "", 0, true},
      {"first logic", kFirstLogic, "", 0, false},
  };
  for (const ChoiceCase& c : cases) {
    Relay start{};
    start.vote = 5;  // voting to begin with: leaving it must clear the vote
    RelayLogicRules rules(start);
    rules.Change(Choose(c.function));
    if (c.function == kVoting) rules.Change(Type(c.majority));
    // Validate gives an empty result when the page is acceptable, so each case must pass before
    // its store is checked.
    ASSERT_FALSE(rules.Validate()) << c.name;
    const Relay relay = Stored(rules);
    EXPECT_EQ(relay.vote, c.vote) << c.name;
    // Shifting right by 15 and masking with 1 isolates bit 15. The other speed bits are left to
    // the later tests.
    EXPECT_EQ((relay.speed_mask >> 15 & 1) != 0, c.bit15) << c.name;
  }
}

// Voting is stored first and then replaced, so nothing of the earlier voting choice may survive in
// either the vote or the mask.
TEST(RelayLogicRules, VotingTwoThenSecondLogicStoresBit15AndNoVote) {
  RelayLogicRules rules(Relay{});
  rules.Change(Choose(kVoting));
  rules.Change(Type("2"));
  EXPECT_EQ(Stored(rules).vote, 2);
  rules.Change(Choose(kSecondLogic));
  const FieldList fields = rules.Fields();
  const EditorField* majority = FindField(fields, "E_MAJORITY");
  ASSERT_TRUE(majority);
  EXPECT_EQ(majority->text, "");  // leaving voting clears it
  const Relay relay = Stored(rules);
  EXPECT_EQ(relay.vote, 0);
  // Comparing the whole mask with 0x8000 also proves that neither choice set any other speed bit.
  EXPECT_EQ(relay.speed_mask, 1 << 15);
}

// A relay block as read, and the function index and majority visibility that the rules must derive
// from it when loading.
struct LoadCase {
  const char* name;
  int32_t speed_mask;
  int32_t vote;
  int function;
  bool majority_shown;
};

// A nonzero vote means voting whatever bit 15 holds. With vote 0, bit 15 chooses second logic when
// set and first logic when clear. 0x8008 sets bits 15 and 3.
TEST(RelayLogicRules, LoadShowsTheFunctionAndTheMajorityOnlyForVoting) {
  const LoadCase cases[] = {
      {"vote 0 bit 15 clear", 0x0008, 0, kFirstLogic, false},
      {"vote 0 bit 15 set", static_cast<int32_t>(0x8008), 0, kSecondLogic, false},
      {"vote wins over bit 15", static_cast<int32_t>(0x8008), 3, kVoting, true},
  };
  for (const LoadCase& c : cases) {
    Relay relay{};
    relay.speed_mask = c.speed_mask;
    relay.vote = c.vote;
    RelayLogicRules rules(relay);
    const FieldList fields = rules.Fields();
    EXPECT_EQ(FindField(fields, "E_FUNCTION")->index, c.function) << c.name;
    EXPECT_EQ(FindField(fields, "E_MAJORITY")->visible, c.majority_shown) << c.name;
    EXPECT_EQ(FindField(fields, "P_MAJORITY")->visible, c.majority_shown) << c.name;
    // Bit 3 (speed input 1 channel OK) is a box; bit 15 belongs to the choice.
    EXPECT_EQ(FindField(fields, "S1_B1")->index, 1) << c.name;
  }
}

// Both votes lie outside 1..32767, the range that typing accepts. Showing puts "1" in the shown
// text instead of the stored number.
TEST(RelayLogicRules, AMajorityOutsideItsRangeBecomesOneOnShowing) {
  for (int32_t vote : {-4, 40000}) {
    Relay relay{};
    relay.vote = vote;
    RelayLogicRules rules(relay);
    rules.Showing();
    EXPECT_EQ(FindField(rules.Fields(), "E_MAJORITY")->text, "1") << vote;
  }
  // Choosing voting from a plain logic offers 1 as well.
  RelayLogicRules plain(Relay{});
  // A plain relay holds vote 0, and choosing voting offers 1 rather than that 0.
  plain.Change(Choose(kVoting));
  EXPECT_EQ(FindField(plain.Fields(), "E_MAJORITY")->text, "1");
}

// "0" and "32768" sit just outside 1..32767, "2x" is not a whole number and "" is empty. Each one
// yields an error that names E_MAJORITY with message 1200.
TEST(RelayLogicRules, AMajorityTypedOutsideItsRangeIsRefused) {
  for (const char* text : {"0", "32768", "2x", ""}) {
    RelayLogicRules rules(Relay{});
    rules.Change(Choose(kVoting));
    rules.Change(Type(text));
    const auto error = rules.Validate();
    ASSERT_TRUE(error) << text;
    EXPECT_EQ(error->id, "E_MAJORITY");
    EXPECT_EQ(error->message, 1200);
  }
}

// The boxes and bits as the card reads them, written out independently of
// the rule tables.
TEST(RelayLogicRules, EachBoxSetsItsOwnBitOnly) {
  // Each row gives a box id, the block word that box lives in, and its bit within that word.
  const struct {
    const char* id;
    int word;  // 0 speed, 1..4 vib, 5..6 dual, 7 card, 8 misc
    int bit;
  } cases[] = {
      {"C2_B3", 2, 4},       {"C1_B1", 1, 15},      {"C4_B12", 4, 9},     {"C3_B7", 3, 0},
      {"S1_B1", 0, 3},       {"S2_B4", 0, 7},       {"S2_B1", 0, 9},      {"D1_B1", 5, 15},
      {"D2_B7", 6, 3},       {"D2_B4", 6, 2},       {"E_STATUS_B1", 7, 1}, {"E_STATUS_B4", 7, 5},
      {"E_CONTROLS_B1", 8, 14}, {"E_CONTROLS_B3", 8, 15}, {"E_PROC_B3", 7, 10},
      {"E_SIGNALS_B1", 7, 12}, {"E_ERROR_LOG_B1", 8, 0}, {"E_TRACK_B2", 7, 8},
  };
  for (const auto& c : cases) {
    RelayLogicRules rules(Relay{});
    rules.Change(Tick(c.id));
    const Relay relay = Stored(rules);
    // Only the ticked box's word is nonzero. For example, C2_B3 gives expected[2] = 1 << 4 = 16,
    // and expected[2] is compared with vib_mask[1].
    int32_t expected[9] = {};
    expected[c.word] = 1 << c.bit;
    const int32_t got[9] = {relay.speed_mask,   relay.vib_mask[0],  relay.vib_mask[1],
                            relay.vib_mask[2],  relay.vib_mask[3],  relay.dual_mask[0],
                            relay.dual_mask[1], relay.card_mask,    relay.misc_mask};
    // Every word is compared, so a box that also set a bit in another word fails here.
    for (int w = 0; w < 9; ++w) EXPECT_EQ(got[w], expected[w]) << c.id << " word " << w;
    EXPECT_EQ(relay.vote, 0) << c.id;
  }
}

// Bits without a box (vib bits 5 and 12, misc bit 7) vanish. The ticked vib bit 15 survives, and
// the unticked card bit 1 goes.
TEST(RelayLogicRules, StoreStartsFromAClearedBlock) {
  Relay relay{};
  relay.vib_mask[0] = (1 << 15) | (1 << 5) | (1 << 12);  // 5 and 12 have no box
  relay.card_mask = 1 << 1;
  relay.misc_mask = 1 << 7;
  RelayLogicRules rules(relay);
  rules.Change(Tick("E_STATUS_B1", false));  // unticks card bit 1
  // Store writes back into the very relay the rules were built from, so leftover bits would show
  // up if the block were not cleared first.
  rules.Store(relay);
  EXPECT_EQ(relay.vib_mask[0], 1 << 15);
  EXPECT_EQ(relay.card_mask, 0);
  EXPECT_EQ(relay.misc_mask, 0);
}

TEST(RelayLogicRules, TheDrawingNamesTheSignalsAndTheGate) {
  MessageTables::Instance().Clear();  // the texts written in the program
  RelayLogicRules rules(Relay{});
  rules.Change(Tick("C1_B7"));  // V11A+
  rules.Change(Tick("S2_B2"));  // ERR2
  rules.Change(Tick("E_PROC_B1"));  // MCR
  rules.Change(Choose(kVoting));
  rules.Change(Type("2"));
  const RelayDrawing drawing = DrawRelay(Stored(rules), 4);
  // The names follow the block's word order (speed, vibration, card), not the order in which the
  // boxes were ticked.
  EXPECT_EQ(drawing.signal_names, (std::vector<std::string>{"ERR2", "V11A+", "MCR"}));
  EXPECT_EQ(drawing.gate, RelayGate::kVote);
  // A majority of 2 over the three ticked signals gives "2 of 3". The relay text uses the number
  // passed to DrawRelay.
  EXPECT_EQ(drawing.gate_text, "2 of 3");
  EXPECT_EQ(drawing.relay_text, "Relay 4");

  rules.Change(Choose(kSecondLogic));
  // Second logic is drawn as an OR gate, and first logic as an AND gate.
  EXPECT_EQ(DrawRelay(Stored(rules), 1).gate, RelayGate::kOr);
  rules.Change(Choose(kFirstLogic));
  EXPECT_EQ(DrawRelay(Stored(rules), 1).gate, RelayGate::kAnd);
}

}  // namespace
}  // namespace rz
