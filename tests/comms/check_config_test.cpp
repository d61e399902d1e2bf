// The consistency check before a download: units of single and dual outputs,
// the DMF pairing, and the adaptive factors brought back into range.
#include "comms/check_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/message_table.h"
#include "cardcfg/code_tables.h"
#include "cardcfg/sensitivity.h"
#include "support/recording_ui.h"

namespace rz {
namespace {

// Unit indexes and function codes used below.
constexpr int kG = 0, kMmPerS = 2, kInchPerS = 3, kUm = 4, kMm = 5, kBar = 9, kUserUnit = 13;
// Kinds of single functions as stored in vib_proc[].kind; kNone is 0, which is what a
// zero-initialised record holds, so a function left untouched by Record is never checked.
constexpr int kNone = 0, kBABB = 1, kNB = 2, kRS = 3, kPS = 4, kEC = 5, kBBP = 8, kNBFS = 11;
// Kinds of dual functions in dual_proc[].kind; the cases below expect DHE and DMF to be checked
// and SMAX and AS to pass whatever their units.
constexpr int kDualDHE = 2, kDualSMAX = 1, kDualAS = 7, kDualDMF = 8;

// Message texts that name their number and values.
class CheckConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Entries are indexed by message number minus one, so M528 sits at index 527; each text echoes
    // its arguments, so an expected string pins down every value the check hands to the message.
    MessageEntries entries(1000);
    entries[528 - 1] = {528, "M528 %d %d %s %s"};
    entries[533 - 1] = {533, "M533 %d %d %s %s %s"};
    entries[539 - 1] = {539, "M539 %.1lf"};
    for (int n : {662, 663, 664}) entries[n - 1] = {n, "M" + std::to_string(n)};
    // Clearing before Open means no table left by an earlier test is still loaded, and TearDown
    // clears again after each test.
    MessageTables::Instance().Clear();
    MessageTables::Instance().Open(kZducMessages, &entries);
  }
  void TearDown() override { MessageTables::Instance().Clear(); }
  // Collects the messages the check shows, in the order shown; each case calls Clear() so one
  // case's messages do not carry into the next.
  test::RecordingUi ui_;
};

// Every function of kind none, every input connected in `input_unit`, each
// single function on its own input, every output unused.
CardConfig Record(int input_unit) {
  // Zero-initialised, so every kind is none and every single and dual output starts unused.
  CardConfig config{};
  for (int v = 0; v < kVibChannels; ++v) {
    config.vib_input[v].connected = 1;
    config.vib_input[v].unit = input_unit;
    config.vib_proc[v].input = v;
    // Every output gets a nonzero full scale, including outputs that stay unused.
    for (ProcOutput& out : config.vib_proc[v].out) out.fsd = 1000;
  }
  return config;
}

// A used output in `unit`.
ProcOutput UsedOutput(int unit, int detection = 0) {
  ProcOutput out{};
  out.used = 1;
  out.unit = unit;
  out.detection = detection;
  out.fsd = 100;
  return out;
}

// Single function 1 of `kind` whose output `o` (0-based) is used in `unit`.
CardConfig SingleOutput(int kind, int input_unit, int o, int unit) {
  CardConfig config = Record(input_unit);
  config.vib_proc[0].kind = kind;
  config.vib_proc[0].out[o].used = 1;
  config.vib_proc[0].out[o].unit = unit;
  return config;
}

// M528 reads as function number, output number (both 1-based), input unit, output unit; for
// example, BABB on g with output 2 in bar gives "M528 1 2 g bar".
TEST_F(CheckConfigTest, SingleOutputsMeasureWhatTheirInputAllows) {
  struct Case {
    const char* name;
    int kind, input_unit, output, output_unit;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"same quantity, other unit", kPS, kUm, 0, kMm, {}},
      {"BABB acceleration to velocity", kBABB, kG, 0, kMmPerS, {}},
      {"BABB acceleration to displacement", kBABB, kG, 1, kUm, {}},
      {"BBP velocity to displacement", kBBP, kMmPerS, 0, kUm, {}},
      {"BABB velocity to acceleration", kBABB, kMmPerS, 0, kG, {"M528 1 1 mm/s g"}},
      {"BABB into pressure", kBABB, kG, 1, kBar, {"M528 1 2 g bar"}},
      {"NB second output: anything", kNB, kG, 1, kBar, {}},
      {"NBFS second output: anything", kNBFS, kUm, 1, kG, {}},
      {"NB first output as BABB", kNB, kG, 0, kMmPerS, {}},
      {"NB first output into pressure", kNB, kG, 0, kBar, {"M528 1 1 g bar"}},
      {"RS first output displacement to velocity", kRS, kUm, 0, kMmPerS, {}},
      {"RS second output displacement to velocity", kRS, kUm, 1, kMmPerS, {"M528 1 2 um mm/s"}},
      {"RS first output acceleration to velocity", kRS, kG, 0, kMmPerS, {"M528 1 1 g mm/s"}},
      {"EC never changes quantity", kEC, kG, 0, kMmPerS, {"M528 1 1 g mm/s"}},
      {"PS never changes quantity", kPS, kUm, 0, kMmPerS, {"M528 1 1 um mm/s"}},
      {"kind none is not checked", kNone, kUm, 0, kMmPerS, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.Clear();
    CardConfig config = SingleOutput(c.kind, c.input_unit, c.output, c.output_unit);
    // CheckConfig returns 1 when it shows at least one message and 0 when it shows none.
    EXPECT_EQ(CheckConfig(config), c.errors.empty() ? 0 : 1);
    EXPECT_EQ(ui_.Errors(), c.errors);
  }
}

TEST_F(CheckConfigTest, UnusedOutputsAreNotChecked) {
  CardConfig config = SingleOutput(kPS, kUm, 0, kMmPerS);
  config.vib_proc[0].out[0].used = 0;
  EXPECT_EQ(CheckConfig(config), 0);
  EXPECT_TRUE(ui_.Errors().empty());
}

// Each failure is shown, and the check goes on after the first.
TEST_F(CheckConfigTest, EveryFailureIsShown) {
  // Three faults: function 1 output 1 (um to mm/s), function 4 output 2 (EC from um into bar), and
  // dual function 2 in g over inputs 3 and 4, both in um.
  CardConfig config = SingleOutput(kPS, kUm, 0, kMmPerS);
  config.vib_proc[3].kind = kEC;
  config.vib_proc[3].out[1].used = 1;
  config.vib_proc[3].out[1].unit = kBar;
  config.dual_proc[1].kind = kDualDHE;
  config.dual_proc[1].out[0] = UsedOutput(kG);
  EXPECT_EQ(CheckConfig(config), 1);
  // All three messages appear, single functions before the dual one, so the check does not stop at
  // its first failure.
  EXPECT_EQ(ui_.Errors(), (std::vector<std::string>{"M528 1 1 um mm/s", "M528 4 2 um bar",
                                                     "M533 3 4 um um g"}));
}

TEST_F(CheckConfigTest, DualOutputsMeasureWhatBothInputsMeasure) {
  struct Case {
    const char* name;
    int kind;
    int used;
    int unit_of_input_4;
    int output_unit;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"same quantity", kDualDHE, 1, kUm, kMm, {}},
      {"other quantity than both", kDualDHE, 1, kUm, kMmPerS, {"M533 3 4 um um mm/s"}},
      {"other quantity than one", kDualDHE, 1, kG, kUm, {"M533 3 4 um g um"}},
      {"user-defined units on all three", kDualDHE, 1, kUserUnit, kUserUnit, {}},
      {"unused output", kDualDHE, 0, kUm, kMmPerS, {}},
      {"SMAX is exempt", kDualSMAX, 1, kUm, kMmPerS, {}},
      {"AS is exempt", kDualAS, 1, kUm, kMmPerS, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.Clear();
    CardConfig config = Record(kUm);
    // Dual function 2 works on inputs 3 and 4 (indexes 2 and 3); M533 names those input numbers,
    // both input units and the output unit.
    config.vib_input[3].unit = c.unit_of_input_4;
    // Input 3 is switched too, so that all three units are user-defined rather than a mix of um
    // and user units.
    if (c.unit_of_input_4 == kUserUnit) config.vib_input[2].unit = kUserUnit;
    config.dual_proc[1].kind = c.kind;
    config.dual_proc[1].out[0].used = c.used;
    config.dual_proc[1].out[0].unit = c.output_unit;
    EXPECT_EQ(CheckConfig(config), c.errors.empty() ? 0 : 1);
    EXPECT_EQ(ui_.Errors(), c.errors);
  }
}

// DMF on the pair 1 and 2: RMS velocity on both first outputs and on its own.
CardConfig DmfRecord() {
  // DMF in dual_proc[0] pairs inputs 1 and 2; detections 7 on the single outputs and 3 on the dual
  // output are accepted, while the cases below show 1, 5 and 8 refused with M664.
  CardConfig config = Record(kG);
  for (int v : {0, 1}) {
    config.vib_proc[v].kind = kBABB;
    config.vib_proc[v].out[0] = UsedOutput(kMmPerS, 7);
  }
  config.dual_proc[0].kind = kDualDMF;
  config.dual_proc[0].out[0] = UsedOutput(kMmPerS, 3);
  return config;
}

TEST_F(CheckConfigTest, DmfNeedsBothFirstOutputsOfOneQuantityAndRmsDetections) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because none of the lambdas captures anything.
    void (*change)(CardConfig&);
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"consistent", [](CardConfig&) {}, {}},
      {"inputs of another quantity are fine",
       [](CardConfig& c) {
         // Input 2 is now velocity and its output is inch/s, so both first outputs are still
         // velocity and the pair stays valid.
         c.vib_input[1].unit = kMmPerS;
         c.vib_proc[1].out[0].unit = kInchPerS;
       },
       {}},
      {"second first output unused",
       [](CardConfig& c) { c.vib_proc[1].out[0].used = 0; }, {"M662"}},
      {"dual output of another quantity",
       [](CardConfig& c) { c.dual_proc[0].out[0].unit = kUm; }, {"M663"}},
      {"single output of another quantity",
       [](CardConfig& c) { c.vib_proc[0].out[0].unit = kUm; }, {"M663"}},
      {"peak detection", [](CardConfig& c) { c.vib_proc[0].out[0].detection = 1; }, {"M664"}},
      {"average detection on the dual output",
       [](CardConfig& c) { c.dual_proc[0].out[0].detection = 5; }, {"M664"}},
      {"both faults",
       [](CardConfig& c) {
         // Both faults are reported, with the unit message M663 ahead of the detection message
         // M664.
         c.dual_proc[0].out[0].unit = kG;
         c.vib_proc[1].out[0].detection = 8;
       },
       {"M663", "M664"}},
      {"unused dual output is not checked",
       [](CardConfig& c) {
         // With the dual output unused, the unused single output no longer raises M662.
         c.dual_proc[0].out[0].used = 0;
         c.vib_proc[1].out[0].used = 0;
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.Clear();
    CardConfig config = DmfRecord();
    c.change(config);
    EXPECT_EQ(CheckConfig(config), c.errors.empty() ? 0 : 1);
    EXPECT_EQ(ui_.Errors(), c.errors);
  }
}

// A proximity probe (8 mV/um, OK levels 2 V and 16 V) behind a PS function:
// the first output can measure 250..2000 um, so a danger high of 800 um
// allows a factor of 2.5 at most.
CardConfig AdaptiveRecord() {
  CardConfig config = Record(kUm);
  VibInput& input = config.vib_input[0];
  input.transmission = kVoltageTransmission;
  const EncodedSensitivity sens = EncodeSensitivity(8.0, kVoltageTransmission);
  input.sens_mantissa = sens.mantissa;
  input.sens_exponent = sens.exponent;
  // OK levels are in mV: 2000 / 8 = 250 um and 16000 / 8 = 2000 um bound what the first output can
  // measure.
  input.upper_ok_level = 16000;
  input.lower_ok_level = 2000;
  config.vib_proc[0].kind = kPS;
  ProcOutput& out = config.vib_proc[0].out[0];
  out.used = 1;
  out.unit = kUm;
  out.fsd = 16383;
  // A danger-high level of 800 um limits the factor to 2000 / 800 = 2.5.
  out.alarm[kDangerHigh] = {800, 0, 0, 1, 0};
  out.adaptive_mode = 1;
  // Factors are held in tenths: 30 (3.0) exceeds 2.5 and is lowered to 25, while 20 (2.0) is
  // within range and stays.
  out.adaptive_factor[0] = 30;
  out.adaptive_factor[1] = 20;
  return config;
}

TEST_F(CheckConfigTest, AdaptiveFactorsBeyondTheRangeAreLoweredInTheRecord) {
  CardConfig config = AdaptiveRecord();
  bool modified = false;
  // Lowering a factor is reported through M539 and sets modified, yet the return value stays 0.
  EXPECT_EQ(CheckConfig(config, &modified), 0);
  EXPECT_TRUE(modified);
  EXPECT_EQ(config.vib_proc[0].out[0].adaptive_factor[0], 25);
  EXPECT_EQ(config.vib_proc[0].out[0].adaptive_factor[1], 20);
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M539 2.5"});

  // A second pass over the corrected record finds nothing left to lower, so modified stays false
  // and no message is shown.
  ui_.Clear();
  modified = false;
  EXPECT_EQ(CheckConfig(config, &modified), 0);
  EXPECT_FALSE(modified);
  EXPECT_TRUE(ui_.Errors().empty());
}

TEST_F(CheckConfigTest, AdaptiveFactorsOfUnusedOutputsStay) {
  CardConfig config = AdaptiveRecord();
  // With the output unused its factor is not checked, so 30 remains and the record is not marked
  // modified.
  config.vib_proc[0].out[0].used = 0;
  bool modified = false;
  EXPECT_EQ(CheckConfig(config, &modified), 0);
  EXPECT_FALSE(modified);
  EXPECT_EQ(config.vib_proc[0].out[0].adaptive_factor[0], 30);
}

}  // namespace
}  // namespace rz
