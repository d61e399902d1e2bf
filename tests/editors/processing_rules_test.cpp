// The processing function page's rules: kind refusals, conversions of the
// parameter words, validation on leaving, and the output pages per kind.
#include "editors/processing_rules.h"

#include <gtest/gtest.h>

#include <array>

#include "cardcfg/code_tables.h"
#include "processing_fixture.h"

namespace rz::test {
namespace {

// Single-function kind codes equal their E_FUNCTION combo indices; the dual kinds below are
// numbered separately and stored in dual_proc.
constexpr int kBabb = 1, kNb = 2, kRs = 3, kPs = 4, kEc = 5, kHe = 6, kQsp = 9, kNbfs = 11;
constexpr int kDualSmax = 1, kDualDhe = 2, kDualRst = 3, kDualAs = 7;

class ProcessingRulesTest : public ProcessingFixture {
 protected:
  // A FieldChange with index -1 carries typed text; one with empty text carries a choice index.
  static FieldChange Choose(const std::string& id, int index) { return {id, {}, index}; }
  static FieldChange Type(const std::string& id, const std::string& text) { return {id, text, -1}; }
  // Returns a placeholder naming the id when the field is absent, so a missing field fails as a
  // readable mismatch instead of a null dereference.
  static std::string Text(const FieldList& fields, const std::string& id) {
    const EditorField* f = FindField(fields, id);
    return f ? f->text : "<missing " + id + ">";
  }
};

struct KindCase {
  const char* name;
  bool dual;
  int function;
  int code;              // the entry chosen
  int first_single;      // codes of the pair's single functions
  int second_single;
  int dual_code;         // the pair's dual function before the choice
  int speed_source;      // source of speed input 1
  bool second_connected;
  std::string message;   // empty: accepted
};

class KindChoiceTest : public ProcessingRulesTest,
                       public ::testing::WithParamInterface<KindCase> {};

TEST_P(KindChoiceTest, RefusesOrTakesTheKind) {
  // Functions 0 and 1 form the pair for dual 0, and input 1 is the pair's second input. A refused
  // choice must leave both the record and the combo box at the previous kind.
  const KindCase& c = GetParam();
  config.vib_proc[0].kind = c.first_single;
  config.vib_proc[1].kind = c.second_single;
  config.dual_proc[0].kind = c.dual_code;
  config.speed_input[0].source = c.speed_source;
  config.vib_input[1].connected = c.second_connected;
  ProcessingRules rules(config, c.function, c.dual);
  const int before = c.dual ? config.dual_proc[0].kind : config.vib_proc[c.function].kind;
  rules.Change(Choose("E_FUNCTION", c.code));
  const int stored = c.dual ? config.dual_proc[0].kind : config.vib_proc[c.function].kind;
  if (c.message.empty()) {
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    EXPECT_EQ(stored, c.code);
    EXPECT_EQ(FindField(rules.Fields(), "E_FUNCTION")->index, c.code);
  } else {
    // A refusal reports exactly one error. Messages in the numbered list render as their bare
    // number, while M385 and M160 add channel numbers counted from 1.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], c.message);
    EXPECT_EQ(stored, before);
    EXPECT_EQ(FindField(rules.Fields(), "E_FUNCTION")->index, before);
  }
}

// Dual kind 0 is accepted even with a dual already set and the second input disconnected, and
// single kind 0 likewise on a disconnected input. Refusals cover unsuitable single kinds under a
// dual kind, a running dual over a single choice, disconnected inputs and, for kinds 2 and 11, no
// speed input in use.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KindChoiceTest,
    ::testing::Values(
        KindCase{"SmaxOnRsAndBabb", true, 0, kDualSmax, kRs, kBabb, 0, 1, true, "M391"},
        KindCase{"AsOnRsAndBabb", true, 0, kDualAs, kRs, kBabb, 0, 1, true, ""},
        KindCase{"AsOnBabbAndRs", true, 0, kDualAs, kBabb, kRs, 0, 1, true, ""},
        KindCase{"AsOnTwoRs", true, 0, kDualAs, kRs, kRs, 0, 1, true, "M392"},
        KindCase{"DheOnPsAndHe", true, 0, kDualDhe, kPs, kHe, 0, 1, true, "M388"},
        KindCase{"DheOnTwoHe", true, 0, kDualDhe, kHe, kHe, 0, 1, true, ""},
        KindCase{"RstOnTwoPs", true, 0, kDualRst, kPs, kPs, 0, 1, true, ""},
        KindCase{"DqspOnPs", true, 0, 5, kPs, kPs, 0, 1, true, "M466"},
        KindCase{"DualInputNotConnected", true, 0, kDualAs, kRs, kBabb, 0, 1, false, "M385 1 2"},
        KindCase{"DualNoneAlwaysTaken", true, 0, 0, kRs, kBabb, kDualAs, 1, false, ""},
        KindCase{"SingleWhileDualRuns", false, 1, kBabb, kPs, kPs, kDualRst, 1, true, "M393"},
        KindCase{"SingleInputNotConnected", false, 1, kBabb, 0, 0, 0, 1, false, "M160 2"},
        KindCase{"NbWithoutSpeedInput", false, 0, kNb, 0, 0, 0, 0, true, "M113"},
        KindCase{"NbfsWithoutSpeedInput", false, 0, kNbfs, 0, 0, 0, 0, true, "M113"},
        KindCase{"NbWithSpeedInput", false, 0, kNb, 0, 0, 0, 1, true, ""},
        KindCase{"NoneOnDisconnectedInput", false, 1, 0, 0, kBabb, 0, 1, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Dual 1 running kind 3 refuses a new kind on function index 2, the third channel, and that
// function's kind stays 0.
TEST_F(ProcessingRulesTest, KindForSingleThreeIsRefusedWhileDualTwoIsRst) {
  config.dual_proc[1].kind = kDualRst;
  ProcessingRules rules(config, 2, false);
  rules.Change(Choose("E_FUNCTION", kBabb));
  EXPECT_EQ(Errors(), std::vector<std::string>{"M393"});
  EXPECT_EQ(config.vib_proc[2].kind, 0);
}

// Choosing dual kind 1 copies the first input's unit (4) into the dual output's unit and forces
// detection to 1 over the earlier 7. The channel label lists the pair counted from 1.
TEST_F(ProcessingRulesTest, SmaxTakesTheFirstInputsUnitAndPeakDetection) {
  config.vib_proc[0].kind = kRs;
  config.vib_proc[1].kind = kRs;
  config.vib_input[0].unit = 4;  // um
  config.vib_input[1].unit = 4;
  config.dual_proc[0].out[0].unit = 2;
  config.dual_proc[0].out[0].detection = 7;
  ProcessingRules rules(config, 0, true);
  rules.Change(Choose("E_FUNCTION", kDualSmax));
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(config.dual_proc[0].out[0].unit, 4);
  EXPECT_EQ(config.dual_proc[0].out[0].detection, 1);
  EXPECT_EQ(Text(rules.Fields(), "P_VIB_CHANNELS"), "M394 1 2");
}

TEST_F(ProcessingRulesTest, SmaxIsRefusedWhenThePairingCheckFails) {
  config.vib_proc[0].kind = kRs;
  config.vib_proc[1].kind = kRs;
  // Transmission 0 on the second input fails the pairing check. rfind at position 0 is a prefix
  // test, since the rest of M387 holds formatted values.
  config.vib_input[1].transmission = 0;
  ProcessingRules rules(config, 0, true);
  rules.Change(Choose("E_FUNCTION", kDualSmax));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].rfind("M387", 0), 0u);
  EXPECT_EQ(config.dual_proc[0].kind, 0);
}

TEST_F(ProcessingRulesTest, NbShowsCyclesPerMinuteInTheSpeedInputsUnit) {
  config.vib_proc[0].kind = kNb;
  config.vib_proc[0].speed_ref1 = 1;  // Hz
  config.vib_proc[0].filter[1] = 3000;
  config.vib_proc[0].filter[2] = 6000;
  ProcessingRules rules(config, 0, false);
  // Speed input 1 is shown in Hz, so words in cycles per minute display divided by 60: 3000 shows
  // as 50.00. Typing 50 keeps 3000, and typing 75 stores 75 x 60 = 4500.
  const FieldList group = rules.GroupFields(kGroupNb);
  EXPECT_EQ(Text(group, "E_PROC_NB_REG2"), "50.00");
  EXPECT_EQ(Text(group, "E_PROC_LAB2"), "M195 Hz");
  rules.Change(Type("E_PROC_NB_REG2", "50"));
  rules.Change(Type("E_PROC_NB_REG3", "75"));
  ASSERT_TRUE(rules.Store());
  EXPECT_EQ(config.vib_proc[0].filter[1], 3000);
  EXPECT_EQ(config.vib_proc[0].filter[2], 4500);
}

TEST_F(ProcessingRulesTest, NbChoosingAnRpmSpeedInputKeepsTheFrequencies) {
  config.speed_input[1].source = 1;
  config.vib_proc[0].kind = kNb;
  config.vib_proc[0].speed_ref1 = 1;
  config.vib_proc[0].filter[1] = 3000;
  config.vib_proc[0].filter[2] = 6000;
  ProcessingRules rules(config, 0, false);
  // Speed input 2 is in RPM, so after switching to it the same 3000 shows unconverted, and Store
  // leaves both words as they were.
  rules.Change(Choose("E_SPEED_IP", 2));
  EXPECT_EQ(Text(rules.GroupFields(kGroupNb), "E_PROC_NB_REG2"), "3000");
  EXPECT_EQ(Text(rules.GroupFields(kGroupNb), "E_PROC_LAB3"), "M196 RPM");
  ASSERT_TRUE(rules.Store());
  EXPECT_EQ(config.vib_proc[0].speed_ref1, 2);
  EXPECT_EQ(config.vib_proc[0].filter[1], 3000);
  EXPECT_EQ(config.vib_proc[0].filter[2], 6000);
}

TEST_F(ProcessingRulesTest, NbSpeedChoiceNeedsThatInputInUse) {
  config.vib_proc[0].kind = kNb;
  config.vib_proc[0].speed_ref1 = 1;
  ProcessingRules rules(config, 0, false);
  // Speed input 2 has source 0, so the choice is refused with its number and the control falls
  // back to index 0.
  rules.Change(Choose("E_REVOLUTION_IP", 2));
  EXPECT_EQ(Errors(), std::vector<std::string>{"M183 2"});
  EXPECT_EQ(FindField(rules.Fields(), "E_REVOLUTION_IP")->index, 0);
}

TEST_F(ProcessingRulesTest, ChoosingNbPicksTheFirstSpeedInputInUseOtherKindsClearThem) {
  // Only speed input 2 is in use. Choosing kind 2 stores speed reference 2, counted from 1, and
  // enables the control; kind 1 then resets it to 0 and disables it.
  config.speed_input[0].source = 0;
  config.speed_input[1].source = 3;
  ProcessingRules rules(config, 0, false);
  rules.Change(Choose("E_FUNCTION", kNb));
  EXPECT_EQ(config.vib_proc[0].speed_ref1, 2);
  EXPECT_TRUE(FindField(rules.Fields(), "E_SPEED_IP")->enabled);
  rules.Change(Choose("E_FUNCTION", kBabb));
  EXPECT_EQ(FindField(rules.Fields(), "E_SPEED_IP")->index, 0);
  EXPECT_FALSE(FindField(rules.Fields(), "E_SPEED_IP")->enabled);
}

struct CutoffCase {
  const char* low;
  const char* high;
  std::string message;  // empty: stored
  int band;             // band choice shown after typing
};

class CutoffValidationTest : public ProcessingRulesTest,
                             public ::testing::WithParamInterface<CutoffCase> {};

TEST_P(CutoffValidationTest, ValidatesAndKeepsTheEnteredWords) {
  const CutoffCase& c = GetParam();
  config.vib_proc[0].kind = kBabb;
  config.vib_proc[0].filter[0] = 10;
  config.vib_proc[0].filter[1] = 5000;
  ProcessingRules rules(config, 0, false);
  // Cutoffs are stored as Hz x 5 rounded, so 2.0 gives 10 and 1200.0 gives 6000. Band index 0
  // shows when both cutoffs are set, 1 when the low is 0 and 2 when the high is 0. Equal or
  // falling cutoffs give M422, and two zeroes give M421.
  rules.Change(Type("E_PROC_FILTER_REG1", c.low));
  rules.Change(Type("E_PROC_FILTER_REG2", c.high));
  EXPECT_EQ(FindField(rules.GroupFields(kGroupFilter), "E_PROC_FILTER_TYPE")->index, c.band);
  EXPECT_EQ(rules.Store(), c.message.empty());
  EXPECT_EQ(Errors(), c.message.empty() ? std::vector<std::string>{}
                                        : std::vector<std::string>{c.message});
  // Written before the check: a refused page keeps what was typed.
  EXPECT_EQ(config.vib_proc[0].filter[0], static_cast<int>(std::stod(c.low) * 5 + 0.5));
  EXPECT_EQ(config.vib_proc[0].filter[1], static_cast<int>(std::stod(c.high) * 5 + 0.5));
}

INSTANTIATE_TEST_SUITE_P(Cutoffs, CutoffValidationTest,
                         ::testing::Values(CutoffCase{"10.0", "10.0", "M422", 0},
                                           CutoffCase{"20.0", "10.0", "M422", 0},
                                           CutoffCase{"0", "0", "M421", 0},
                                           CutoffCase{"0", "500.0", "", 1},
                                           CutoffCase{"2.0", "0", "", 2},
                                           CutoffCase{"2.0", "1200.0", "", 0}));

TEST_F(ProcessingRulesTest, LowPassChoiceZeroesAndDisablesTheLowCutoff) {
  config.vib_proc[0].kind = kBabb;
  config.vib_proc[0].filter[0] = 10;
  config.vib_proc[0].filter[1] = 5000;
  ProcessingRules rules(config, 0, false);
  // Filter type 1 forces the low cutoff to 0.0 and disables it, matching the band the page shows
  // for a typed low of 0.
  rules.Change(Choose("E_PROC_FILTER_TYPE", 1));
  const FieldList group = rules.GroupFields(kGroupFilter);
  EXPECT_EQ(Text(group, "E_PROC_FILTER_REG1"), "0.0");
  EXPECT_FALSE(FindField(group, "E_PROC_FILTER_REG1")->enabled);
  EXPECT_EQ(Text(group, "E_PROC_FILTER_LAB1A"), "x Hz");
  EXPECT_TRUE(FindField(group, "E_PROC_FILTER_REG2")->enabled);
}

TEST_F(ProcessingRulesTest, CoefficientsGoStaleOnlyWhenAFilterWordChanges) {
  config.vib_proc[0].kind = kBabb;
  config.vib_proc[0].filter[0] = 10;
  config.vib_proc[0].filter[1] = 5000;
  config.vib_proc[0].filter[4] = 2560;  // the sampling rate the download wrote
  ProcessingRules rules(config, 0, false);
  // Storing an untouched page leaves the stale flag clear. Typing the third word, stored as
  // entered without the x5 scaling, marks only function 0 stale and keeps the fifth word.
  ASSERT_TRUE(rules.Store());
  EXPECT_EQ(config.coef_stale[0], 0);
  rules.Change(Type("E_PROC_FILTER_REG3", "24"));
  ASSERT_TRUE(rules.Store());
  EXPECT_EQ(config.coef_stale[0], 1);
  EXPECT_EQ(config.vib_proc[0].filter[2], 24);
  EXPECT_EQ(config.vib_proc[0].filter[4], 2560);
  EXPECT_EQ(config.coef_stale[1], 0);
}

TEST_F(ProcessingRulesTest, LeavingThePageUnchangedKeepsEveryWord) {
  // fsd 400 shows one decimal: 8192 shows as 200.0, which would store as 8191.
  config.vib_proc[0].kind = kRs;
  config.vib_proc[0].out[1].fsd = 400;
  config.vib_proc[0].filter[0] = 8192;
  config.vib_proc[0].filter[1] = 1000;
  ProcessingRules rules(config, 0, false);
  EXPECT_EQ(Text(rules.GroupFields(kGroupRs), "E_PROC_REG1"), "200.0");
  // The untouched word is written back as it was, not reparsed from its text; a typed 100.0 is
  // converted and gives 4095.
  ASSERT_TRUE(rules.Store());
  EXPECT_EQ(config.vib_proc[0].filter[0], 8192);
  rules.Change(Type("E_PROC_REG1", "100.0"));
  ASSERT_TRUE(rules.Store());
  EXPECT_EQ(config.vib_proc[0].filter[0], 4095);
}

struct WordCase {
  const char* name;
  int code;
  std::vector<std::pair<std::string, std::string>> typed;
  std::array<int32_t, 5> expected;
};

class ParameterWordsTest : public ProcessingRulesTest,
                           public ::testing::WithParamInterface<WordCase> {};

TEST_P(ParameterWordsTest, StoresTheKindsOwnWordsOverZeroes) {
  const WordCase& c = GetParam();
  config.vib_proc[0].kind = c.code;
  // Presetting all five words to 77 shows which words a kind overwrites with zero and which it
  // keeps. The first output's fsd of 500 scales the set point.
  for (int i = 0; i < 5; ++i) config.vib_proc[0].filter[i] = 77;
  config.vib_proc[0].out[0].fsd = 500;
  ProcessingRules rules(config, 0, false);
  for (const auto& [id, text] : c.typed) rules.Change(Type(id, text));
  ASSERT_TRUE(rules.Store()) << (Errors().empty() ? "" : Errors()[0]);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(config.vib_proc[0].filter[i], c.expected[i]) << "P" << i;
}

// Set point 250 of fsd 500 gives 8191, and 900, above the fsd, is limited to 16383; the offset
// goes to the fourth word. Kind 11's speed 50 is raised to 100. Kind 5 stores 7.4 as 7.4 x 5 = 37
// and keeps its other 77s.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ParameterWordsTest,
    ::testing::Values(
        WordCase{"PsSetPointAndOffset", kPs, {{"E_PROC_PS_REG1", "250"}, {"E_PROC_I4", "-40"}},
                 {8191, 0, 0, -40, 0}},
        WordCase{"PsSetPointLimited", kPs, {{"E_PROC_PS_REG1", "900"}, {"E_PROC_I4", "0"}},
                 {16383, 0, 0, 0, 0}},
        WordCase{"QspSetPointZero", kQsp, {{"E_PROC_PS_REG1", "0"}, {"E_PROC_I4", "5"}},
                 {0, 0, 0, 5, 0}},
        WordCase{"NbfsSpeed", kNbfs, {{"E_PROC_I1", "3000"}}, {3000, 0, 0, 0, 0}},
        WordCase{"NbfsSpeedBroughtIntoRange", kNbfs, {{"E_PROC_I1", "50"}}, {100, 0, 0, 0, 0}},
        WordCase{"EcKeepsItsOtherWords", kEc, {{"E_PROC_FILTER_REG2", "7.4"}, {"E_PROC_FILTER_REG4", "12"}},
                 {77, 37, 77, 12, 77}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProcessingRulesTest, PsDirectionRadioSetsTheThirdWord) {
  config.vib_proc[0].kind = kPs;
  ProcessingRules rules(config, 0, false);
  // Radio index 1 stores 0 in the third word, and index 0 stores 1.
  rules.Change({"E_PROC_PS_DIRECTION", {}, 1});
  ASSERT_TRUE(rules.Store());
  EXPECT_EQ(config.vib_proc[0].filter[2], 0);
  rules.Change({"E_PROC_PS_DIRECTION", {}, 0});
  ASSERT_TRUE(rules.Store());
  EXPECT_EQ(config.vib_proc[0].filter[2], 1);
}

TEST_F(ProcessingRulesTest, RstTenthsAreTruncated) {
  config.vib_proc[0].kind = kPs;
  config.vib_proc[1].kind = kPs;
  config.dual_proc[0].kind = kDualRst;
  // Dual kind 3 on two kind-4 functions stores its two values in tenths: 0.7 gives 7 and 12.3
  // gives 123.
  ProcessingRules rules(config, 0, true);
  rules.Change(Type("E_PROC_RST_REG1", "0.7"));
  rules.Change(Type("E_PROC_RST_REG2", "12.3"));
  ASSERT_TRUE(rules.Store());
  EXPECT_EQ(config.dual_proc[0].filter[0], 7);
  EXPECT_EQ(config.dual_proc[0].filter[1], 123);
}

TEST_F(ProcessingRulesTest, NbFrequenciesMustRise) {
  config.vib_proc[0].kind = kNb;
  config.vib_proc[0].speed_ref1 = 2;  // RPM
  config.speed_input[1].source = 1;
  config.vib_proc[0].filter[1] = 3000;
  config.vib_proc[0].filter[2] = 3000;
  // Nothing is typed: Store checks the whole page, so two equal words already in the record are
  // refused with M420.
  ProcessingRules rules(config, 0, false);
  EXPECT_FALSE(rules.Store());
  EXPECT_EQ(Errors(), std::vector<std::string>{"M420"});
}

TEST_F(ProcessingRulesTest, RsUnderSmaxNeedsThePartnersSecondWord) {
  config.vib_proc[0].kind = kRs;
  config.vib_proc[1].kind = kRs;
  config.vib_proc[0].filter[1] = 1000;
  config.vib_proc[1].filter[1] = 1000;
  config.dual_proc[0].kind = kDualSmax;
  // Function 1 is the second of the pair under dual kind 1. Its second word starts equal to the
  // partner's 1000; typed as 2000 it is refused with M481, yet the typed word is already in the
  // record.
  ProcessingRules rules(config, 1, false);
  rules.Change(Type("E_PROC_I2", "2000"));
  EXPECT_FALSE(rules.Store());
  EXPECT_EQ(Errors(), std::vector<std::string>{"M481"});
  EXPECT_EQ(config.vib_proc[1].filter[1], 2000);
}

TEST_F(ProcessingRulesTest, EcRefusesAnOutputThatIsNotPeakToPeak) {
  config.vib_proc[0].kind = kEc;
  config.vib_proc[0].filter[1] = 40;
  config.vib_proc[0].out[1].used = 1;
  config.vib_proc[0].out[1].detection = 7;
  ProcessingRules rules(config, 0, false);
  // Store reads the record when called, so changing the second output's detection to 8 after
  // construction is seen. The recorder is cleared because errors accumulate.
  EXPECT_FALSE(rules.Store());
  EXPECT_EQ(Errors(), std::vector<std::string>{"M439"});
  config.vib_proc[0].out[1].detection = 8;
  ui.Clear();
  EXPECT_TRUE(rules.Store());
}

TEST_F(ProcessingRulesTest, IntegrationWarningsDoNotRefuse) {
  struct Case {
    int input_unit, unit_a, unit_b;
    std::vector<std::string> info;
  };
  // Each case holds the input unit, the first and second output units and the expected notices.
  // The notices go to Informations and never make Store fail.
  const Case cases[] = {{0, 0, 2, {"M547"}}, {0, 4, 0, {"M549"}}, {2, 2, 4, {"M550"}},
                        {0, 2, 2, {}},       {2, 0, 4, {}}};
  for (const Case& c : cases) {
    config.vib_input[0].unit = c.input_unit;
    config.vib_proc[0].kind = kBabb;
    config.vib_proc[0].filter[0] = 10;
    config.vib_proc[0].filter[1] = 500;
    // Outputs and recorded messages are reset, and a fresh rules object is built each pass, so one
    // case's result cannot leak into the next.
    config.vib_proc[0].out[0] = {};
    config.vib_proc[0].out[1] = {};
    config.vib_proc[0].out[0].used = config.vib_proc[0].out[1].used = 1;
    config.vib_proc[0].out[0].unit = c.unit_a;
    config.vib_proc[0].out[1].unit = c.unit_b;
    ui.Clear();
    ProcessingRules rules(config, 0, false);
    EXPECT_TRUE(rules.Store());
    EXPECT_EQ(ui.Informations(), c.info) << c.input_unit << " " << c.unit_a << " " << c.unit_b;
  }
}

TEST_F(ProcessingRulesTest, AlarmOrderRefusesTheFirstOutputAndRepairsTheSecond) {
  config.vib_proc[0].kind = kBabb;
  config.vib_proc[0].filter[0] = 10;
  config.vib_proc[0].filter[1] = 500;
  ProcOutput& second = config.vib_proc[0].out[1];
  second.used = 1;
  // Danger high 1000 lies under alert high 2000, an order fault.
  second.alarm[kDangerHigh] = {1000, 0, 0, 1, 0};
  second.alarm[kAlertHigh] = {2000, 0, 0, 1, 0};
  second.alarm[kAlertLow] = {100, 0, 0, 1, 1};
  ProcessingRules rules(config, 0, false);
  // On the second output the fault is repaired. Store succeeds, reports M451 1, disables every
  // level of that output and keeps the alert-low latch.
  EXPECT_TRUE(rules.Store());
  EXPECT_EQ(Errors(), std::vector<std::string>{"M451 1"});
  for (const LevelAlarm& alarm : second.alarm) EXPECT_EQ(alarm.enable, 0);
  EXPECT_EQ(second.alarm[kAlertLow].latch, 1);

  ui.Clear();
  // The same faulty levels on the first output, all enabled, make Store refuse with M449 instead.
  config.vib_proc[0].out[0] = second;
  for (LevelAlarm& alarm : config.vib_proc[0].out[0].alarm) alarm.enable = 1;
  EXPECT_FALSE(rules.Store());
  EXPECT_EQ(Errors(), std::vector<std::string>{"M449"});
}

// For kind 2 the second output's levels are not order checked: the same faulty order passes and
// stays enabled.
TEST_F(ProcessingRulesTest, NbSecondOutputIsNotOrderChecked) {
  config.vib_proc[0].kind = kNb;
  config.vib_proc[0].speed_ref1 = 1;
  config.vib_proc[0].filter[1] = 60;
  config.vib_proc[0].filter[2] = 120;
  ProcOutput& second = config.vib_proc[0].out[1];
  second.used = 1;
  second.alarm[kDangerHigh] = {1000, 0, 0, 1, 0};
  second.alarm[kAlertHigh] = {2000, 0, 0, 1, 0};
  ProcessingRules rules(config, 0, false);
  EXPECT_TRUE(rules.Store());
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(second.alarm[kAlertHigh].enable, 1);
}

TEST_F(ProcessingRulesTest, OutputPagesFollowTheKind) {
  struct Case {
    int kind;
    bool dual;
    std::vector<int> captions;
  };
  // Each case lists a kind's tab caption message numbers, and the list's size is the output count.
  // Kind none has two tabs as a single and one as a dual.
  const Case cases[] = {{kKindNB, false, {381, 382}}, {kKindNBFS, false, {381}},
                        {kKindRS, false, {212, 383}},  {kKindPS, false, {639}},
                        {kKindQST, false, {639}},      {kKindBABB, false, {639, 640}},
                        {kKindNone, false, {639, 640}}, {kKindNone, true, {639}},
                        {kKindSMAX, true, {639}}};
  for (const Case& c : cases) {
    EXPECT_EQ(OutputCaptionMessagesOfKind(c.kind, c.dual), c.captions) << c.kind;
    EXPECT_EQ(OutputCountOfKind(c.kind, c.dual), static_cast<int>(c.captions.size())) << c.kind;
  }
}

TEST_F(ProcessingRulesTest, ChoosingPsDropsTheSecondOutputAndBabbBringsItBack) {
  // A zeroed record has kind 0, which shows two outputs. Kind 4 drops to one and shows its own
  // parameter group; kind 1 restores two with the filter group.
  ProcessingRules rules(config, 0, false);
  EXPECT_EQ(rules.OutputCount(), 2);
  rules.Change(Choose("E_FUNCTION", kPs));
  EXPECT_EQ(rules.OutputCount(), 1);
  EXPECT_EQ(rules.ShownGroup(), kGroupPs);
  rules.Change(Choose("E_FUNCTION", kBabb));
  EXPECT_EQ(rules.OutputCount(), 2);
  EXPECT_EQ(rules.ShownGroup(), kGroupFilter);
}

TEST_F(ProcessingRulesTest, InputChangeNeedsAConnectedSensorAndRelabelsPs) {
  config.vib_proc[0].kind = kPs;
  config.vib_input[2].connected = 0;
  config.vib_input[3].transmission = 0;
  ProcessingRules rules(config, 0, false);
  // Input index 2 is disconnected and refused with M160 3, the channel counted from 1. Input 3 is
  // connected but has transmission 0, and that does not block it here.
  rules.Change(Choose("E_VIBRATION_IP", 2));
  EXPECT_EQ(Errors(), std::vector<std::string>{"M160 3"});
  EXPECT_EQ(FindField(rules.Fields(), "E_VIBRATION_IP")->index, 0);
  rules.Change(Choose("E_VIBRATION_IP", 3));
  EXPECT_EQ(FindField(rules.Fields(), "E_VIBRATION_IP")->index, 3);
  ASSERT_TRUE(rules.Store());
  EXPECT_EQ(config.vib_proc[0].input, 3);
}

TEST_F(ProcessingRulesTest, InputChangeUnderSmaxRunsThePairingCheck) {
  config.vib_proc[0].kind = kRs;
  config.vib_proc[1].kind = kRs;
  config.dual_proc[0].kind = kDualSmax;
  config.vib_input[2].unit = 2;  // mm/s, the partner stays in g
  ProcessingRules rules(config, 0, false);
  // Under dual kind 1 a new input must pass the pairing check with the partner; a different unit
  // fails it, and the control stays at input 0.
  rules.Change(Choose("E_VIBRATION_IP", 2));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].rfind("M387", 0), 0u);
  EXPECT_EQ(FindField(rules.Fields(), "E_VIBRATION_IP")->index, 0);
}

}  // namespace
}  // namespace rz::test
