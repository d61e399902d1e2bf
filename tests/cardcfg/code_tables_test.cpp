// Tests of the record's code tables and the relay unused rule.
#include "cardcfg/code_tables.h"

#include <gtest/gtest.h>

#include <map>

#include "base/message_table.h"
#include "cardcfg/relay_usage.h"

namespace rz {
namespace {

// Registers a ZDUCMessages table holding `texts` while the object lives.
class ZducTexts {
 public:
  // The member initialisers run in declaration order, so entries_ is filled before ref_ takes its
  // address and registers it; ref_ is also destroyed first, while entries_ still exists.
  explicit ZducTexts(const std::map<int, std::string>& texts)
      : entries_(Build(texts)), ref_(kZducMessages, &entries_) {}

 private:
  // Sizes the table to the largest message number, which is the map's last key, and stores each
  // text at number - 1; numbers not given stay default entries. For {585..590} this gives 590
  // entries with "peak" at index 584. The map must not be empty, since rbegin() is dereferenced.
  static MessageEntries Build(const std::map<int, std::string>& texts) {
    MessageEntries entries(static_cast<size_t>(texts.rbegin()->first));
    for (const auto& [number, text] : texts)
      entries[static_cast<size_t>(number) - 1] = {number, text};
    return entries;
  }
  // Must stay declared before ref_ for the initialisation order above.
  MessageEntries entries_;
  MessageTableRef ref_;
};

// Single codes 0-11 and dual codes 0-8 both resolve through KindIndexOf* into one shared list of
// kind names. The two final checks pin exact positions in that list: single code 8 (BBP) is at 13
// and dual code 8 (DMF) is at 15, not at their code values.
TEST(KindIndex, SingleAndDualCodesMapOntoTheOneKindList) {
  const std::pair<int, const char*> single[] = {
      {0, "NONE"}, {1, "BABB"}, {2, "NB"},   {3, "RS"},  {4, "PS"},
      {5, "EC"},   {6, "HE"},   {7, "SEP"},  {8, "BBP"}, {9, "QSP"},
      {10, "QST"}, {11, "NBFS"}};
  // The loop bound is kSingleCodes, so the expected table must hold at least that many entries;
  // the streamed code identifies a failing entry.
  for (int code = 0; code < kSingleCodes; ++code)
    EXPECT_EQ(KindName(KindIndexOfSingle(code)), single[code].second)
        << "single code " << code;

  const char* dual[] = {"NONE", "SMAX", "DHE",  "RST", "RSC",
                        "DQSP", "DQST", "AS", "DMF"};
  for (int code = 0; code < kDualCodes; ++code)
    EXPECT_EQ(KindName(KindIndexOfDual(code)), dual[code])
        << "dual code " << code;

  EXPECT_EQ(KindIndexOfSingle(8), 13);
  EXPECT_EQ(KindIndexOfDual(8), 15);
}

// Out-of-range codes fall back to index 0 (NONE). Dual codes 9 and 11 are rejected even though
// 9-11 are valid single codes. KindName gives an empty string outside its list.
TEST(KindIndex, CodesOutsideTheirRangeAreKindNone) {
  for (int code : {-1, 12, 1000}) EXPECT_EQ(KindIndexOfSingle(code), 0);
  for (int code : {-1, 9, 11}) EXPECT_EQ(KindIndexOfDual(code), 0);
  EXPECT_EQ(KindName(20), "");
  EXPECT_EQ(KindName(-1), "");
}

// The names are compared verbatim. Index 15 and negative indices have no name and give an empty
// string.
TEST(UnitNames, FixedNamesByIndex) {
  const std::pair<int, const char*> cases[] = {
      {0, "g"},          {1, "m/s**2"}, {3, "inch/s"},
      {7, "inch/s**2"},  {11, "Pa"},    {12, "degs (C)"},
      {13, "Used Defined"}, {14, "degs (angle)"}, {15, ""}, {-1, ""}};
  for (const auto& [unit, name] : cases) EXPECT_EQ(UnitName(unit), name) << unit;
}

// Messages 585-590 supply the long names of detections 1-4, 6 and 8. Detections 0, 5 and 7 have no
// message, so their long name is their short name. Detection 9 is outside the table and gives an
// empty name and message number 0.
TEST(DetectionNames, ShortNamesAndLongNamesFromTheMessageTable) {
  ZducTexts texts({{585, "peak"},
                   {586, "peak to peak"},
                   {587, "RMS x 1.414"},
                   {588, "RMS x 2.828"},
                   {589, "RMS average"},
                   {590, "peak to peak per revolution"}});
  const char* short_names[] = {"N/A", "pk",    "pk-pk", "RMSpk", "RMSpp",
                               "AVG", "RMSav", "RMS",   "p-p/r"};
  const char* long_names[] = {"N/A",         "peak",        "peak to peak",
                              "RMS x 1.414", "RMS x 2.828", "AVG",
                              "RMS average", "RMS",
                              "peak to peak per revolution"};
  for (int d = 0; d < kDetectionCount; ++d) {
    EXPECT_EQ(DetectionShortName(d), short_names[d]);
    EXPECT_EQ(DetectionLongName(d), long_names[d]);
  }
  EXPECT_EQ(DetectionShortName(9), "");
  EXPECT_EQ(DetectionLongNameMessage(9), 0);
}

// This requires that no ZDUCMessages table is registered, which depends on earlier ZducTexts
// objects having been destroyed. Without a table, long names fall back to the short names. With
// only message 585 registered, detection 8's message 590 is missing, so it still falls back to
// "p-p/r".
TEST(DetectionNames, LongNameFallsBackToShortNameWithoutText) {
  ASSERT_EQ(MessageTables::Instance().References(kZducMessages), 0);
  EXPECT_EQ(DetectionLongName(2), "pk-pk");
  EXPECT_EQ(DetectionLongName(7), "RMS");

  ZducTexts texts({{585, "peak"}});
  EXPECT_EQ(DetectionLongName(1), "peak");
  EXPECT_EQ(DetectionLongName(8), "p-p/r");
}

// Family 4 uses message 354; the other families use two consecutive runs, 832-835 and 796-802.
// Out-of-range families give 0, and their name is empty. Names are read through the registered
// message table.
TEST(SensorFamilyNames, MessageNumbersByFamily) {
  const int numbers[] = {832, 833, 834, 835, 354, 796,
                         797, 798, 799, 800, 801, 802};
  for (int family = 0; family < kSensorFamilyNames; ++family)
    EXPECT_EQ(SensorFamilyMessage(family), numbers[family]);
  EXPECT_EQ(SensorFamilyMessage(12), 0);

  ZducTexts texts({{354, "Speed sensors"}, {833, "Accelerometers"}});
  EXPECT_EQ(SensorFamilyName(4), "Speed sensors");
  EXPECT_EQ(SensorFamilyName(1), "Accelerometers");
  EXPECT_EQ(SensorFamilyName(-1), "");
}

// Index 0 or 1 selects the unit by transmission type or speed unit; any other index gives an empty
// name.
TEST(ElectricalUnits, ByTransmissionAndSpeedUnit) {
  EXPECT_EQ(SensitivityUnitName(0), "uA");
  EXPECT_EQ(SensitivityUnitName(1), "mV");
  EXPECT_EQ(OkLevelUnitName(0), "mA");
  EXPECT_EQ(OkLevelUnitName(1), "V");
  EXPECT_EQ(SpeedUnitName(0), "Hz");
  EXPECT_EQ(SpeedUnitName(1), "RPM");
  EXPECT_EQ(SensitivityUnitName(2), "");
  EXPECT_EQ(SpeedUnitName(2), "");
}

// A relay counts as used only when some bit that selects a signal is set. The following alone
// leave it unused: a vote count, bit 0x8000 of the first word, and bits 4 and 5 of the first word.
// A single selecting bit in any of the other words marks it used.
TEST(RelayUsage, UnusedOnlyWhenNoSignalIsSelected) {
  struct Case {
    const char* what;
    Relay relay;
    bool unused;
  };
  const Case cases[] = {
      {"all zero", {}, true},
      {"only a vote", {0, {}, {}, 0, 0, 2}, true},
      {"only the speed combination bit", {0x8000, {}, {}, 0, 0, 0}, true},
      {"unassigned speed bits 4, 5", {0x0030, {}, {}, 0, 0, 0}, true},
      {"S1A+", {0x0001, {}, {}, 0, 0, 0}, false},
      {"SOK2", {0x0200, {}, {}, 0, 0, 0}, false},
      {"V4SOK", {0, {0, 0, 0, 0x8000}, {}, 0, 0, 0}, false},
      {"D34ERR", {0, {}, {0, 0x0010}, 0, 0, 0}, false},
      {"CCME", {0, {}, {}, 0x1000, 0, 0}, false},
      {"AR", {0, {}, {}, 0, 0x8000, 0}, false},
  };
  // Each failure is labelled with the case name.
  for (const auto& c : cases) EXPECT_EQ(RelayUnused(c.relay), c.unused) << c.what;
}

}  // namespace
}  // namespace rz
