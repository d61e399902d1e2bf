// The adaptive monitoring page: band checks, the store of the band table
// with its tail, speeds in Hz or RPM, bands switched off, the factor limit
// of the measurable range, and the chart's points.
#include "editors/adaptive_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/message_table.h"
#include "cardcfg/code_tables.h"
#include "cardcfg/sensitivity.h"
#include "cardcfg/units.h"
#include "support/message_fixture.h"
#include "support/recording_ui.h"
#include "support/card_fixtures.h"

namespace rz {
namespace {

// Kind codes written into vib_proc and dual_proc, and the unit index stored in out.unit by the
// range-limit test.
constexpr int kCodePS = 4, kDualAS = 7;
constexpr int kUm = 4;

class AdaptiveRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts from an empty message registry. The listed numbers show as "M" plus their
    // number, and 539, 540 and 1161 fill in printf-style arguments, so error texts such as "M539
    // 2.0" can be compared exactly.
    MessageTables::Instance().Clear();
    const MessageEntries entries = test::NumberedMessages(
        {595, 596, 552, 553, 554, 555, 556, 557, 612, 613, 616, 1160},
        {{539, "M539 %.1lf"}, {540, "M540 %.1lf"}, {1161, "M1161 %s %s"}});
    table_ = MessageTables::Instance().Open(kZducMessages, &entries);
  }
  void TearDown() override {
    // The table is released before the registry is cleared, the reverse of SetUp.
    table_.reset();
    MessageTables::Instance().Clear();
  }
  std::shared_ptr<const MessageTable> table_;
  // Records the windows the rules open. Tests read them through Errors(), Informations() and
  // Windows().
  test::RecordingUi ui_;
};

// Dual function 2 (kind AS, no measurable range); speed input 1 shows RPM,
// speed input 2 Hz.
CardConfig Record() {
  // Only output 0 of dual function 2 is used, with full scale 100. The two speed inputs show
  // different units, so switching the source converts the shown speeds.
  CardConfig config{};
  config.dual_proc[1].kind = kDualAS;
  config.dual_proc[1].out[0].used = 1;
  config.dual_proc[1].out[0].fsd = 100;
  config.speed_text[0].speed_unit = kSpeedUnitRpm;
  config.speed_text[1].speed_unit = kSpeedUnitHz;
  return config;
}

// Row("TO", 3) gives "TO3". Band rows are numbered from 1.
std::string Row(const char* id, int band) { return id + std::to_string(band); }

// Speed-dependent on `source`, bands 1.. with these upper speeds and
// factors.
void Bands(AdaptiveRules& rules, int source, const std::vector<std::string>& speeds,
           const std::vector<std::string>& factors = {}) {
  // Switches to the by-speed mode and picks the source before any row is typed. Text fields are
  // changed with index -1. A speed without a matching factor leaves that row's factor as it was.
  rules.Change({"E_OPTION", {}, AdaptiveRules::kBySpeed});
  rules.Change({"E_SPEED_SOURCE", {}, source});
  for (size_t i = 0; i < speeds.size(); ++i) {
    rules.Change({Row("TO", static_cast<int>(i) + 1), speeds[i], -1});
    if (i < factors.size()) rules.Change({Row("AM", static_cast<int>(i) + 1), factors[i], -1});
  }
}

const std::string& Text(const AdaptiveRules& rules, const std::string& id) {
  // The result refers to one static string, so it stays valid only until the next call. An id not
  // among the fields gives "<missing>".
  static std::string last;
  const FieldList fields = rules.Fields();
  const EditorField* field = FindField(fields, id);
  last = field ? field->text : "<missing>";
  return last;
}

TEST_F(AdaptiveRulesTest, UpperSpeedsRiseAndEndWithZeros) {
  struct Case {
    std::vector<std::string> speeds;
    bool accepted;
  };
  // Equal neighbours and trailing zeros are accepted. A zero followed by a speed, or a falling
  // speed, is refused with M612, and the record then stays byte-for-byte as before.
  const Case cases[] = {
      {{"1000", "2000", "0", "0"}, true},
      {{"1000", "1000", "3000"}, true},
      {{"1000", "0", "2000"}, false},
      {{"2000", "1000"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speeds.size());
    ui_.Clear();
    CardConfig config = Record();
    const CardConfig before = config;
    AdaptiveRules rules(config, 1, 0, true);
    Bands(rules, 0, c.speeds, std::vector<std::string>(c.speeds.size(), "1.5"));
    EXPECT_EQ(rules.Store(), c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M612"});
      EXPECT_EQ(std::memcmp(&before, &config, sizeof config), 0);
    }
  }
}

TEST_F(AdaptiveRulesTest, SpeedModeNeedsOneActiveBand) {
  CardConfig config = Record();
  AdaptiveRules rules(config, 1, 0, true);
  // Gives the mode and source but types no speeds. The nine factors are then typed, so every
  // band's upper speed is zero and Store refuses with M613.
  Bands(rules, 0, {}, {});
  for (int band = 1; band <= 9; ++band) rules.Change({Row("AM", band), "2", -1});
  EXPECT_FALSE(rules.Store());  // every band zero
  Bands(rules, 0, {"1000", "2000"}, {"2", "2"});
  // Choice 0 switches a band off. With both typed bands off, M613 appears a second time, and
  // switching band 2 back on lets Store pass.
  rules.Change({"DISABLE1", {}, 0});
  rules.Change({"DISABLE2", {}, 0});
  EXPECT_FALSE(rules.Store());  // every band off
  EXPECT_EQ(ui_.Errors(), (std::vector<std::string>{"M613", "M613"}));
  rules.Change({"DISABLE2", {}, 1});
  EXPECT_TRUE(rules.Store());
}

TEST_F(AdaptiveRulesTest, StoreWritesTheTableAndFillsItsTail) {
  CardConfig config = Record();
  AdaptiveRules rules(config, 1, 0, true);
  Bands(rules, 0, {"1000", "2000.7"}, {"2.35", "3"});
  ASSERT_TRUE(rules.Store());
  const ProcOutput& out = config.dual_proc[1].out[0];
  EXPECT_EQ(out.adaptive_mode, 1);
  EXPECT_EQ(out.adaptive_aux, 2);
  // Entry 0 holds the lower bound 0, and entries 1 and 2 the typed speeds, with 2000.7 truncated
  // to 2000. The tail repeats the last upper speed. Factors are stored in tenths from index 0:
  // 2.35 becomes 23 and 3 becomes 30. Mode 1 goes with source 0 (mode 2 with source 1 below), and
  // aux is 2 for these two bands.
  const std::vector<int> speeds(out.adaptive_speed, out.adaptive_speed + kAdaptiveBands);
  const std::vector<int> factors(out.adaptive_factor, out.adaptive_factor + kAdaptiveBands);
  EXPECT_EQ(speeds, (std::vector<int>{0, 1000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000}));
  // Bands 1 and 2 keep their factors; above them the card runs with 1.0.
  EXPECT_EQ(factors, (std::vector<int>{23, 30, 10, 10, 10, 10, 10, 10, 10, 10}));
  // Stored again unchanged, the table stays as it is.
  AdaptiveRules again(config, 1, 0, true);
  // A second editor is loaded from the stored record and stored without any change. It must
  // reproduce the output's bytes exactly.
  const ProcOutput copy = out;
  ASSERT_TRUE(again.Store());
  EXPECT_EQ(std::memcmp(&copy, &out, sizeof out), 0);
}

TEST_F(AdaptiveRulesTest, BandNineAlwaysRunsWithOne) {
  CardConfig config = Record();
  AdaptiveRules rules(config, 1, 0, true);
  Bands(rules, 0, {"100", "200", "300", "400", "500", "600", "700", "800", "900"},
        {"2", "2", "2", "2", "2", "2", "2", "2", "5"});
  ASSERT_TRUE(rules.Store());
  const ProcOutput& out = config.dual_proc[1].out[0];
  // Band 8 keeps its factor (2.0 becomes 20). Band 9's typed 5 is stored as 10 and shown as 1.0,
  // and the last speed entry holds band 9's 900.
  EXPECT_EQ(out.adaptive_factor[7], 20);
  EXPECT_EQ(out.adaptive_factor[8], 10);
  EXPECT_EQ(out.adaptive_factor[9], 10);
  EXPECT_EQ(out.adaptive_speed[9], 900);
  EXPECT_EQ(Text(rules, "AM9"), "1.0");
}

TEST_F(AdaptiveRulesTest, HzBandsAreStoredInRpmAndSwitchWithTheSource) {
  CardConfig config = Record();
  AdaptiveRules rules(config, 1, 0, true);
  Bands(rules, 1, {"10", "20"}, {"2", "3"});  // speed input 2 shows Hz
  // FROM2 is band 1's upper speed shown as band 2's lower bound, in the source's Hz.
  EXPECT_EQ(Text(rules, "FROM2"), "10.00");
  EXPECT_EQ(Text(rules, "TO_UNIT1"), "Hz");
  rules.Change({"E_SPEED_SOURCE", {}, 0});  // speed input 1: RPM
  // Switching to the RPM source converts the shown speeds: 10 Hz is 10 × 60 = 600 RPM, and 20 Hz
  // is 1200 RPM.
  EXPECT_EQ(Text(rules, "TO1"), "600");
  EXPECT_EQ(Text(rules, "TO2"), "1200");
  EXPECT_EQ(Text(rules, "FROM_UNIT2"), "RPM");
  rules.Change({"E_SPEED_SOURCE", {}, 1});
  ASSERT_TRUE(rules.Store());
  // Whichever unit is shown, speeds are stored in RPM (600 and 1200). Only the mode records the
  // source.
  EXPECT_EQ(config.dual_proc[1].out[0].adaptive_mode, 2);
  EXPECT_EQ(config.dual_proc[1].out[0].adaptive_speed[1], 600);
  EXPECT_EQ(config.dual_proc[1].out[0].adaptive_speed[2], 1200);
}

TEST_F(AdaptiveRulesTest, OnlyTheTwoSpeedInputsCanBeChosen) {
  CardConfig config = Record();
  AdaptiveRules rules(config, 1, 0, true);
  Bands(rules, 1, {"10"});
  // Choice 3 is refused with M616. The source falls back to index 0, speed input 1 in RPM, so the
  // 10 Hz typed under source 1 now shows as 600.
  rules.Change({"E_SPEED_SOURCE", {}, 3});
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M616"});
  EXPECT_EQ(FindField(rules.Fields(), "E_SPEED_SOURCE")->index, 0);
  EXPECT_EQ(Text(rules, "TO1"), "600");
}

TEST_F(AdaptiveRulesTest, BandOffShowsHundredAndKeepsTheFactor) {
  CardConfig config = Record();
  AdaptiveRules rules(config, 1, 0, true);
  Bands(rules, 0, {"1000", "2000"}, {"2.5", "3"});
  rules.Change({"DISABLE1", {}, 0});
  // A band that is off shows its factor as 100.0 and locks the field, and Store writes 1000, which
  // is 100.0 in tenths.
  EXPECT_EQ(Text(rules, "AM1"), "100.0");
  EXPECT_FALSE(FindField(rules.Fields(), "AM1")->enabled);
  ASSERT_TRUE(rules.Store());
  EXPECT_EQ(config.dual_proc[1].out[0].adaptive_factor[0], 1000);
  // Loaded from the record, the band is off and remembers 1.0.
  rules.Change({"DISABLE1", {}, 1});
  EXPECT_EQ(Text(rules, "AM1"), "1.0");
  // A factor typed while the band is on survives switching the band off and on again.
  rules.Change({"AM1", "4", -1});
  rules.Change({"DISABLE1", {}, 0});
  rules.Change({"DISABLE1", {}, 1});
  EXPECT_EQ(Text(rules, "AM1"), "4.0");
}

TEST_F(AdaptiveRulesTest, EnablingFollowsTheMode) {
  CardConfig config = Record();
  AdaptiveRules rules(config, 1, 0, true);
  struct Case {
    int choice;
    bool fixed, source, rows;
  };
  // Off enables neither the fixed factor, the source nor the rows. Fixed enables only its factor,
  // and by-speed enables the source and the rows. The FROM column is read-only in all three modes.
  for (const Case& c : {Case{AdaptiveRules::kOff, false, false, false},
                        Case{AdaptiveRules::kFixed, true, false, false},
                        Case{AdaptiveRules::kBySpeed, false, true, true}}) {
    SCOPED_TRACE(c.choice);
    rules.Change({"E_OPTION", {}, c.choice});
    const FieldList fields = rules.Fields();
    EXPECT_EQ(FindField(fields, "E_FIXED_FACTOR")->enabled, c.fixed);
    EXPECT_EQ(FindField(fields, "E_SPEED_SOURCE")->enabled, c.source);
    EXPECT_EQ(FindField(fields, "TO5")->enabled, c.rows);
    EXPECT_EQ(FindField(fields, "AM5")->enabled, c.rows);
    EXPECT_TRUE(FindField(fields, "FROM5")->read_only);
  }
}

TEST_F(AdaptiveRulesTest, FixedFactorIsEntryZero) {
  CardConfig config = Record();
  AdaptiveRules rules(config, 1, 0, true);
  rules.Change({"E_OPTION", {}, AdaptiveRules::kFixed});
  rules.Change({"E_FIXED_FACTOR", "2.35", -1});
  ASSERT_TRUE(rules.Store());
  // The fixed mode stores mode 7 with aux 1 and puts the factor into entry 0 in tenths: 2.35 gives
  // 23.
  EXPECT_EQ(config.dual_proc[1].out[0].adaptive_mode, 7);
  EXPECT_EQ(config.dual_proc[1].out[0].adaptive_aux, 1);
  EXPECT_EQ(config.dual_proc[1].out[0].adaptive_factor[0], 23);
  rules.Change({"E_FIXED_FACTOR", "120", -1});
  EXPECT_FALSE(rules.Store());
  // 120 lies outside 0.1..99.9. M1161 names the typed text and the allowed range.
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M1161 120 0.1..99.9"});
}

// A PS output reading 250..2000 um with its danger high alarm at 1000 um:
// no factor above 2.0 keeps that alarm reachable.
TEST_F(AdaptiveRulesTest, FactorsAreLimitedByTheMeasurableRange) {
  // Single function 1, output 0 (the editor is built with dual false). The 1000 um danger level is
  // written as a raw word of full scale 2000.
  CardConfig config{};
  VibInput& input = config.vib_input[0];
  test::SetProximityProbe(input);
  config.speed_text[0].speed_unit = kSpeedUnitRpm;
  ProcOutput& out = config.vib_proc[0].out[0];
  config.vib_proc[0].kind = kCodePS;
  out.used = 1;
  out.unit = kUm;
  out.fsd = 2000;
  out.alarm[kDangerHigh].level = RawFromValue(1000.0, 2000);
  out.alarm[kDangerHigh].enable = 1;
  const CardConfig before = config;
  AdaptiveRules rules(config, 0, 0, false);
  Bands(rules, 0, {"1000", "2000"}, {"1.5", "3"});
  // The refused Store leaves the record untouched, yet it lowers the shown AM2 to the limit 2.0
  // that M539 names. The next Store therefore succeeds and writes 20.
  EXPECT_FALSE(rules.Store());
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M539 2.0"});
  EXPECT_EQ(std::memcmp(&before, &config, sizeof config), 0);
  EXPECT_EQ(Text(rules, "AM1"), "1.5");
  EXPECT_EQ(Text(rules, "AM2"), "2.0");
  EXPECT_TRUE(rules.Store());  // the lowered factor now passes
  EXPECT_EQ(out.adaptive_factor[1], 20);
}

TEST(AdaptiveChart, StepLineWithGapsAndTail) {
  // Band 2 is off. It yields one point at its start, with kChartHole for y, which breaks the line.
  // The tail runs at 1 from 30 to 36, which is 30 × 1.2. y_max is 3.3, which is 3 × 1.1 above the
  // highest factor.
  const std::vector<ChartBand> bands = {
      {0, 10, 2.0, true}, {10, 20, 1.0, false}, {20, 30, 3.0, true}, {30, 30, 1.0, true},
      {30, 0, 5.0, true}};
  const ChartPoints points = AdaptiveChartPoints(bands);
  EXPECT_EQ(points.x, (std::vector<double>{0, 10, 10, 20, 30, 30, 36}));
  EXPECT_EQ(points.y, (std::vector<double>{2, 2, kChartHole, 3, 3, 1, 1}));
  EXPECT_DOUBLE_EQ(points.y_max, 3.3);
}

TEST_F(AdaptiveRulesTest, ChartFollowsTheShownBands) {
  CardConfig config = Record();
  AdaptiveRules rules(config, 1, 0, true);
  Bands(rules, 1, {"10", "20"}, {"0.5", "0.8"});
  const ChartPoints points = rules.Chart();
  // The same ratios hold here: the tail runs at factor 1 from 20 to 24 (20 × 1.2), and y_max is 1
  // × 1.1 = 1.1.
  EXPECT_EQ(points.x, (std::vector<double>{0, 10, 10, 20, 20, 24}));
  EXPECT_EQ(points.y, (std::vector<double>{0.5, 0.5, 0.8, 0.8, 1, 1}));
  EXPECT_DOUBLE_EQ(points.y_max, 1.1);
}

}  // namespace
}  // namespace rz
