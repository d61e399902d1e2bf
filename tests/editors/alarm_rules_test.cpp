// The alarm page of a processing output: the order check, the store of
// levels, hysteresis and delays, and the clamp to the measurable range.
#include "editors/alarm_rules.h"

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

// Kind codes for vib_proc and dual_proc, and the um unit index stored in out.unit.
constexpr int kCodeBABB = 1, kCodeNB = 2, kCodePS = 4;
constexpr int kDualDHE = 2, kDualAS = 7;
constexpr int kUm = 4;

class AlarmRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageTables::Instance().Clear();
    // Numbered messages show as "M" plus their number. 472 takes two integers and 1161 two
    // strings, so the tests can compare the filled-in texts.
    const MessageEntries entries = test::NumberedMessages(
        {248, 249, 371, 372, 373, 374, 449, 469},
        {{472, "M472 %d %d"}, {1161, "M1161 %s %s"}});
    table_ = MessageTables::Instance().Open(kZducMessages, &entries);
  }
  void TearDown() override {
    table_.reset();
    MessageTables::Instance().Clear();
  }
  std::shared_ptr<const MessageTable> table_;
  test::RecordingUi ui_;
};

// Dual function 1 of kind DHE, full scale 100: no measurable range, so no
// clamp gets in the way of the order rule.
CardConfig DualRecord(int code = kDualDHE) {
  CardConfig config{};
  config.dual_proc[0].kind = code;
  config.dual_proc[0].out[0].used = 1;
  config.dual_proc[0].out[0].fsd = 100;
  return config;
}

// Types text into the control that AlarmControlId builds from the alarm and the id. Index -1 marks
// a text change.
void Type(AlarmRules& rules, int alarm, const char* id, const std::string& text) {
  rules.Change({AlarmControlId(alarm, id), text, -1});
}
void Enable(AlarmRules& rules, int alarm, bool on) {
  // The enable box is set as choice 1 or 0.
  rules.Change({AlarmControlId(alarm, "B_ENABLE"), {}, on ? 1 : 0});
}

TEST_F(AlarmRulesTest, EnabledLevelsMustFallFromDangerHighToDangerLow) {
  struct Level {
    int alarm;
    const char* value;
    bool enabled;
  };
  struct Case {
    const char* name;
    int code;
    bool dual;
    int output;
    std::vector<Level> levels;
    bool accepted;
  };
  // Only enabled levels are compared, so disabling alert high lets the second case pass. For the
  // single function NB, output 1 escapes the check, while output 0 does not.
  const Case cases[] = {
      {"danger high below alert high", kDualDHE, true, 0,
       {{kDangerHigh, "10", true}, {kAlertHigh, "12", true}}, false},
      {"the same with alert high disabled", kDualDHE, true, 0,
       {{kDangerHigh, "10", true}, {kAlertHigh, "12", false}}, true},
      {"danger low above alert low", kDualDHE, true, 0,
       {{kAlertLow, "3", true}, {kDangerLow, "4", true}}, false},
      {"in order", kDualDHE, true, 0,
       {{kDangerHigh, "20", true}, {kAlertHigh, "12", true}, {kAlertLow, "3", true},
        {kDangerLow, "-4", true}}, true},
      {"second output of NB is not checked", kCodeNB, false, 1,
       {{kDangerHigh, "10", true}, {kAlertHigh, "12", true}}, true},
      {"first output of NB is", kCodeNB, false, 0,
       {{kDangerHigh, "10", true}, {kAlertHigh, "12", true}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.Clear();
    CardConfig config{};
    if (c.dual) {
      config = DualRecord(c.code);
    } else {
      config.vib_proc[0].kind = c.code;
      config.vib_proc[0].out[c.output].fsd = 100;
      config.vib_proc[0].out[c.output].unit = 13;  // no estimate: no clamp
    }
    const CardConfig before = config;
    AlarmRules rules(config, 0, c.output, c.dual);
    for (const Level& level : c.levels) {
      Type(rules, level.alarm, "E_LEVEL", level.value);
      Enable(rules, level.alarm, level.enabled);
    }
    // An accepted store opens no window at all. A refused one shows only M449 and leaves the
    // record's bytes unchanged.
    EXPECT_EQ(rules.Store(), c.accepted);
    if (c.accepted) {
      EXPECT_TRUE(ui_.Windows().empty());
    } else {
      EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M449"});
      EXPECT_EQ(std::memcmp(&before, &config, sizeof config), 0);
    }
  }
}

TEST_F(AlarmRulesTest, StoreTruncatesLevelsAndDelays) {
  CardConfig config = DualRecord();
  ProcOutput& out = config.dual_proc[0].out[0];
  out.alarm[kAlertLow].level = 1638;  // shown as 10.0, back as 1637.99..
  out.alarm[kAlertLow].enable = 1;
  AlarmRules rules(config, 0, 0, true);
  EXPECT_EQ(FindField(rules.Fields(), AlarmControlId(kAlertLow, "E_LEVEL"))->text, "10.0");
  Type(rules, kDangerHigh, "E_LEVEL", "50");
  // With full scale 100, hysteresis 2.5 is 2.5 × 16383 / 100 = 409.575, stored as 409. Delays are
  // kept in tenths.
  Type(rules, kDangerHigh, "E_HYSTERISIS", "2.5");
  Type(rules, kDangerHigh, "E_DELAY", "2.35");
  // -1.5 becomes -15, and 2.35 above becomes 23. Both are truncated toward zero.
  Type(rules, kAlertLow, "E_DELAY", "-1.5");
  rules.Change({AlarmControlId(kDangerHigh, "B_LATCH"), {}, 1});
  Enable(rules, kDangerHigh, true);
  ASSERT_TRUE(rules.Store());
  EXPECT_EQ(out.alarm[kDangerHigh].level, 8191);  // 8191.5
  EXPECT_EQ(out.alarm[kDangerHigh].hysteresis, 409);
  EXPECT_EQ(out.alarm[kDangerHigh].delay, 23);
  EXPECT_EQ(out.alarm[kDangerHigh].latch, 1);
  EXPECT_EQ(out.alarm[kDangerHigh].enable, 1);
  EXPECT_EQ(out.alarm[kAlertLow].delay, -15);
  // A level shown but never typed goes back unchanged.
  EXPECT_EQ(out.alarm[kAlertLow].level, 1638);
}

TEST_F(AlarmRulesTest, FieldsTakeFormatAndRangeFromTheOutput) {
  struct Case {
    const char* name;
    int code;
    int fsd;
    const char* level_range;
    const char* hysteresis_range;
  };
  // DHE levels may go down to minus full scale, while AS levels start at 0, and hysteresis always
  // starts at 0. With full scale 5 the level shows three decimals, yet the low end of the
  // hysteresis range still shows 0.0.
  const Case cases[] = {
      {"DHE swings both ways", kDualDHE, 100, "-100.0..100.0", "0.0..100.0"},
      {"AS only upwards", kDualAS, 100, "0.0..100.0", "0.0..100.0"},
      {"full scale 5: three decimals", kDualAS, 5, "0.000..5.000", "0.0..5.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CardConfig config = DualRecord(c.code);
    config.dual_proc[0].out[0].fsd = c.fsd;
    AlarmRules rules(config, 0, 0, true);
    const FieldList fields = rules.Fields();
    EXPECT_EQ(FindField(fields, AlarmControlId(kDangerHigh, "E_LEVEL"))->range, c.level_range);
    EXPECT_EQ(FindField(fields, AlarmControlId(kAlertLow, "E_HYSTERISIS"))->range,
              c.hysteresis_range);
    EXPECT_EQ(FindField(fields, AlarmControlId(kAlertLow, "P_TYPE"))->text, "M372");
    EXPECT_EQ(FindField(fields, "E_OUTPUT")->text, "M248");
  }
}

TEST_F(AlarmRulesTest, LevelOutsideItsFieldRangeKeepsThePage) {
  CardConfig config = DualRecord(kDualAS);
  const CardConfig before = config;
  AlarmRules rules(config, 0, 0, true);
  Type(rules, kAlertHigh, "E_LEVEL", "-5");
  EXPECT_FALSE(rules.Store());
  // -5 is below AS's 0.0..100.0. M1161 carries the typed text and the range, and the record is not
  // touched.
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M1161 -5 0.0..100.0"});
  EXPECT_EQ(std::memcmp(&before, &config, sizeof config), 0);
}

// A proximity probe (8 mV/um, OK levels 2 V and 16 V) behind single function
// 2 of kind PS: its first output reads 250..2000 um with a full scale of 2000.
CardConfig ProbeRecord() {
  CardConfig config{};
  VibInput& input = config.vib_input[1];
  test::SetProximityProbe(input);
  VibProcessing& function = config.vib_proc[1];
  function.kind = kCodePS;
  // Points function 2 at vib_input[1], where the probe was set.
  function.input = 1;
  function.out[0].used = 1;
  function.out[0].unit = kUm;
  function.out[0].fsd = 2000;
  return config;
}

TEST_F(AlarmRulesTest, LoadingBringsPositionLevelsIntoTheRange) {
  CardConfig config = ProbeRecord();
  ProcOutput& out = config.vib_proc[1].out[0];
  out.alarm[kDangerHigh].level = 16383;  // 2000 um: at the high end, kept
  out.alarm[kAlertLow].level = 0;        // 0 um: below 250
  // Building the editor already writes into the record: the 0 um level is raised to 250 um, and
  // M469 reports it with channel 2 and output 1 for function index 1, output 0.
  AlarmRules rules(config, 1, 0, false);
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M469  (chan: 2  output: 1)"});
  EXPECT_EQ(out.alarm[kDangerHigh].level, 16383);
  EXPECT_EQ(out.alarm[kAlertLow].level, 2048);  // 250 x 16383 / 2000 + 0.5
  EXPECT_EQ(FindField(rules.Fields(), AlarmControlId(kAlertLow, "E_LEVEL"))->text, "250");
  // The level field's range is the measurable range, not 0 up to full scale.
  EXPECT_EQ(FindField(rules.Fields(), AlarmControlId(kAlertLow, "E_LEVEL"))->range, "250..2000");
}

TEST_F(AlarmRulesTest, StoreClampsBothOutputsOfASingleFunction) {
  // BABB on an input of 10 g dynamic, outputs in g: range 0..10 (peak) and
  // 0..20 (pk-pk) with full scales 50.
  CardConfig config{};
  config.vib_input[0].connected = 1;
  config.vib_input[0].unit = 0;
  config.vib_input[0].signal_dynamic = 10;
  VibProcessing& function = config.vib_proc[0];
  function.kind = kCodeBABB;
  for (int o = 0; o < 2; ++o) {
    function.out[o].used = 1;
    function.out[o].unit = 0;
    function.out[o].fsd = 50;
    function.out[o].detection = o + 1;
  }
  AlarmRules rules(config, 0, 0, false);
  ASSERT_TRUE(ui_.Windows().empty());
  // Behind the page's back the second output's danger level lies at 40 g.
  function.out[1].alarm[kDangerHigh].level = RawFromValue(40.0, 50);
  Type(rules, kAlertHigh, "E_LEVEL", "8");
  ASSERT_TRUE(rules.Store());
  // 8 × 16383 / 50 = 2621.28, truncated to 2621.
  EXPECT_EQ(function.out[0].alarm[kAlertHigh].level, 2621);
  EXPECT_EQ(function.out[1].alarm[kDangerHigh].level, 6553);  // 20 x 16383 / 50
  // The clamp of the other output is reported as an information, and Store still succeeds.
  EXPECT_EQ(ui_.Informations(), std::vector<std::string>{"M472 1 2"});
}

}  // namespace
}  // namespace rz
