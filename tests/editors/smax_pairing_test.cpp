// The SMAX pairing check of a dual function's two inputs, when the input
// editor closes and when the kind is chosen.
#include "editors/smax_pairing.h"

#include "cardcfg/code_tables.h"
#include "input_fixture.h"

namespace rz {
namespace {

class SmaxPairingTest : public test::InputFixture {
 protected:
  // Dual function 1-2 of kind SMAX over inputs 1 and 2, both in mm/s,
  // voltage mode, with the given sensitivities (mV per unit) and dynamics.
  void Pair(double sens_a, double sens_b, int dyn_a, int dyn_b) {
    config.dual_proc[0].kind = 1;  // SMAX
    config.dual_proc[0].out[0].unit = 0;
    config.vib_proc[0].input = 0;
    config.vib_proc[1].input = 1;
    for (int v : {0, 1}) config.vib_input[v].unit = 2;
    SetSensitivity(0, sens_a, kVoltageTransmission);
    SetSensitivity(1, sens_b, kVoltageTransmission);
    config.vib_input[0].signal_dynamic = dyn_a;
    config.vib_input[1].signal_dynamic = dyn_b;
  }
};

TEST_F(SmaxPairingTest, InputEditorCloseKeepsMatchingPairsAndResetsOthers) {
  struct Case {
    const char* what;
    double sens_a, sens_b;
    int dyn_a, dyn_b;
    std::string error;  // empty: the pair passes
  };
  const Case cases[] = {
      {"sensitivity ratio 0.909", 100, 110, 1100, 1000, ""},
      {"sensitivity ratio 0.885", 100, 113, 1000, 1000, "M387 M174 1 2 SMAX"},
      {"dynamics 1000/1011: the product ratio 0.98912", 100, 100, 1000, 1011,
       "M386 M173 X M174 1 2 1 2 SMAX"},
      {"dynamic ratio 1.105 balanced by the sensitivities", 90.5, 100, 1105, 1000, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.Clear();
    Pair(c.sens_a, c.sens_b, c.dyn_a, c.dyn_b);
    CheckSmaxPairsOnClose(config);
    if (c.error.empty()) {
      EXPECT_TRUE(ui.Errors().empty());
      EXPECT_EQ(config.dual_proc[0].kind, 1);
      EXPECT_EQ(config.dual_proc[0].out[0].unit, 2) << "the output takes input 1's unit";
    } else {
      EXPECT_EQ(ui.Errors(), std::vector<std::string>{c.error});
      EXPECT_EQ(config.dual_proc[0].kind, 0) << "the dual function becomes none";
    }
  }
}

TEST_F(SmaxPairingTest, UnitMismatchIsNamedFirstOnClose) {
  Pair(100, 100, 1000, 1000);
  config.vib_input[1].unit = 3;
  config.vib_input[1].transmission = kCurrentTransmission;
  CheckSmaxPairsOnClose(config);
  EXPECT_EQ(ui.Errors(), std::vector<std::string>{"M386 M167 1 2 1 2 SMAX"});
  EXPECT_EQ(config.dual_proc[0].kind, 0);
}

TEST_F(SmaxPairingTest, DynamicRatioAboveOnePointOneIsRefusedAtTheKindChoice) {
  Pair(90.5, 100, 1105, 1000);
  EXPECT_FALSE(CheckSmaxPair(config, 0, SmaxMoment::kKindChosen));
  EXPECT_EQ(ui.Errors(), std::vector<std::string>{"M387 M173 1 2 SMAX"});
  ui.Clear();
  EXPECT_TRUE(CheckSmaxPair(config, 0, SmaxMoment::kInputEditorClosing));
  EXPECT_TRUE(ui.Errors().empty());
}

}  // namespace
}  // namespace rz
