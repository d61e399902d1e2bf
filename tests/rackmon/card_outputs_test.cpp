// The outputs viewer's outputs: which outputs of a configuration are shown,
// with what tag, unit, scale and levels, and how each is read from the
// rack's live values (the slot block's layout, 15-bit signed words, flags).
#include "rackmon/card_outputs.h"

#include <gtest/gtest.h>

#include "base/fixed_text.h"

namespace rz {
namespace {

constexpr int kSlot = 5;
constexpr size_t kBlock = (kSlot - 3) * 66;  // the slot's block in the live values

LevelAlarm Enabled(int level) { return LevelAlarm{level, 0, 0, 1, 0}; }

// Speed input 2, output 2 of function 1, function 3 unused although its
// output is flagged used, and dual function 2.
CardConfig Record() {
  CardConfig config{};
  config.speed_input[1].source = 1;
  config.speed_text[1].speed_unit = 1;
  SetText(config.speed_text[1].tag, "N2");
  config.speed_alarms[1].alarm[0] = Enabled(3000);
  config.speed_alarms[1].alarm[1] = Enabled(3600);

  config.vib_proc[0].kind = 1;
  ProcOutput& out = config.vib_proc[0].out[1];
  out.used = 1;
  out.unit = 2;  // mm/s
  out.fsd = 20;
  out.alarm[kAlertHigh] = Enabled(8191);   // half the full scale: 10 mm/s
  out.alarm[kDangerHigh] = Enabled(12287);
  out.alarm[kDangerHigh].enable = 0;       // a disabled level is not drawn
  SetText(config.out_tag[1], "BRG1 V");

  config.vib_proc[2].out[0].used = 1;  // function 3 has no kind: not shown

  config.dual_proc[1].kind = 4;
  config.dual_proc[1].out[0].used = 1;
  config.dual_proc[1].out[0].unit = 13;
  config.dual_proc[1].out[0].fsd = 500;
  SetText(config.dual_out_user_unit[1], "um pp");
  SetText(config.dual_out_tag[1], "SHAFT");
  return config;
}

TEST(CardOutputsTest, ShowsTheOutputsInUseWithTheirScalesAndLevels) {
  const std::vector<CardOutput> outputs = CardOutputs(Record(), kSlot);
  ASSERT_EQ(outputs.size(), 3u);

  const CardOutput& speed = outputs[0];
  EXPECT_EQ(speed.definition.kind, kValueSpeed);
  EXPECT_EQ(speed.definition.index, 1);
  EXPECT_EQ(speed.tag, "N2");
  EXPECT_EQ(speed.unit, "RPM");
  EXPECT_EQ(speed.alert, 3000);
  EXPECT_EQ(speed.danger, 3600);
  EXPECT_DOUBLE_EQ(speed.scale, 4500);  // room above the highest level

  const CardOutput& single = outputs[1];
  EXPECT_EQ(single.definition.kind, kValueSingle);
  EXPECT_EQ(single.definition.index, 0);
  EXPECT_EQ(single.definition.output, 1);
  EXPECT_EQ(single.definition.slot, kSlot);
  EXPECT_EQ(single.tag, "BRG1 V");
  EXPECT_EQ(single.unit, "mm/s");
  EXPECT_DOUBLE_EQ(single.scale, 20);
  ASSERT_TRUE(single.alert);
  EXPECT_NEAR(*single.alert, 10.0, 0.01);
  EXPECT_FALSE(single.danger);

  const CardOutput& dual = outputs[2];
  EXPECT_EQ(dual.definition.kind, kValueDual);
  EXPECT_EQ(dual.definition.index, 1);
  EXPECT_EQ(dual.tag, "SHAFT");
  EXPECT_EQ(dual.unit, "um pp");  // the user's own unit text
  EXPECT_FALSE(dual.alert);
}

TEST(CardOutputsTest, AnEmptyCardHasNothingToShow) {
  EXPECT_TRUE(CardOutputs(CardConfig{}, kSlot).empty());
}

TEST(CardOutputsTest, ReadsEachOutputFromItsWordsOfTheSlotBlock) {
  const std::vector<CardOutput> outputs = CardOutputs(Record(), kSlot);
  LiveValues values{};
  // Another slot's block holds other values that must not be read.
  values.fill(0x1111);
  for (size_t i = kBlock; i < kBlock + 66; ++i) values[i] = 0;
  values[kBlock + 48 + 3] = 3123;        // speed input 2: value
  values[kBlock + 48 + 5] = 0x02;        // ... and flags (bit 1: state 4)
  values[kBlock + 1] = 8191;             // function 1, output 2: half scale
  values[kBlock + 5] = 0x30;             // bits 4 and 5: bit 4 wins (state 1)
  values[kBlock + 8 * 5] = 0x7FFF;       // dual 2: bit 14 set is negative (-1)
  values[kBlock + 8 * 5 + 4] = 0x20;     // bit 5: state 2

  struct Case {
    const char* what;
    double value;
    int state;
  };
  const Case expected[] = {{"speed", 3123, 4}, {"single", 10.0, 1}, {"dual", -500.0 / 16383, 2}};
  for (size_t i = 0; i < outputs.size(); ++i) {
    const OutputReading reading = ReadOutput(values, outputs[i]);
    EXPECT_NEAR(reading.value, expected[i].value, 0.01) << expected[i].what;
    EXPECT_EQ(reading.alarm_state, expected[i].state) << expected[i].what;
  }
}

TEST(CardOutputsTest, BandFollowsTheEnabledUpperLevels) {
  CardOutput output;
  output.alert = 10;
  output.danger = 15;
  CardOutput alert_only;
  alert_only.alert = 10;
  struct Case {
    const CardOutput* output;
    double value;
    LevelBand band;
  };
  const Case cases[] = {
      {&output, 9.9, LevelBand::kNormal}, {&output, 10, LevelBand::kNormal},
      {&output, 10.1, LevelBand::kAlert}, {&output, 15.1, LevelBand::kDanger},
      {&alert_only, 99, LevelBand::kAlert}, {&alert_only, -5, LevelBand::kNormal},
  };
  for (const Case& c : cases) EXPECT_EQ(BandOf(*c.output, c.value), c.band) << c.value;
}

}  // namespace
}  // namespace rz
