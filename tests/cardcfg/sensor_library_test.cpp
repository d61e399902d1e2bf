// Tests of the sensor library reader.
#include "cardcfg/sensor_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "base/message_table.h"
#include "base/search_path.h"
#include "cardcfg/sensitivity.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

// Builds a message table with only messages 45 and 315, in the texts the tests expect back from
// the recording UI.
MessageEntries TestMessages() {
  const std::map<int, std::string> texts = {
      {45, "Cannot open the sensor library \"%s\""},
      {315, "Unknown sensor family \"%s\" in line %d of %s"}};
  // std::map is ordered, so rbegin gives the largest number, 315, as the table size; each entry
  // sits at its number minus one.
  MessageEntries entries(static_cast<size_t>(texts.rbegin()->first));
  for (const auto& [number, text] : texts)
    entries[static_cast<size_t>(number) - 1] = {number, text};
  return entries;
}

class SensorLibraryTest : public ::testing::Test {
 protected:
  // entries_ is declared before table_, so it is built first and table_ can be given its address.
  SensorLibraryTest() : entries_(TestMessages()), table_(kZducMessages, &entries_) {}
  // The search path is a singleton, so it is cleared before and after each test to keep folders
  // added by one test out of the next.
  void SetUp() override { SearchPath::Instance().Clear(); }
  void TearDown() override { SearchPath::Instance().Clear(); }

  MessageEntries entries_;
  MessageTableRef table_;
  test::RecordingUi ui_;
  test::TempDir dir_;
  SensorLibrary library_;
};

TEST_F(SensorLibraryTest, ReadsVibrationAndSpeedEntries) {
  // The file covers comment and stray lines outside entries, an indented comment inside one, runs
  // of spaces and tabs in values, an unknown key XYZ, and keys of the other family in each entry.
  const std::string path = dir_.Write("sens_rz.txt",
      "# comment before the first entry\n"
      "stray line outside any entry\n"
      "FAMILY: DC\n"
      "SENSTYPE:   Probe    A \t 7\n"
      "CONDTYPE: Driver 5 m\n"
      "  # comment inside an entry\n"
      "SSU: 4\n"
      "SPS: 2\n"
      "STM: 1\n"
      "VICSR: 7.87\n"
      "VICSDR: 2000\n"
      "SUOKL: 18000\n"
      "SLOKL: -2000\n"
      "PWN: 60\n"
      "XYZ: 99\n"
      "ENDTYPE\n"
      "\n"
      "FAMILY: SPD\n"
      "SENSTYPE: Pickup\n"
      "STM: 0\n"
      "TRN: 3\n"
      "TRD: 2\n"
      "PWN: 60\n"
      "SREDT: 1\n"
      "SFEDT: 0\n"
      "SPS: 4\n"
      "DM: 5\n"
      "EOD: 6\n"
      "SPSL: 77\n"
      "SSU: 9\n"
      "VICSR: 100\n"
      "SUOKL: 20000\n"
      "SLOKL: 4000\n"
      "ENDTYPE\n");
  ASSERT_TRUE(library_.LoadFile(path));
  EXPECT_TRUE(ui_.Windows().empty());
  ASSERT_EQ(library_.Entries().size(), 2u);

  const SensorEntry& probe = library_.Entries()[0];
  EXPECT_EQ(probe.family, kFamilyDc);
  // Spaces and the tab between words collapse to single spaces, and the blanks after the key are
  // dropped.
  EXPECT_EQ(probe.sensor_type, "Probe A 7");
  EXPECT_EQ(probe.conditioner, "Driver 5 m");
  EXPECT_EQ(probe.unit, 4);
  EXPECT_EQ(probe.power_supply, 2);
  EXPECT_EQ(probe.transmission, 1);
  EXPECT_DOUBLE_EQ(probe.sensitivity, 7.87);
  EXPECT_EQ(probe.signal_dynamic, 2000);
  EXPECT_EQ(probe.upper_ok_level, 18000);
  EXPECT_EQ(probe.lower_ok_level, -2000);
  EXPECT_EQ(probe.wheel_number, 0);  // a speed key in a vibration entry

  const SensorEntry& pickup = library_.Entries()[1];
  EXPECT_EQ(pickup.family, kFamilySpeed);
  EXPECT_EQ(pickup.sensor_type, "Pickup");
  EXPECT_EQ(pickup.conditioner, "");
  EXPECT_EQ(pickup.transmission, 0);
  EXPECT_EQ(pickup.ratio_numerator, 3);
  EXPECT_EQ(pickup.ratio_denominator, 2);
  EXPECT_EQ(pickup.wheel_number, 60);
  EXPECT_EQ(pickup.rising_edge, 1);
  EXPECT_EQ(pickup.falling_edge, 0);
  EXPECT_EQ(pickup.power_supply, 4);
  EXPECT_EQ(pickup.dm, 5);
  EXPECT_EQ(pickup.eod, 6);
  EXPECT_EQ(pickup.upper_ok_level, 20000);
  EXPECT_EQ(pickup.lower_ok_level, 4000);
  EXPECT_EQ(pickup.unit, 0);  // vibration keys are not taken by speed entries
  EXPECT_EQ(pickup.sensitivity, 0.0);
}

TEST_F(SensorLibraryTest, NumbersAreReadFromTheStartOfTheWord) {
  struct Case {
    const char* word;
    int integer;
    double real;
  };
  // Numbers are read from the front of the word up to the first character that does not fit.
  // "7,87" gives 7, "-3.5e1" gives -3 and -35, and hex, inf and nan give 0. "1e999" gives 0 as a
  // real, and "99999999999" is held at the largest int.
  const Case cases[] = {
      {"12abc", 12, 12},      {"+5", 5, 5},        {"-3.5e1", -3, -35},
      {"abc", 0, 0},          {"", 0, 0},          {"7,87", 7, 7},
      {".5", 0, 0.5},         {"inf", 0, 0},       {"nan", 0, 0},
      {"0x10", 0, 0},         {"+-4", 0, 0},       {"1e999", 1, 0},
      {"99999999999", 2147483647, 99999999999.0},
  };
  // Each word becomes its own AC entry in case order, so entry i matches case i.
  std::string text;
  for (const auto& c : cases)
    text += std::string("FAMILY: AC\nVICSDR: ") + c.word + "\nVICSR: " +
            c.word + "\nENDTYPE\n";
  ASSERT_TRUE(library_.LoadFile(dir_.Write("numbers.txt", text)));
  ASSERT_EQ(library_.Count(kFamilyAc), static_cast<int>(std::size(cases)));
  for (int i = 0; i < library_.Count(kFamilyAc); ++i) {
    const SensorEntry* entry = library_.Entry(kFamilyAc, i);
    EXPECT_EQ(entry->signal_dynamic, cases[i].integer) << cases[i].word;
    EXPECT_DOUBLE_EQ(entry->sensitivity, cases[i].real) << cases[i].word;
  }
}

TEST_F(SensorLibraryTest, UnknownFamilyReportsItsLineAndSkipsTheEntry) {
  const std::string path = dir_.Write("sens_rz.txt",
      "# library\n"
      "FAMILY: AC\n"
      "SENSTYPE: First\n"
      "ENDTYPE\n"
      "FAMILY: XYZ\n"
      "SENSTYPE: Lost\n"
      "SSU: 3\n"
      "ENDTYPE\n"
      "FAMILY: AC\n"
      "SENSTYPE: Second\n"
      "ENDTYPE\n"
      "FAMILY:\n");
  ASSERT_TRUE(library_.LoadFile(path));
  EXPECT_EQ(ui_.Errors(),
            (std::vector<std::string>{
                "Unknown sensor family \"XYZ\" in line 5 of " + path,
                "Unknown sensor family \"\" in line 12 of " + path}));
  ASSERT_EQ(library_.Count(kFamilyAc), 2);
  EXPECT_EQ(library_.Entry(kFamilyAc, 0)->sensor_type, "First");
  EXPECT_EQ(library_.Entry(kFamilyAc, 1)->sensor_type, "Second");
  // The SSU of the skipped entry does not carry over into the next AC entry.
  EXPECT_EQ(library_.Entry(kFamilyAc, 1)->unit, 0);
}

TEST_F(SensorLibraryTest, EntriesByFamilyInFileOrder) {
  const std::string path = dir_.Write("sens_rz.txt",
      "FAMILY: AC\nSENSTYPE: Accel\nCONDTYPE: Direct\nVICSR: 100\nENDTYPE\n"
      "FAMILY: SPD\nSENSTYPE: Pickup\nENDTYPE\n"
      "FAMILY: AC\nSENSTYPE: Accel\nCONDTYPE: Loop 4..20 mA\nVICSR: 320\n"
      "ENDTYPE\n"
      "FAMILY: ADC\nSENSTYPE: Transmitter\nENDTYPE\n"
      // The file ends inside an entry: it still counts.
      "FAMILY: AC\nSENSTYPE: Velocity\n");
  ASSERT_TRUE(library_.LoadFile(path));
  // Entries are grouped by family but keep file order within each group, and the unfinished last
  // entry is counted too.
  EXPECT_EQ(library_.Count(kFamilyAc), 3);
  EXPECT_EQ(library_.Count(kFamilyDc), 0);
  EXPECT_EQ(library_.Count(kFamilyAdc), 1);
  EXPECT_EQ(library_.Count(kFamilySpeed), 1);

  // Two entries of one type with different conditioners are both kept.
  EXPECT_EQ(library_.Entry(kFamilyAc, 0)->conditioner, "Direct");
  EXPECT_EQ(library_.Entry(kFamilyAc, 1)->conditioner, "Loop 4..20 mA");
  EXPECT_EQ(library_.Entry(kFamilyAc, 2)->sensor_type, "Velocity");
  // Entry returns nullptr for an index past the end, for a negative index, and for any index of an
  // empty family.
  EXPECT_EQ(library_.Entry(kFamilyAc, 3), nullptr);
  EXPECT_EQ(library_.Entry(kFamilyAc, -1), nullptr);
  EXPECT_EQ(library_.Entry(kFamilyDc, 0), nullptr);

  // Find must match family, sensor type and conditioner together; the right type and conditioner
  // under the speed family give nothing.
  const SensorEntry* loop = library_.Find(kFamilyAc, "Accel", "Loop 4..20 mA");
  ASSERT_NE(loop, nullptr);
  EXPECT_DOUBLE_EQ(loop->sensitivity, 320);
  EXPECT_EQ(library_.Find(kFamilySpeed, "Accel", "Direct"), nullptr);

  // A further load appends behind what is there.
  ASSERT_TRUE(library_.LoadFile(path));
  // Loading the same file again doubles the AC count, and the earlier entries keep their indices.
  EXPECT_EQ(library_.Count(kFamilyAc), 6);
  EXPECT_EQ(library_.Entry(kFamilyAc, 3)->conditioner, "Direct");
}

TEST_F(SensorLibraryTest, LinesBeyondTheLimitOfAnEntryAreCut) {
  const std::string name(120, 'N');
  // The first line pads its family name with 900 spaces, which is allowed outside an entry; the
  // SENSTYPE line runs past the limit for lines inside an entry.
  const std::string path = dir_.Write("sens_rz.txt",
      // Outside an entry a line may be 1023 characters long.
      "FAMILY:" + std::string(900, ' ') + "AC\n" +
      "SENSTYPE: " + name + " SSU: 7\n"
      "ENDTYPE\n");
  ASSERT_TRUE(library_.LoadFile(path));
  ASSERT_EQ(library_.Count(kFamilyAc), 1);
  const SensorEntry* entry = library_.Entry(kFamilyAc, 0);
  // The line keeps 127 characters, of which "SENSTYPE: " takes 10, leaving 117 of the 120 Ns.
  EXPECT_EQ(entry->sensor_type, name.substr(0, 127 - 10));
  EXPECT_EQ(entry->unit, 0);  // the cut-off rest is no line of its own
}

TEST_F(SensorLibraryTest, MissingFileLeavesTheListEmpty) {
  // Load looks for sens_rz.txt along the search path, which SetUp emptied, so it reports the file
  // as not found.
  EXPECT_FALSE(library_.Load());
  EXPECT_EQ(ui_.Errors(),
            std::vector<std::string>{"Unable to find file: \"sens_rz.txt\""});
  EXPECT_TRUE(library_.Entries().empty());
}

TEST_F(SensorLibraryTest, FileThatCannotBeOpenedShowsMessage45) {
  const std::string path = dir_.File("missing/sens_rz.txt");
  // Here the path is given directly but its folder does not exist, so message 45 is shown with the
  // full path instead.
  EXPECT_FALSE(library_.LoadFile(path));
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{
                              "Cannot open the sensor library \"" + path + "\""});
  EXPECT_TRUE(library_.Entries().empty());
}

TEST_F(SensorLibraryTest, LoadFindsTheFileAlongTheSearchPath) {
  dir_.Write("Database/sens_rz.txt", "FAMILY: SPD\nSENSTYPE: Pickup\nENDTYPE\n");
  // Load searches each added folder, here the Database folder inside the temporary directory.
  SearchPath::Instance().Add(dir_.File("Database"));
  ASSERT_TRUE(library_.Load());
  EXPECT_EQ(library_.Count(kFamilySpeed), 1);
  EXPECT_TRUE(ui_.Windows().empty());
}

// The library shipped with the program: every family present, every default
// storable in a card record.
TEST_F(SensorLibraryTest, ShippedLibraryHoldsUsableDefaults) {
  // Found in the source tree's resources, so the test runs from any folder.
  const auto shipped = std::filesystem::path(RZ_RESOURCE_DIR) / "database/sens_rz.txt";
  ASSERT_TRUE(library_.LoadFile(shipped.string()));
  EXPECT_TRUE(ui_.Windows().empty());
  // Each vibration entry needs a type name, a sensitivity that EncodeSensitivity accepts for its
  // transmission, a signal dynamic in 1..32767 and OK levels in order.
  for (int family : {kFamilyAc, kFamilyDc, kFamilyAdc}) {
    ASSERT_GT(library_.Count(family), 0) << family;
    for (int i = 0; i < library_.Count(family); ++i) {
      const SensorEntry& e = *library_.Entry(family, i);
      EXPECT_FALSE(e.sensor_type.empty());
      EXPECT_TRUE(EncodeSensitivity(e.sensitivity, e.transmission).valid)
          << e.sensor_type;
      EXPECT_GT(e.signal_dynamic, 0) << e.sensor_type;
      EXPECT_LE(e.signal_dynamic, 32767) << e.sensor_type;
      EXPECT_GE(e.upper_ok_level, e.lower_ok_level) << e.sensor_type;
      // The type name and conditioner must fit the record's text fields.
      EXPECT_LE(e.sensor_type.size(), 64u);
      EXPECT_LE(e.conditioner.size(), 64u);
    }
  }
  // Speed entries instead need a positive wheel number and positive ratio values.
  ASSERT_GT(library_.Count(kFamilySpeed), 0);
  for (int i = 0; i < library_.Count(kFamilySpeed); ++i) {
    const SensorEntry& e = *library_.Entry(kFamilySpeed, i);
    EXPECT_GT(e.wheel_number, 0) << e.sensor_type;
    EXPECT_GT(e.ratio_numerator, 0) << e.sensor_type;
    EXPECT_GT(e.ratio_denominator, 0) << e.sensor_type;
  }
  // The proximity systems carry the usual 7.87 mV/um.
  const SensorEntry* probe = library_.Entry(kFamilyDc, 0);
  // This relies on the first DC entry of the shipped file being a probe in unit 4.
  EXPECT_EQ(probe->unit, 4);
  EXPECT_DOUBLE_EQ(probe->sensitivity, 7.87);
}

}  // namespace
}  // namespace rz
