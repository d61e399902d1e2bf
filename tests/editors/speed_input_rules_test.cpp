// The speed input page's rules: source and tacho output, the 179 refusal,
// library defaults, the tacho ratio, OK levels and the speed unit.
#include "editors/speed_input_rules.h"

#include "cardcfg/code_tables.h"
#include "input_fixture.h"

namespace rz {
namespace {

using test::Chosen;
using test::Field;
using test::Typed;
using namespace speed_ids;

// OwnSensor picks source 1, which the source list shows as the sensor's own input, and sets OK
// levels of 15000 over 1000 in RPM.
class SpeedInputRulesTest : public test::InputFixture {
 protected:
  void OwnSensor(int s) {
    config.speed_input[s].source = 1;
    config.speed_input[s].upper_ok_level = 15000;
    config.speed_input[s].lower_ok_level = 1000;
    config.speed_text[s].speed_unit = kSpeedUnitRpm;
  }
};

TEST_F(SpeedInputRulesTest, SourceAndTachoListsAndTheirEnabling) {
  OwnSensor(0);
  config.speed_input[0].tacho_out = 4;
  SpeedInputRules rules(config, 0, library);
  FieldList fields = rules.Fields();
  // The source list is M112, M90, then S1..S8. The tacho list is M112 then T1..T8, so tacho_out 4
  // shows at index 4 as T4.
  EXPECT_EQ(Field(fields, kSource).items,
            (std::vector<std::string>{"M112", "M90", "S1", "S2", "S3", "S4", "S5", "S6", "S7",
                                      "S8"}));
  EXPECT_EQ(Field(fields, kTachoOut).items,
            (std::vector<std::string>{"M112", "T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8"}));
  EXPECT_TRUE(Field(fields, kTachoOut).enabled);
  EXPECT_EQ(Field(fields, kTachoOut).index, 4);

  // A source other than the own sensor takes the tacho output away.
  rules.Change(Chosen(kSource, 3));
  fields = rules.Fields();
  EXPECT_FALSE(Field(fields, kTachoOut).enabled);
  EXPECT_EQ(Field(fields, kTachoOut).index, 0);
  EXPECT_TRUE(Field(fields, kEdge).enabled);

  // Not used: the sensor's settings are disabled.
  rules.Change(Chosen(kSource, 0));
  fields = rules.Fields();
  for (const char* id : {kEdge, kTransmission, kNumerator, kDenominator, kUpperOk, kLowerOk,
                         kWheel, kTachoOut})
    EXPECT_FALSE(Field(fields, id).enabled) << id;
  for (const char* id : {kType, kConditioner, kTag, kSource, kSpeedUnit})
    EXPECT_TRUE(Field(fields, id).enabled) << id;
  EXPECT_TRUE(Field(fields, kRatio).read_only);
  // Store returns whether the page was accepted. Here it writes source 0 and tacho 0.
  ASSERT_TRUE(rules.Store());
  EXPECT_EQ(config.speed_input[0].source, 0);
  EXPECT_EQ(config.speed_input[0].tacho_out, 0);
}

// Speed references count from 1, so 2 means speed input index 1. Functions 2 and 4 use it, and
// function 1 of kind none does not count. "M179 2 2 4" names the input and then its users, and the
// source goes back to 1.
TEST_F(SpeedInputRulesTest, SpeedInputReferencedByAFunctionCannotBeUnused) {
  OwnSensor(0);
  OwnSensor(1);
  config.vib_proc[1].kind = 2;  // NB of channel 2 takes its revolutions from speed input 2
  config.vib_proc[1].speed_ref2 = 2;
  config.vib_proc[3].kind = 2;
  config.vib_proc[3].speed_ref1 = 2;
  config.vib_proc[0].kind = 0;  // a function of kind none refers to nothing
  config.vib_proc[0].speed_ref1 = 2;
  config.speed_input[1].source = 5;
  SpeedInputRules rules(config, 1, library);
  rules.Change(Chosen(kSource, 0));
  EXPECT_EQ(ui.Errors(), std::vector<std::string>{"M179 2 2 4"});
  EXPECT_EQ(Field(rules.Fields(), kSource).index, 1) << "back to the own sensor";

  ui.Clear();
  // No function refers to speed input 1, so unlike input 2 it may go unused without a message.
  SpeedInputRules other(config, 0, library);
  other.Change(Chosen(kSource, 0));
  EXPECT_TRUE(ui.Errors().empty());
}

// The library's only type, Pickup, brings the source, falling edge, voltage transmission, ratio
// 2/3, OK levels and conditioner None. The tag and the unit stay as the page had them.
TEST_F(SpeedInputRulesTest, TypeChoiceCopiesTheLibraryDefaults) {
  config.speed_input[0].wheel_number = 60;
  config.speed_input[0].tacho_out = 0;
  std::strcpy(config.speed_text[0].tag, "SHAFT");
  config.speed_text[0].speed_unit = kSpeedUnitHz;
  SpeedInputRules rules(config, 0, library);
  EXPECT_EQ(Field(rules.Fields(), kType).items, std::vector<std::string>{"Pickup"});
  rules.Change(Chosen(kType, 0));
  const FieldList fields = rules.Fields();
  EXPECT_EQ(Field(fields, kSource).index, 1);
  EXPECT_EQ(Field(fields, kEdge).index, kEdgeFalling);
  // 2 / 3 x 60: the entry leaves the wheel unset, so the page keeps its 60.
  EXPECT_EQ(Field(fields, kRatio).text, "40");
  ASSERT_TRUE(rules.Store());
  const SpeedInput& in = config.speed_input[0];
  EXPECT_EQ(in.transmission, kVoltageTransmission);
  EXPECT_EQ(in.ratio_numerator, 2);
  EXPECT_EQ(in.ratio_denominator, 3);
  EXPECT_EQ(in.wheel_number, 60);
  EXPECT_EQ(in.upper_ok_level, 15000);
  EXPECT_EQ(in.lower_ok_level, 1000);
  EXPECT_STREQ(config.speed_text[0].sensor_type, "Pickup");
  EXPECT_STREQ(config.speed_text[0].conditioner, "None");
  EXPECT_STREQ(config.speed_text[0].tag, "SHAFT");
  EXPECT_EQ(config.speed_text[0].speed_unit, kSpeedUnitHz);
}

// The ratio shown is numerator / denominator × wheel: 3 / 4 × 30 = 22.5. An upper OK of 500 below
// the lower 1000 is raised to 1000 with message M201.
TEST_F(SpeedInputRulesTest, RatioTermsAndOkLevels) {
  OwnSensor(0);
  SpeedInputRules rules(config, 0, library);
  rules.Change(Typed(kWheel, "30"));
  rules.Change(Typed(kNumerator, "3"));
  rules.Change(Typed(kDenominator, "4"));
  EXPECT_EQ(Field(rules.Fields(), kRatio).text, "22.5");
  rules.Change(Typed(kUpperOk, "500"));
  EXPECT_EQ(ui.Errors(), std::vector<std::string>{"M201"});
  EXPECT_EQ(Field(rules.Fields(), kUpperOk).text, "1000");

  ui.Clear();
  const CardConfig before = config;
  // A denominator of 0 is refused at store time with the range 1..32767, and nothing of the page
  // is written.
  rules.Change(Typed(kDenominator, "0"));  // a term is never 0
  EXPECT_FALSE(rules.Store());
  EXPECT_EQ(ui.Errors(), std::vector<std::string>{"M1120 0 1..32767"});
  EXPECT_TRUE(SameRecord(before));
  rules.Change(Typed(kDenominator, "4"));
  ASSERT_TRUE(rules.Store());
  EXPECT_EQ(config.speed_input[0].wheel_number, 30);
  EXPECT_EQ(config.speed_input[0].ratio_numerator, 3);
  EXPECT_EQ(config.speed_input[0].ratio_denominator, 4);
  EXPECT_EQ(config.speed_input[0].upper_ok_level, 1000);
}

// The alarm pane follows the page's unit choice. 3000 RPM is shown as 50.00 Hz, and the level is
// still stored as 3000.
TEST_F(SpeedInputRulesTest, SpeedUnitSwitchesTheAlarmPane) {
  OwnSensor(0);
  config.speed_alarms[0].alarm[0].level = 3000;
  SpeedInputRules rules(config, 0, library);
  const std::string level = speed_alarm_ids::Id(0, "E_LEVEL");
  EXPECT_EQ(Field(rules.Alarm().Fields(), level).text, "3000");
  rules.Change(Chosen(kSpeedUnit, kSpeedUnitHz));
  EXPECT_EQ(Field(rules.Alarm().Fields(), level).text, "50.00");
  ASSERT_TRUE(rules.Store());
  EXPECT_EQ(config.speed_text[0].speed_unit, kSpeedUnitHz);
  EXPECT_EQ(config.speed_alarms[0].alarm[0].level, 3000);
}

// The alarm rows have levels 1000 and 1200, the refused high-below-low pair. Their refusal blocks
// the whole page store, even the unrelated tag edit.
TEST_F(SpeedInputRulesTest, AlarmRefusalStopsThePageStore) {
  OwnSensor(0);
  SpeedAlarmSet& set = config.speed_alarms[0];
  set.alarm[0] = {1000, 0, 0, 1, 0};
  set.alarm[1] = {1200, 0, 0, 1, 0};
  SpeedInputRules rules(config, 0, library);
  rules.Change(Typed(kTag, "NEW"));
  const CardConfig before = config;
  EXPECT_FALSE(rules.Store());
  EXPECT_EQ(ui.Errors(), std::vector<std::string>{"M450 1"});
  EXPECT_TRUE(SameRecord(before));
}

}  // namespace
}  // namespace rz
