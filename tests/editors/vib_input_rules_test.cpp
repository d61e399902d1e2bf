// The vibration input page's rules: unit conversion, sensitivity encoding,
// OK levels, the connected refusal, library defaults, labels and storing.
#include "editors/vib_input_rules.h"

#include "cardcfg/code_tables.h"
#include "input_fixture.h"

namespace rz {
namespace {

using test::Chosen;
using test::Field;
using test::Typed;
using namespace vib_ids;

// Connected fills input index 0 with OK levels of 18000 over 2000 and a sensitivity encoded for
// voltage mode.
class VibInputRulesTest : public test::InputFixture {
 protected:
  // Input 1 connected, in `unit`, voltage mode, with `sensitivity` mV/unit.
  void Connected(int unit, double sensitivity, int dynamic) {
    config.vib_input[0].connected = 1;
    config.vib_input[0].unit = unit;
    config.vib_input[0].signal_dynamic = dynamic;
    config.vib_input[0].upper_ok_level = 18000;
    config.vib_input[0].lower_ok_level = 2000;
    SetSensitivity(0, sensitivity, kVoltageTransmission);
  }
};

// A unit change divides the sensitivity and multiplies the dynamic by the same factor. For um to
// mm, 8 mV/um becomes 8000 mV/mm and 12005 um becomes 12.005 mm. A dynamic over 32767 is limited
// and gives the information M647.
TEST_F(VibInputRulesTest, UnitChangeConvertsSensitivityAndDynamic) {
  struct Case {
    int from, to;
    double sensitivity;
    int dynamic;
    std::string shown_sensitivity;
    int shown_dynamic;
    bool limited;  // message 647
  };
  const Case cases[] = {
      // The fraction rule: within 0.01 of an integer rounds, else rounds up.
      {4, 5, 8, 12005, "8000", 12, false},   // um -> mm: 12.005
      {4, 5, 8, 12300, "8000", 13, false},   // 12.3
      {4, 5, 8, 12500, "8000", 13, false},   // 12.5
      {4, 5, 8, 12995, "8000", 13, false},   // 12.995
      {0, 1, 100, 10, "10.197", 99, false},  // g -> m/s**2: 98.0665
      {5, 4, 8, 40, "0.008", 32767, true},   // mm -> um: 40000 is too large
      {2, 9, 4, 30, "4", 30, false},         // mm/s -> bar: nothing converts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << "->" << c.to << " " << c.dynamic);
    ui.Clear();
    Connected(c.from, c.sensitivity, c.dynamic);
    VibInputRules rules(config, 0, library);
    rules.Change(Chosen(kUnit, c.to));
    const FieldList fields = rules.Fields();
    EXPECT_EQ(Field(fields, kSensitivity).text, c.shown_sensitivity);
    EXPECT_EQ(Field(fields, kDynamic).text, std::to_string(c.shown_dynamic));
    // The limit is reported as an information, not an error, so the page still stores.
    EXPECT_EQ(ui.Informations(), c.limited ? std::vector<std::string>{"M647"}
                                           : std::vector<std::string>{});
    ASSERT_TRUE(rules.Store());
    EXPECT_EQ(config.vib_input[0].unit, c.to);
    EXPECT_EQ(config.vib_input[0].signal_dynamic, c.shown_dynamic);
    // The stored mantissa and exponent must decode to exactly the sensitivity that was shown.
    EXPECT_DOUBLE_EQ(DecodeSensitivity(config.vib_input[0].sens_mantissa,
                                       config.vib_input[0].sens_exponent, kVoltageTransmission),
                     std::stod(c.shown_sensitivity));
  }
}

// The working copy keeps 12.005, not the shown 12, so going back to um gives 12005 rather than
// 12000.
TEST_F(VibInputRulesTest, DynamicStaysUnroundedBetweenUnitChanges) {
  Connected(4, 8, 12005);  // um
  VibInputRules rules(config, 0, library);
  rules.Change(Chosen(kUnit, 5));  // mm: 12.005 shows 12
  rules.Change(Chosen(kUnit, 4));  // back to um from the unrounded value
  EXPECT_EQ(Field(rules.Fields(), kDynamic).text, "12005");
}

// The shown text is the encoded value, so the encoding's 5 digits turn 100.00004 into "100". A
// value that cannot be encoded stays as typed, and the whole store is refused.
TEST_F(VibInputRulesTest, SensitivityIsShownAsItsEncodingOrRefusedWhole) {
  Connected(0, 100, 50);
  VibInputRules rules(config, 0, library);
  rules.Change(Typed(kSensitivity, "100.00004"));
  EXPECT_EQ(Field(rules.Fields(), kSensitivity).text, "100") << "the encoding keeps 5 digits";

  const CardConfig before = config;
  rules.Change(Typed(kTag, "FAN"));
  rules.Change(Typed(kSensitivity, "1e9"));
  EXPECT_EQ(Field(rules.Fields(), kSensitivity).text, "1e9") << "kept as typed";
  EXPECT_FALSE(rules.Store());
  EXPECT_EQ(ui.Errors(), std::vector<std::string>{"Signal Sensitivity over/underflow"});
  EXPECT_TRUE(SameRecord(before)) << "nothing of the refused page is stored";

  // In current mode, 8 is read as uA per unit. Mantissa 8000 with exponent -9 is 8000e-9 A, which
  // is 8 uA.
  rules.Change(Typed(kSensitivity, "8"));
  rules.Change(Chosen(kTransmission, kCurrentTransmission));
  ASSERT_TRUE(rules.Store());
  EXPECT_EQ(config.vib_input[0].sens_mantissa, 8000);  // 8 uA/unit
  EXPECT_EQ(config.vib_input[0].sens_exponent, -9);
  EXPECT_STREQ(config.vib_text[0].tag, "FAN");
}

// 100 × 10^-3 V is 100 mV. An unedited page must keep that encoding and the names the library
// lacks, and must not re-encode anything.
TEST_F(VibInputRulesTest, UntouchedPageStoresTheSameBytes) {
  Connected(0, 100, 50);
  // 100 mV/g written in a form the encoder would not choose itself.
  config.vib_input[0].sens_mantissa = 100;
  config.vib_input[0].sens_exponent = -3;
  std::strcpy(config.vib_text[0].sensor_type, "Retired sensor");
  std::strcpy(config.vib_text[0].conditioner, "Old driver");
  config.vib_text[0].family = 1;
  const CardConfig before = config;
  VibInputRules rules(config, 0, library);
  const FieldList fields = rules.Fields();
  // Names the library lacks are offered after its own and chosen.
  EXPECT_EQ(Field(fields, kType).items,
            (std::vector<std::string>{"Accel 100", "Retired sensor"}));
  // Index 1 selects the appended name, so the stored type stays "Retired sensor".
  EXPECT_EQ(Field(fields, kType).index, 1);
  EXPECT_EQ(Field(fields, kConditioner).items, std::vector<std::string>{"Old driver"});
  ASSERT_TRUE(rules.Store());
  EXPECT_TRUE(SameRecord(before));
  EXPECT_FALSE(rules.Edited());
}

// An upper level typed below the lower one is raised to the lower, and a lower level typed above
// the upper is lowered to it, each with message M201. Equal levels pass silently.
TEST_F(VibInputRulesTest, OkLevelEditThatCrossesTheOtherIsCorrected) {
  struct Case {
    const char* id;
    const char* typed;
    int upper, lower;
  };
  const Case cases[] = {
      {kUpperOk, "1000", 2000, 2000},    // upper below lower: upper := lower
      {kLowerOk, "19000", 18000, 18000}, // lower above upper: lower := upper
      {kUpperOk, "2000", 2000, 2000},    // equal levels are in order
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ui.Clear();
    Connected(0, 100, 50);
    VibInputRules rules(config, 0, library);
    rules.Change(Typed(c.id, c.typed));
    // Only the row that types "2000" gives equal levels, so it is the only one expected without a
    // message.
    const bool corrected = std::string(c.typed) != "2000";
    EXPECT_EQ(ui.Errors(), corrected ? std::vector<std::string>{"M201"}
                                     : std::vector<std::string>{});
    ASSERT_TRUE(rules.Store());
    EXPECT_EQ(config.vib_input[0].upper_ok_level, c.upper);
    EXPECT_EQ(config.vib_input[0].lower_ok_level, c.lower);
  }
}

// Function 3 (vib_proc index 2) uses input index 1, so disconnecting that input gives "M208 2 3"
// (input, then function, both counted from 1). Connected goes back to index 1.
TEST_F(VibInputRulesTest, DisconnectingAnInputInUseIsRefused) {
  Connected(0, 100, 50);
  config.vib_input[1] = config.vib_input[0];
  config.vib_proc[2].kind = 1;  // function 3 works on input 2
  config.vib_proc[2].input = 1;
  config.vib_proc[0].kind = 0;  // function 1 of kind none on input 2 does not count
  config.vib_proc[0].input = 1;
  VibInputRules used(config, 1, library);
  used.Change(Chosen(kConnected, 0));
  EXPECT_EQ(ui.Errors(), std::vector<std::string>{"M208 2 3"});
  EXPECT_EQ(Field(used.Fields(), kConnected).index, 1);

  ui.Clear();
  // No function of any kind refers to input index 0, so it may be disconnected.
  config.vib_text[0].family = 1;  // AC: its type and conditioner lists are offered
  VibInputRules free(config, 0, library);
  free.Change(Chosen(kConnected, 0));
  EXPECT_TRUE(ui.Errors().empty());
  const FieldList fields = free.Fields();
  // A disconnected input keeps its library, tag and connected fields editable. Its electrical and
  // level fields are disabled.
  for (const char* id : {kUnit, kPowerSupply, kTransmission, kSensitivity, kDynamic, kUpperOk})
    EXPECT_FALSE(Field(fields, id).enabled) << id;
  for (const char* id : {kFamily, kType, kConditioner, kTag, kConnected})
    EXPECT_TRUE(Field(fields, id).enabled) << id;
  ASSERT_TRUE(free.Store());
  EXPECT_EQ(config.vib_input[0].connected, 0);
}

// Choosing family 1 copies the first type, Accel 100, with its first conditioner, Direct:
// connected, 100 mV, supply 1 and voltage mode.
TEST_F(VibInputRulesTest, LibraryChoicesCopyTheDefaults) {
  VibInputRules rules(config, 0, library);
  rules.Change(Typed(kTag, "BRG1"));
  rules.Change(Chosen(kFamily, 1));  // AC: the first type with its first conditioner
  FieldList fields = rules.Fields();
  EXPECT_EQ(Field(fields, kType).items, std::vector<std::string>{"Accel 100"});
  EXPECT_EQ(Field(fields, kConditioner).items,
            (std::vector<std::string>{"Direct", "Line 4-20"}));
  EXPECT_EQ(Field(fields, kConnected).index, 1);
  EXPECT_EQ(Field(fields, kSensitivity).text, "100");
  EXPECT_EQ(Field(fields, kPowerSupply).index, 1);
  EXPECT_EQ(Field(fields, kTransmission).index, kVoltageTransmission);

  // A conditioner brings its own entry's defaults and keeps "connected".
  rules.Change(Chosen(kConnected, 0));
  rules.Change(Chosen(kConditioner, 1));
  ASSERT_TRUE(rules.Store());
  const VibInput& in = config.vib_input[0];
  EXPECT_EQ(in.connected, 0);
  EXPECT_EQ(in.transmission, kCurrentTransmission);
  EXPECT_EQ(in.power_supply, 3);
  EXPECT_EQ(in.signal_dynamic, 40);
  EXPECT_EQ(in.upper_ok_level, 20500);
  EXPECT_EQ(in.lower_ok_level, 3500);
  EXPECT_DOUBLE_EQ(DecodeSensitivity(in.sens_mantissa, in.sens_exponent, in.transmission), 320);
  EXPECT_EQ(config.vib_text[0].family, 1);
  EXPECT_STREQ(config.vib_text[0].sensor_type, "Accel 100");
  EXPECT_STREQ(config.vib_text[0].conditioner, "Line 4-20");
  EXPECT_STREQ(config.vib_text[0].tag, "BRG1") << "the tag is the user's";

  // A family without types empties and disables the lists.
  rules.Change(Chosen(kFamily, 3));
  fields = rules.Fields();
  EXPECT_TRUE(Field(fields, kType).items.empty());
  EXPECT_FALSE(Field(fields, kType).enabled);
  EXPECT_FALSE(Field(fields, kConditioner).enabled);
}

// Labels join a message number with the unit built from mode and unit, such as mV/g in voltage
// mode. The passive label follows the supply choice, and the transmission hint appears only in
// current mode.
TEST_F(VibInputRulesTest, LabelsAndHintsFollowUnitModeAndSupply) {
  Connected(0, 100, 50);
  VibInputRules rules(config, 0, library);
  FieldList fields = rules.Fields();
  EXPECT_EQ(Field(fields, kSensitivityLabel).text, "M174 (mV/g)");
  EXPECT_EQ(Field(fields, kDynamicLabel).text, "M173 (g)");
  EXPECT_EQ(Field(fields, kUpperOkLabel).text, "M202 (mV)");
  EXPECT_EQ(Field(fields, kLowerOkLabel).text, "M92 (mV)");
  EXPECT_EQ(Field(fields, kPassiveLabel).text, "M455");
  EXPECT_EQ(Field(fields, kDynamic).hint, "M428 50 g");
  EXPECT_EQ(Field(fields, kTransmission).hint, "") << "no hint in voltage mode";
  EXPECT_FALSE(Field(fields, kUserUnit).enabled);

  rules.Change(Chosen(kTransmission, kCurrentTransmission));
  rules.Change(Chosen(kPowerSupply, 2));
  // The user unit field is enabled only when the user-defined unit is chosen, and its text "kN" is
  // what the labels and hints then use.
  rules.Change(Chosen(kUnit, kUserDefinedUnit));
  rules.Change(Typed(kUserUnit, "kN"));
  fields = rules.Fields();
  EXPECT_EQ(Field(fields, kSensitivityLabel).text, "M174 (uA/kN)");
  EXPECT_EQ(Field(fields, kLowerOkLabel).text, "M92 (uA)");
  EXPECT_EQ(Field(fields, kPassiveLabel).text, "M456");
  EXPECT_EQ(Field(fields, kTransmission).hint, "M645 32.450 kN");
  EXPECT_TRUE(Field(fields, kUserUnit).enabled);
  EXPECT_TRUE(Field(fields, kUserUnitLabel).enabled);
  ASSERT_TRUE(rules.Store());
  EXPECT_STREQ(config.vib_user_unit[0], "kN");
}

// A dynamic of 40000 is outside 0..32767. It is kept as typed, and the store is refused without
// writing anything. Spaces around " 120 " are accepted and ignored.
TEST_F(VibInputRulesTest, TypedNumbersOutOfRangeKeepThePage) {
  Connected(0, 100, 50);
  const CardConfig before = config;
  VibInputRules rules(config, 0, library);
  rules.Change(Typed(kDynamic, "40000"));
  EXPECT_EQ(Field(rules.Fields(), kDynamic).text, "40000");
  EXPECT_FALSE(rules.Store());
  EXPECT_EQ(ui.Errors(), std::vector<std::string>{"M1120 40000 0..32767"});
  EXPECT_TRUE(SameRecord(before));
  rules.Change(Typed(kDynamic, " 120 "));
  ASSERT_TRUE(rules.Store());
  EXPECT_EQ(config.vib_input[0].signal_dynamic, 120);
}

// The caption numbers the input from 1, with & marking it. The tag is cut to 16 characters ("A&B
// pump 2 12345"), and its & is doubled so that it shows as itself.
TEST_F(VibInputRulesTest, TabCaptionMarksTheInputNumber) {
  VibInputRules rules(config, 2, library);
  EXPECT_EQ(rules.TabCaption(), "Input &3");
  rules.Change(Typed(kTag, "A&B pump 2 12345678"));  // cut to 16 characters
  EXPECT_EQ(rules.TabCaption(), "Input &3 (A&&B pump 2 12345)");
}

}  // namespace
}  // namespace rz
