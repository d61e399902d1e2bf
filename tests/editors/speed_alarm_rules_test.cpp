// The speed alarm pane's rules: RPM working copy shown in Hz or RPM, the
// high/low order, and the store rounding of levels and delays.
#include "editors/speed_alarm_rules.h"

#include "cardcfg/code_tables.h"
#include "input_fixture.h"

namespace rz {
namespace {

using test::Chosen;
using test::Field;
using test::Typed;
using speed_alarm_ids::Id;

class SpeedAlarmRulesTest : public test::InputFixture {};

// Typing in Hz keeps RPM in the working copy. 50.00 Hz is 50 × 60 = 3000 RPM, and the Hz range
// 0..1000 matches 60000 RPM / 60.
TEST_F(SpeedAlarmRulesTest, HzValuesAreStoredInRpmAndShownInRpmAfterSwitching) {
  config.speed_text[0].speed_unit = kSpeedUnitHz;
  SpeedAlarmRules rules(config, 0);
  FieldList fields = rules.Fields();
  EXPECT_EQ(Field(fields, Id(0, "E_LEVEL")).range, "0.0..1000.00");
  EXPECT_EQ(Field(fields, Id(0, "E_LEVEL")).hint, "M429");
  EXPECT_EQ(Field(fields, Id(1, "E_LEVEL")).hint, "M431");
  EXPECT_EQ(Field(fields, "P_LEVEL_UNIT").text, "(Hz)");
  rules.Change(Typed(Id(0, "E_LEVEL"), "50.00"));
  rules.Change(Typed(Id(0, "E_HYSTERISIS"), "0.51"));  // 30.6 RPM
  rules.Change(Chosen(Id(0, "B_ENABLE"), 1));

  // Switching the unit only changes the shown texts, ranges, hints and unit labels. The values
  // stay in RPM.
  rules.SetUnit(kSpeedUnitRpm);
  fields = rules.Fields();
  EXPECT_EQ(Field(fields, Id(0, "E_LEVEL")).text, "3000");
  EXPECT_EQ(Field(fields, Id(0, "E_LEVEL")).range, "0.0..60000.0");
  EXPECT_EQ(Field(fields, Id(0, "E_LEVEL")).hint, "M430");
  EXPECT_EQ(Field(fields, Id(1, "E_LEVEL")).hint, "M432");
  EXPECT_EQ(Field(fields, "P_HYSTERISIS_UNIT").text, "(RPM)");
  ASSERT_TRUE(rules.Validate());
  rules.Store();
  EXPECT_EQ(config.speed_alarms[0].alarm[0].level, 3000);
  // A hysteresis of 0.51 Hz is 30.6 RPM, and the store rounds it to the nearest whole 31.
  EXPECT_EQ(config.speed_alarms[0].alarm[0].hysteresis, 31);
  EXPECT_EQ(config.speed_alarms[0].alarm[0].enable, 1);
}

TEST_F(SpeedAlarmRulesTest, SwitchingUnitsBackAndForthKeepsTheStoredRpm) {
  // 3001 / 60 = 50.0166 Hz, which is shown to two decimals.
  config.speed_alarms[0].alarm[1].level = 3001;  // 50.0166 Hz, shown 50.02
  config.speed_text[0].speed_unit = kSpeedUnitRpm;
  const CardConfig before = config;
  SpeedAlarmRules rules(config, 0);
  rules.SetUnit(kSpeedUnitHz);
  EXPECT_EQ(Field(rules.Fields(), Id(1, "E_LEVEL")).text, "50.02");
  rules.SetUnit(kSpeedUnitRpm);
  rules.Store();
  // The whole record must match, so switching the unit back and forth and then storing leaves
  // every stored value as it was.
  EXPECT_TRUE(SameRecord(before));
}

// Alarm 0 is the high level and alarm 1 the low. A high of 1000 under a low of 1200 is refused
// only when both are enabled. The 2 in "M450 2" is speed input index 1 counted from 1.
TEST_F(SpeedAlarmRulesTest, HighBelowLowIsRefusedOnlyWhenBothAreEnabled) {
  struct Case {
    int low_enable;
    bool refused;
  };
  for (const Case& c : {Case{1, true}, Case{0, false}}) {
    SCOPED_TRACE(c.low_enable);
    ui.Clear();
    config.speed_text[1].speed_unit = kSpeedUnitRpm;
    SpeedAlarmRules rules(config, 1);
    rules.Change(Typed(Id(0, "E_LEVEL"), "1000"));
    rules.Change(Chosen(Id(0, "B_ENABLE"), 1));
    rules.Change(Typed(Id(1, "E_LEVEL"), "1200"));
    rules.Change(Chosen(Id(1, "B_ENABLE"), c.low_enable));
    // Validate returns true when the page is accepted.
    EXPECT_EQ(rules.Validate(), !c.refused);
    EXPECT_EQ(ui.Errors(),
              c.refused ? std::vector<std::string>{"M450 2"} : std::vector<std::string>{});
    if (!c.refused) {
      rules.Store();
      EXPECT_EQ(config.speed_alarms[1].alarm[0].level, 1000);
      EXPECT_EQ(config.speed_alarms[1].alarm[1].level, 1200);
    }
  }
}

// Delays are kept in tenths of a second and truncated: 2.35 gives 23, not 24, and 0.09 gives 0.
// 3276.7 gives 32767, the largest signed 16-bit value.
TEST_F(SpeedAlarmRulesTest, DelaysAreTruncatedToTenths) {
  struct Case {
    const char* typed;
    int tenths;
  };
  const Case cases[] = {{"2.35", 23}, {"2.3", 23}, {"0.09", 0}, {"3276.7", 32767}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SpeedAlarmRules rules(config, 0);
    rules.Change(Typed(Id(1, "E_DELAY"), c.typed));
    ASSERT_TRUE(rules.Validate());
    rules.Store();
    EXPECT_EQ(config.speed_alarms[0].alarm[1].delay, c.tenths);
  }
  // A delay that does not fit the card's word is refused.
  SpeedAlarmRules rules(config, 0);
  // 5000 s would be 50000 tenths, which is past 32767. The message carries the typed text and the
  // allowed range.
  rules.Change(Typed(Id(0, "E_DELAY"), "5000"));
  EXPECT_FALSE(rules.Validate());
  EXPECT_EQ(ui.Errors(), std::vector<std::string>{"M1120 5000 0.0..3276.7"});
}

}  // namespace
}  // namespace rz
