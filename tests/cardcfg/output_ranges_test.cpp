// The measurable range of position-type outputs, which outputs have a range
// at all, and the limit the range puts on the adaptive factors.
#include "cardcfg/output_ranges.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/message_table.h"
#include "cardcfg/code_tables.h"
#include "cardcfg/sensitivity.h"
#include "support/recording_ui.h"
#include "support/card_fixtures.h"

namespace rz {
namespace {

// Kind codes as they appear in the OutputRange table below (1 BABB, 3 RS, 4 PS, 9 QSP), and the
// unit codes that the output records take for um, mm and mm/s.
constexpr int kCodePS = 4, kCodeRS = 3, kCodeQSP = 9, kCodeBABB = 1;
constexpr int kUm = 4, kMm = 5, kMmPerS = 2;

// A proximity probe on input 1 (8 mV/um, OK between 2 V and 16 V) behind
// single function 1, whose first output reads um with a full scale of 2000.
CardConfig ProbeRecord(int kind_code) {
  // The record is value-initialised, so every input and function not set here stays zeroed.
  CardConfig config{};
  VibInput& input = config.vib_input[0];
  test::SetProximityProbe(input);
  // OutputRange gives this signal dynamic as its estimate for outputs without a position rule:
  // 0..500 in the same unit.
  input.signal_dynamic = 500;
  VibProcessing& function = config.vib_proc[0];
  function.kind = kind_code;
  function.input = 0;
  // Every output of the function gets the same settings, so whether an output has a range follows
  // only from the kind code and the output index.
  for (ProcOutput& out : function.out) {
    out.used = 1;
    out.unit = kUm;
    out.detection = 1;
    out.fsd = 2000;
  }
  return config;
}

TEST(PositionRange, FollowsFromOkLevelsSensitivityAndSetPoint) {
  struct Case {
    const char* name;
    int kind_code;
    int output;
    int p0, p2, p3;  // set point (raw), inversion, OK level offset (mV)
    int out_unit, fsd;
    double low, high;
  };
  // Each row follows from 2000..16000 mV at 8 mV/um. Plain gives 250..2000 um. An 8000 mV offset
  // gives -6000/8 = -750 and 8000/8 = 1000. A raw set point of 8192 moves both ends by 8192/16383
  // x 2000 = 1000.06. An offset of 20000 gives -2250..-500, and -2250 is held at minus the full
  // scale, -2000. In mm the same range reads 0.25..2.
  const Case cases[] = {
      {"plain", kCodePS, 0, 0, 0, 0, kUm, 2000, 250, 2000},
      {"offset lowers both OK levels", kCodePS, 0, 0, 0, 8000, kUm, 2000, -750, 1000},
      {"inverted PS", kCodePS, 0, 0, 1, 0, kUm, 2000, -2000, -250},
      {"QSP is never inverted", kCodeQSP, 0, 0, 1, 0, kUm, 2000, 250, 2000},
      {"set point of half the full scale", kCodePS, 0, 8192, 0, 0, kUm, 2000, -750.06, 999.94},
      {"limited to the full scale", kCodePS, 0, 0, 0, 0, kUm, 1000, 250, 1000},
      {"limited below as well", kCodePS, 0, 0, 0, 20000, kUm, 2000, -2000, -500},
      {"output in mm", kCodePS, 0, 0, 0, 0, kMm, 10, 0.25, 2},
      {"RS second output: inverted, no offset", kCodeRS, 1, 0, 0, 8000, kUm, 2000, -2000, -250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CardConfig config = ProbeRecord(c.kind_code);
    VibProcessing& function = config.vib_proc[0];
    function.filter[0] = c.p0;
    function.filter[2] = c.p2;
    function.filter[3] = c.p3;
    function.out[c.output].unit = c.out_unit;
    function.out[c.output].fsd = c.fsd;
    // The arguments are the function index and then the output index; the expected ends are in the
    // output's own unit.
    const auto range = PositionRange(config, 0, c.output);
    ASSERT_TRUE(range.has_value());
    EXPECT_NEAR(range->low, c.low, 0.01);
    EXPECT_NEAR(range->high, c.high, 0.01);
  }
}

TEST(PositionRange, NoneWhereTheSensorGivesNoRange) {
  struct Case {
    const char* name;
    int kind_code;
    int output;
    void (*change)(CardConfig&);
  };
  // Each row changes one thing in an otherwise valid probe record, so a missing range traces back
  // to that one change.
  const Case cases[] = {
      {"second output of PS", kCodePS, 1, [](CardConfig&) {}},
      {"first output of RS", kCodeRS, 0, [](CardConfig&) {}},
      {"first output of BABB", kCodeBABB, 0, [](CardConfig&) {}},
      {"zero sensitivity", kCodePS, 0,
       [](CardConfig& c) { c.vib_input[0].sens_mantissa = 0; }},
      {"output of another quantity", kCodePS, 0,
       [](CardConfig& c) { c.vib_proc[0].out[0].unit = kMmPerS; }},
      {"input number out of range", kCodePS, 0, [](CardConfig& c) { c.vib_proc[0].input = 7; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CardConfig config = ProbeRecord(c.kind_code);
    c.change(config);
    EXPECT_FALSE(PositionRange(config, 0, c.output).has_value());
  }
  // A function index of 4 and an output index of 2 also give no range, with the record left
  // unchanged.
  EXPECT_FALSE(PositionRange(ProbeRecord(kCodePS), 4, 0).has_value());
  EXPECT_FALSE(PositionRange(ProbeRecord(kCodePS), 0, 2).has_value());
}

// Which outputs are bounded, and by which rule.
TEST(OutputRange, PositionRuleEstimateOrNone) {
  enum Rule { kPosition, kEstimate, kNone };
  struct Case {
    int kind_code;
    std::array<Rule, 2> outputs;
  };
  // Gives the rule for output 0 and output 1 of each kind code; the names in each trailing comment
  // belong to the two codes on that line, left then right.
  const Case cases[] = {
      {0, {kNone, kNone}},           {1, {kEstimate, kEstimate}},  // NONE, BABB
      {2, {kEstimate, kNone}},       {3, {kEstimate, kPosition}},  // NB, RS
      {4, {kPosition, kNone}},       {5, {kEstimate, kEstimate}},  // PS, EC
      {6, {kPosition, kNone}},       {7, {kPosition, kNone}},      // HE, SEP
      {8, {kEstimate, kEstimate}},   {9, {kPosition, kNone}},      // BBP, QSP
      {10, {kPosition, kNone}},      {11, {kEstimate, kNone}},     // QST, NBFS
  };
  for (const Case& c : cases) {
    for (int o = 0; o < 2; ++o) {
      SCOPED_TRACE("kind code " + std::to_string(c.kind_code) + " output " + std::to_string(o));
      const CardConfig config = ProbeRecord(c.kind_code);
      // The record is built fresh for every pair, so no case sees another case's settings.
      const auto range = OutputRange(config, 0, o);
      switch (c.outputs[o]) {
        case kNone:
          EXPECT_FALSE(range.has_value());
          break;
        case kPosition: {
          ASSERT_TRUE(range.has_value());
          // Position-rule outputs must give exactly the PositionRange values, compared without a
          // tolerance.
          const auto position = PositionRange(config, 0, o);
          ASSERT_TRUE(position.has_value());
          EXPECT_EQ(range->low, position->low);
          EXPECT_EQ(range->high, position->high);
          break;
        }
        case kEstimate: {
          // Same units, so the estimate is the signal dynamic (pk): 0..500.
          ASSERT_TRUE(range.has_value());
          EXPECT_EQ(range->low, 0);
          EXPECT_NEAR(range->high, 500, 1e-9);
          break;
        }
      }
    }
  }
}

// Levels in raw steps of a full scale of 16383, so raw and output unit agree.
ProcOutput AdaptiveOutput(int mode, std::vector<int> factors) {
  // The output is value-initialised, so alarms not set below stay disabled and factors past the
  // given list stay 0.
  ProcOutput out{};
  out.used = 1;
  out.fsd = 16383;
  out.adaptive_mode = mode;
  for (size_t i = 0; i < factors.size(); ++i) out.adaptive_factor[i] = factors[i];
  // Sets the alarm's level in raw steps and enables it; the four levels used are 500, 400, 200 and
  // -100.
  auto set = [&out](int which, int level) {
    out.alarm[which].level = level;
    out.alarm[which].enable = 1;
  };
  set(kDangerHigh, 500);
  set(kAlertHigh, 400);
  set(kAlertLow, 200);
  set(kDangerLow, -100);
  return out;
}

TEST(LimitAdaptiveFactors, KeepsEveryEnabledLevelWithinTheRange) {
  struct Case {
    const char* name;
    ProcOutput out;
    MeasurableRange range;
    std::array<int, 5> factors_after;
    // Holds the expected limit in tenths for each side, left empty where no enabled level on that
    // side binds.
    std::optional<int> high, low;
  };
  const auto with = [](ProcOutput out, void (*change)(ProcOutput&)) {
    change(out);
    return out;
  };
  const ProcOutput speed_bands = AdaptiveOutput(1, {20, 25, 1000, 15, 0});
  // A danger low of -200 against a low end of -300 allows 300/200 = 1.5, so factors above 15 drop
  // to 15. A range starting at 0 leaves the low side unchecked. A high end of 10 allows 10/500 =
  // 0.02, held at 1 tenth. Mode 7 limits only entry 0, taking it from 30 to 20. Mode 0 changes
  // nothing.
  const Case cases[] = {
      // Danger high x 2.5 = 1250 would lie beyond 1000; the alert levels
      // alone (400 x 2.5) would let the band stand.
      {"danger high binds", speed_bands, {-300, 1000}, {20, 20, 1000, 15, 0}, 20, {}},
      {"a disabled level does not bind",
       with(speed_bands, [](ProcOutput& o) { o.alarm[kDangerHigh].enable = 0; }),
       {-300, 1000}, {20, 25, 1000, 15, 0}, {}, {}},
      {"danger low binds the low side",
       with(speed_bands, [](ProcOutput& o) { o.alarm[kDangerLow].level = -200; }),
       {-300, 1000}, {15, 15, 1000, 15, 0}, 20, 15},
      {"no low side while the range starts at 0",
       with(speed_bands, [](ProcOutput& o) { o.alarm[kDangerLow].level = -200; }),
       {0, 1000}, {20, 20, 1000, 15, 0}, 20, {}},
      {"fixed factor: only entry 0 counts", AdaptiveOutput(7, {30, 50}), {-300, 1000},
       {20, 50, 0, 0, 0}, 20, {}},
      {"off: nothing", AdaptiveOutput(0, {30, 50}), {-300, 1000}, {30, 50, 0, 0, 0}, {}, {}},
      {"never below 0.1", speed_bands, {-300, 10}, {1, 1, 1000, 1, 0}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProcOutput out = c.out;
    // The factors are changed in place on out, and the limits applied come back in the result.
    const FactorLimit limit = LimitAdaptiveFactors(out, c.range);
    for (size_t i = 0; i < c.factors_after.size(); ++i)
      EXPECT_EQ(out.adaptive_factor[i], c.factors_after[i]) << "band " << i;
    EXPECT_EQ(limit.high_tenths, c.high);
    EXPECT_EQ(limit.low_tenths, c.low);
    // Lowered is true exactly when either side produced a limit.
    EXPECT_EQ(limit.Lowered(), c.high || c.low);
  }
}

class CheckAdaptiveFactorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Builds a 1000-entry table indexed by message number minus one that holds only 539 and 540,
    // each with a one-decimal format so the shown factor can be read back.
    MessageEntries entries(1000);
    entries[539 - 1] = {539, "M539 %.1lf"};
    entries[540 - 1] = {540, "M540 %.1lf"};
    // Clearing first drops any table left by another test; TearDown clears again so this one does
    // not leak.
    MessageTables::Instance().Clear();
    MessageTables::Instance().Open(kZducMessages, &entries);
  }
  void TearDown() override { MessageTables::Instance().Clear(); }
  test::RecordingUi ui_;
};

// The probe's range is 250..2000 um with the inverted sensor -2000..-250;
// a danger high of 800 um allows 2.5 and a danger low of -1000 um allows 2.0.
TEST_F(CheckAdaptiveFactorsTest, LowersTheRecordAndShowsTheFactor) {
  CardConfig config = ProbeRecord(kCodePS);
  ProcOutput& out = config.vib_proc[0].out[0];
  out.fsd = 16383;
  out.adaptive_mode = 1;
  out.adaptive_factor[0] = 30;
  out.alarm[kDangerHigh] = {800, 0, 0, 1, 0};
  // The call returns true when it lowers the factor: 2000 / 800 = 2.5 takes 30 tenths down to 25,
  // and M539 shows the new factor.
  EXPECT_TRUE(CheckAdaptiveFactors(config, 0, 0));
  EXPECT_EQ(out.adaptive_factor[0], 25);
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M539 2.5"});

  ui_.Clear();
  config.vib_proc[0].filter[2] = 1;  // inverted: -2000..-250
  out.alarm[kDangerHigh].enable = 0;
  out.alarm[kDangerLow] = {-1000, 0, 0, 1, 0};
  // On the inverted range -2000..-250, -2000 / -1000 = 2.0, so 25 drops to 20 and the low-side
  // message M540 is shown.
  EXPECT_TRUE(CheckAdaptiveFactors(config, 0, 0));
  EXPECT_EQ(out.adaptive_factor[0], 20);
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M540 2.0"});

  ui_.Clear();
  // A repeated call finds the factor already within the range, so it returns false and shows
  // nothing.
  EXPECT_FALSE(CheckAdaptiveFactors(config, 0, 0));
  EXPECT_FALSE(CheckAdaptiveFactors(config, 0, 1));  // PS has no second range
  EXPECT_TRUE(ui_.Errors().empty());
}

}  // namespace
}  // namespace rz
