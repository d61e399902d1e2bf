// The analog output editor: scaling of the signals, routing one signal per
// output, the stored words and the refused entries.
#include "editors/analog_output_rules.h"

#include <gtest/gtest.h>

#include <cstring>

#include <fmt/format.h>

#include "base/message_table.h"
#include "cardcfg/code_tables.h"
#include "support/message_fixture.h"
#include "support/recording_ui.h"

namespace rz {
namespace {

// The index of a unit by its name.
int UnitIndex(const std::string& name) {
  // Linear search over the unit names. It returns -1 when no unit has the name.
  for (int unit = 0; unit < kUnitCount; ++unit) {
    if (UnitName(unit) == name) return unit;
  }
  return -1;
}

class AnalogOutputRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageTables::Instance().Clear();
    const MessageEntries entries = test::NumberedMessages(
        {468, 1230}, {{1161, "M1161 %s %s"}, {270, "Out"}, {250, "Sig0"}});
    table_ = MessageTables::Instance().Open(kZducMessages, &entries);
    std::memset(&config_, 0, sizeof(config_));
    // Output -1 means that no analog output carries the signal.
    for (SignalRange& row : config_.signal_range) row = {-1, 0, 0};
    // The cases below show signal 0 in mm/s with full scale 20, signal 10 in Hz, and signal 14 in
    // mA.
    ProcOutput& out = config_.vib_proc[0].out[0];
    out.used = 1;
    out.unit = UnitIndex("mm/s");
    out.fsd = 20;
    config_.speed_text[0].speed_unit = kSpeedUnitHz;
    config_.vib_input[2].transmission = kCurrentTransmission;
  }
  void TearDown() override {
    table_.reset();
    MessageTables::Instance().Clear();
  }
  // Routes `signal` through the dialog as a user would.
  bool Route(AnalogOutputRules& rules, int signal, int entry, const char* min, const char* max) {
    // Picks the output entry, types the minimum and maximum, and confirms. Confirm returns whether
    // the dialog accepted. An accepted dialog updates only rules' table, and config_ changes only
    // on Store.
    AnalogSignalRules dialog(rules, signal);
    dialog.Change({"E_JUC_CHANNELS", "", entry});
    dialog.Change({"E_MIN", min, -1});
    dialog.Change({"E_MAX", max, -1});
    return dialog.Confirm();
  }
  std::string Shown(const FieldList& fields, const std::string& id) {
    const EditorField* field = FindField(fields, id);
    return field ? field->text : "<missing " + id + ">";
  }

  std::shared_ptr<const MessageTable> table_;
  test::RecordingUi ui_;
  CardConfig config_;
};

TEST_F(AnalogOutputRulesTest, StoresShownValuesTruncatedTowardZero) {
  struct Case {
    int signal;
    int entry;
    const char* min;
    const char* max;
    int low, high;
    const char* unit;
  } cases[] = {
      {0, 3, "4.0", "20.00", 3276, 16383, "mm/s"},   // 4 x 16383 / 20 = 3276.6
      {10, 4, "0.00", "100.00", 0, 6000, "Hz"},      // Hz are stored as RPM
      {14, 5, "-20.00", "0.29", -2000, 29, "mA"},    // raw signal in hundredths
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signal);
    AnalogOutputRules rules(config_);
    ASSERT_TRUE(Route(rules, c.signal, c.entry, c.min, c.max));
    EXPECT_EQ(rules.Table()[c.signal].output, c.entry);
    EXPECT_EQ(rules.Table()[c.signal].low, c.low);
    EXPECT_EQ(rules.Table()[c.signal].high, c.high);
    EXPECT_EQ(Shown(rules.Fields(), fmt::format("E_GROUP{}_P_MIN_UNIT", c.entry + 1)), c.unit);
    // Only the window's OK reaches the record.
    EXPECT_EQ(config_.signal_range[c.signal].output, -1);
    // Store copies the table into config_.
    rules.Store();
    EXPECT_EQ(config_.signal_range[c.signal].low, c.low);
  }
  EXPECT_TRUE(ui_.Errors().empty());
}

TEST_F(AnalogOutputRulesTest, SpeedInHzIsShownAgainAsStored) {
  AnalogOutputRules rules(config_);
  ASSERT_TRUE(Route(rules, 10, 0, "0", "100.00"));
  // 100 Hz was stored as 6000 RPM. The page and a reopened dialog both convert it back to 100.00.
  EXPECT_EQ(Shown(rules.Fields(), "E_GROUP1_P_MAX_VAL"), "100.00");
  AnalogSignalRules again(rules, 10);
  EXPECT_EQ(Shown(again.Fields(), "E_MAX"), "100.00");
}

TEST_F(AnalogOutputRulesTest, MaximumBelowMinimumIsRefusedAndEqualAccepted) {
  AnalogOutputRules rules(config_);
  // A maximum below the minimum is refused with M468, and the table keeps output -1. An equal
  // maximum passes and stores the same word twice.
  EXPECT_FALSE(Route(rules, 0, 1, "5.00", "4.99"));
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M468"});
  EXPECT_EQ(rules.Table()[0].output, -1);  // nothing written
  EXPECT_TRUE(Route(rules, 0, 1, "5.00", "5.00"));
  EXPECT_EQ(rules.Table()[0].low, rules.Table()[0].high);
}

TEST_F(AnalogOutputRulesTest, ValueOutsideTheSignalRangeIsRefused) {
  AnalogOutputRules rules(config_);
  EXPECT_FALSE(Route(rules, 12, 0, "-400", "1"));
  // -327.68..327.67 is the signed 16-bit word range in hundredths, -32768..32767 / 100.
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M1161 -400 -327.68..327.67"});
  EXPECT_EQ(rules.Table()[12].output, -1);
}

TEST_F(AnalogOutputRulesTest, EntryEightFreesTheOutputForOthers) {
  AnalogOutputRules rules(config_);
  ASSERT_TRUE(Route(rules, 0, 2, "0", "10"));
  // Entry index 2 is the third output, shown as E_GROUP3, and it now names signal 0 by message
  // 250.
  EXPECT_EQ(Shown(rules.Fields(), "E_GROUP3_P_OUTPUT"), "Sig0");

  // A second signal may not take output 3 while signal 0 holds it.
  AnalogSignalRules other(rules, 5);
  // The entry is disabled while signal 0 holds it. Choosing it anyway still confirms, but signal 5
  // stays unrouted.
  EXPECT_FALSE(other.EnabledEntries()[2]);
  other.Change({"E_JUC_CHANNELS", "", 2});
  ASSERT_TRUE(other.Confirm());
  EXPECT_EQ(rules.Table()[5].output, -1);

  // kNoOutputEntry releases the output. Its group then shows M1230 and kFreeOutputText, and entry
  // 2 opens up for other signals again.
  ASSERT_TRUE(Route(rules, 0, kNoOutputEntry, "0", "10"));
  EXPECT_EQ(rules.Table()[0].output, -1);
  const FieldList fields = rules.Fields();
  EXPECT_EQ(Shown(fields, "E_GROUP3_P_OUTPUT"), "M1230");
  for (const char* id : {"E_GROUP3_P_MIN_VAL", "E_GROUP3_P_MAX_VAL", "E_GROUP3_P_MIN_UNIT",
                         "E_GROUP3_P_MAX_UNIT"})
    EXPECT_EQ(Shown(fields, id), kFreeOutputText) << id;
  EXPECT_TRUE(AnalogSignalRules(rules, 5).EnabledEntries()[2]);
}

TEST_F(AnalogOutputRulesTest, ConfirmWithoutTypingKeepsTheStoredWords) {
  // 3277 shows as 4.00 (fsd 20), which would store 3276 if taken from the text.
  config_.signal_range[0] = {0, 3277, 16383};
  AnalogOutputRules rules(config_);
  AnalogSignalRules dialog(rules, 0);
  EXPECT_EQ(Shown(dialog.Fields(), "E_MIN"), "4.00");
  ASSERT_TRUE(dialog.Confirm());
  EXPECT_EQ(rules.Table()[0].low, 3277);
  // The dialog kept the stored words instead of reparsing the shown text, so nothing counts as
  // changed.
  EXPECT_FALSE(rules.Changed());
}

TEST_F(AnalogOutputRulesTest, SignalWithoutOutputOpensWithZeros) {
  config_.signal_range[10] = {-1, 500, 900};
  AnalogOutputRules rules(config_);
  AnalogSignalRules dialog(rules, 10);
  const FieldList fields = dialog.Fields();
  // A stored output of -1 opens on kNoOutputEntry and shows 0.00 for the minimum and maximum,
  // ignoring the stored 500 and 900. Entry names are message 270 followed by the output number.
  EXPECT_EQ(FindField(fields, "E_JUC_CHANNELS")->index, kNoOutputEntry);
  EXPECT_EQ(FindField(fields, "E_JUC_CHANNELS")->items[0], "Out 1");
  EXPECT_EQ(Shown(fields, "E_MIN"), "0.00");
  EXPECT_EQ(Shown(fields, "E_MAX"), "0.00");
}

}  // namespace
}  // namespace rz
