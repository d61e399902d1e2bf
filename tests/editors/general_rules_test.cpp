// The outputs page: units and detections offered by kind and output, the
// time fields the detection enables, and the store of the settings.
#include "editors/general_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "base/fixed_text.h"
#include "base/message_table.h"
#include "cardcfg/code_tables.h"
#include "cardcfg/units.h"
#include "support/message_fixture.h"
#include "support/recording_ui.h"

namespace rz {
namespace {

// These are kind codes as stored in a config's kind fields; the offered lists take the kKind
// indices instead.
constexpr int kCodeBABB = 1, kCodeNB = 2, kCodeRS = 3, kCodeEC = 5, kCodeQST = 10;
constexpr int kDualSMAX = 1, kDualDMF = 8;

// Each test gets a fresh message table holding the numbered messages and M1161 as a two-string
// format; teardown drops the table so no test sees another's.
class GeneralRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageTables::Instance().Clear();
    const MessageEntries entries = test::NumberedMessages({112, 215, 116, 217, 218, 546},
                                                          {{1161, "M1161 %s %s"}});
    table_ = MessageTables::Instance().Open(kZducMessages, &entries);
  }
  void TearDown() override {
    table_.reset();
    MessageTables::Instance().Clear();
  }
  // Holding the shared table keeps it open for the whole test.
  std::shared_ptr<const MessageTable> table_;
  test::RecordingUi ui_;
};


TEST_F(GeneralRulesTest, UnitsAndDetectionsFollowKindAndOutput) {
  struct Case {
    const char* name;
    int kind_index;
    int output;
    std::optional<int> dmf_class;
    std::vector<int> units;
    std::vector<int> detections;
  };
  // Units come in class order rather than numeric order, which is why 7 follows 1; dmf_class
  // narrows the DMF list to a single class.
  const Case cases[] = {
      {"QST: temperature and user-defined, no detection", kKindQST, 0, {}, {12, 13}, {0}},
      {"RS second output: displacement and other, N/A only", kKindRS, 1, {}, {4, 5, 6, 13}, {0}},
      {"BABB: acceleration in class order, all but p-p/r", kKindBABB, 0, {},
       {0, 1, 7, 2, 3, 4, 5, 6, 13}, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"NB second output: other and angle", kKindNB, 1, {}, {13, 14}, {0}},
      {"EC: pk-pk counts as class 4 beside p-p/r", kKindEC, 0, {}, {4, 5, 6, 13}, {0, 2, 8}},
      {"SMAX: displacement, peak detections", kKindSMAX, 0, {}, {4, 5, 6}, {0, 1, 2}},
      {"DMF without the check: every class but angle", kKindDMF, 0, {},
       {0, 1, 7, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13}, {0, 3, 4, 6, 7}},
      {"DMF narrowed to velocity", kKindDMF, 0, kVelocityClass, {2, 3}, {0, 3, 4, 6, 7}},
      {"DMF narrowed to the user-defined class", kKindDMF, 0, kNoClass, {13}, {0, 3, 4, 6, 7}},
      {"PS has no second output", kKindPS, 1, {}, {4, 5, 6, 13}, {0}},
      {"NONE offers nothing", kKindNone, 0, {}, {}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // OfferedDetections takes no DMF class, so all three DMF cases share one detection list.
    EXPECT_EQ(OfferedUnits(c.kind_index, c.output, c.dmf_class), c.units);
    EXPECT_EQ(OfferedDetections(c.kind_index, c.output), c.detections);
  }
}

TEST_F(GeneralRulesTest, DmfClassComesFromTheConstructorAndNarrowsTheList) {
  CardConfig config{};
  config.dual_proc[1].kind = kDualDMF;
  config.dual_proc[1].out[0].unit = 3;  // inch/s
  // The arguments are function 1, output 0, the dual set and the DMF class; with the list narrowed
  // to mm/s and inch/s, the stored unit 3 shows at index 1.
  GeneralRules rules(config, 1, 0, true, kVelocityClass);
  const FieldList fields = rules.Fields();
  const EditorField* units = FindField(fields, "E_OUT_RZU");
  ASSERT_TRUE(units);
  EXPECT_EQ(units->items, (std::vector<std::string>{"mm/s", "inch/s"}));
  EXPECT_EQ(units->index, 1);
  EXPECT_FALSE(FindField(fields, "E_OUT_RZR")->visible);
}

// Which time field each detection enables, on a used BABB output (EC for
// p-p/r, which only EC offers).
TEST_F(GeneralRulesTest, DetectionDecidesTheTimeFields) {
  struct Case {
    int detection;
    bool rrt, rdt, rpp;  // enabled
    bool rdt_in_place;   // the decay time shown instead of the response time
  };
  // Detections 1 and 2 enable the decay time and show it in the response time's place, 5 enables
  // the response time, 8 enables E_OUT_RPP, and 0 enables none of them.
  const Case cases[] = {
      {0, false, false, false, false}, {1, false, true, false, true},
      {2, false, true, false, true},   {5, true, false, false, false},
      {8, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.detection);
    CardConfig config{};
    config.vib_proc[0].kind = c.detection == 8 ? kCodeEC : kCodeBABB;
    config.vib_proc[0].out[0].used = 1;
    config.vib_proc[0].out[0].detection = c.detection;
    GeneralRules rules(config, 0, 0, false);
    const FieldList fields = rules.Fields();
    EXPECT_EQ(FindField(fields, "E_OUT_RRT")->enabled, c.rrt);
    EXPECT_EQ(FindField(fields, "E_OUT_RDT")->enabled, c.rdt);
    EXPECT_EQ(FindField(fields, "E_OUT_RPP")->enabled, c.rpp);
    EXPECT_EQ(FindField(fields, "E_OUT_RDT")->visible, c.rdt_in_place);
    EXPECT_EQ(FindField(fields, "E_OUT_RRT")->visible, !c.rdt_in_place);
  }
}

TEST_F(GeneralRulesTest, KindsHideOrFixTheirLists) {
  struct Case {
    const char* name;
    int code;
    bool dual;
    int output;
    bool detection_visible, detection_enabled, times_visible, unit_enabled, used_enabled;
  };
  const Case cases[] = {
      {"NB first output: detection without time fields", kCodeNB, false, 0, true, true, false, true,
       true},
      {"NB second output: detection disabled", kCodeNB, false, 1, true, false, false, true, true},
      {"QST: detection and times hidden", kCodeQST, false, 0, false, true, false, true, true},
      {"QST second output does not exist", kCodeQST, false, 1, false, true, false, true, false},
      {"RS second output: detection hidden", kCodeRS, false, 1, false, true, false, true, true},
      {"single NONE: unit and detection fixed", 0, false, 0, false, false, false, false, true},
      {"SMAX: unit and detection fixed", kDualSMAX, true, 0, true, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CardConfig config{};
    ProcOutput& out = c.dual ? config.dual_proc[0].out[0] : config.vib_proc[0].out[c.output];
    (c.dual ? config.dual_proc[0].kind : config.vib_proc[0].kind) = c.code;
    out.used = 1;
    GeneralRules rules(config, 0, c.output, c.dual);
    const FieldList fields = rules.Fields();
    EXPECT_EQ(FindField(fields, "E_OUT_RZR")->visible, c.detection_visible);
    EXPECT_EQ(FindField(fields, "E_OUT_RZR")->enabled, c.detection_enabled);
    EXPECT_EQ(FindField(fields, "E_OUT_RPP")->visible, c.times_visible);
    EXPECT_EQ(FindField(fields, "E_OUT_RZU")->enabled, c.unit_enabled);
    EXPECT_EQ(FindField(fields, "E_OUT_USED")->enabled, c.used_enabled);
  }
}

TEST_F(GeneralRulesTest, UnusedOutputDisablesAllButUsed) {
  CardConfig config{};
  config.vib_proc[2].kind = kCodeBABB;
  // Output 1 of function 2 is left unused, so every field but E_OUT_USED stays disabled until that
  // box is ticked.
  GeneralRules rules(config, 2, 1, false);
  for (const EditorField& field : rules.Fields()) {
    // Labels are skipped, so only fields that take input are checked.
    if (field.kind == FieldKind::kLabel) continue;
    EXPECT_EQ(field.enabled, field.id == "E_OUT_USED") << field.id;
  }
  // A checkbox changes through its index, here 1 for ticked, with empty text.
  rules.Change({"E_OUT_USED", {}, 1});
  EXPECT_TRUE(FindField(rules.Fields(), "E_OUT_TAG")->enabled);
}

TEST_F(GeneralRulesTest, UserDefinedUnitShowsItsText) {
  CardConfig config{};
  config.vib_proc[0].kind = kCodeBABB;
  config.vib_proc[0].out[1].used = 1;
  config.vib_proc[0].out[1].unit = 2;
  GeneralRules rules(config, 0, 1, false);
  EXPECT_FALSE(FindField(rules.Fields(), "E_OUT_USER_DEF")->visible);
  // BABB offers nine units ending with 13, so index 8 picks the user-defined unit, which shows
  // both the text field and its prompt.
  rules.Change({"E_OUT_RZU", {}, 8});  // the last entry: user-defined
  EXPECT_TRUE(FindField(rules.Fields(), "E_OUT_USER_DEF")->visible);
  EXPECT_TRUE(FindField(rules.Fields(), "P_OUT_USER_DEF")->visible);
  // Text fields change through their text, with index -1.
  rules.Change({"E_OUT_USER_DEF", "Teeth per rev", -1});
  ASSERT_TRUE(rules.Store());
  EXPECT_EQ(config.vib_proc[0].out[1].unit, kUserDefinedUnit);
  // OutputIndex takes one-based numbers here: function 0, output 1 is OutputIndex(1, 2), just as
  // function 3, output 0 below is OutputIndex(4, 1).
  EXPECT_EQ(GetText(config.out_user_unit[OutputIndex(1, 2)]), "Teeth per rev");
}

TEST_F(GeneralRulesTest, StoreWritesTheShownSettings) {
  CardConfig config{};
  config.vib_proc[3].kind = kCodeBABB;
  ProcOutput& out = config.vib_proc[3].out[0];
  out.used = 1;
  out.unit = 2;
  out.detection = 1;
  out.fsd = 20;
  GeneralRules rules(config, 3, 0, false);
  EXPECT_EQ(FindField(rules.Fields(), "E_OUT_FSD")->text, "20");
  rules.Change({"E_OUT_RDT", "1.25", -1});
  rules.Change({"E_OUT_FSD", "250", -1});
  rules.Change({"E_OUT_TAG", "A tag of more than sixteen", -1});
  rules.Change({"E_OUT_RPP", {}, 2});
  ASSERT_TRUE(rules.Store());
  // 1.25 is kept in tenths and rounded, so 12.5 becomes 13; the tag is cut to its first sixteen
  // characters.
  EXPECT_EQ(out.rdt, 13);
  EXPECT_EQ(out.fsd, 250);
  EXPECT_EQ(out.rpp, 2);
  EXPECT_EQ(GetText(config.out_tag[OutputIndex(4, 1)]), "A tag of more th");
  // A successful store opens no window.
  EXPECT_TRUE(ui_.Windows().empty());
}

TEST_F(GeneralRulesTest, EntryOutsideItsRangeKeepsThePage) {
  CardConfig config{};
  config.vib_proc[0].kind = kCodeBABB;
  config.vib_proc[0].out[0].used = 1;
  config.vib_proc[0].out[0].fsd = 100;
  const CardConfig before = config;
  GeneralRules rules(config, 0, 0, false);
  // Zero, a non-number and 40000 all fall outside 1..32767. Each is refused with M1161 naming the
  // text and the range, the field keeps what was typed, and the config stays byte for byte as
  // before.
  for (const char* typed : {"0", "abc", "40000"}) {
    SCOPED_TRACE(typed);
    ui_.Clear();
    rules.Change({"E_OUT_FSD", typed, -1});
    EXPECT_EQ(FindField(rules.Fields(), "E_OUT_FSD")->text, typed);
    EXPECT_FALSE(rules.Store());
    EXPECT_EQ(ui_.Errors(), std::vector<std::string>{std::string("M1161 ") + typed + " 1..32767"});
    EXPECT_EQ(std::memcmp(&before, &config, sizeof config), 0);
  }
  // A valid entry after the refusals stores normally.
  rules.Change({"E_OUT_FSD", "50", -1});
  EXPECT_TRUE(rules.Store());
  EXPECT_EQ(config.vib_proc[0].out[0].fsd, 50);
}

TEST_F(GeneralRulesTest, UnitOfAnotherKindGivesWayToTheFirstOffered) {
  CardConfig config{};
  config.vib_proc[1].kind = kCodeQST;
  config.vib_proc[1].out[0].used = 1;
  config.vib_proc[1].out[0].unit = 0;  // g, left from a BABB function
  config.vib_proc[1].out[0].detection = 3;
  GeneralRules rules(config, 1, 0, false);
  // QST offers only units 12 and 13 and detection 0, so Store replaces the leftover unit 0 with 12
  // and detection 3 with 0.
  ASSERT_TRUE(rules.Store());
  EXPECT_EQ(config.vib_proc[1].out[0].unit, 12);
  EXPECT_EQ(config.vib_proc[1].out[0].detection, 0);
}

}  // namespace
}  // namespace rz
