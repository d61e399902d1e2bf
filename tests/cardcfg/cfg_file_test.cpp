// Load and save of ".cfg" files: path completion, bad input of every kind
// (which must leave the caller's record as it was), save and its header file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/fixed_text.h"
#include "base/message_table.h"
#include "base/search_path.h"
#include "cardcfg/cfg_file.h"
#include "cardcfg/migration.h"
#include "platform/file_system.h"
#include "support/message_fixture.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

// A current-layout record whose every byte is set, so any change shows.
std::unique_ptr<CardConfig> SentinelRecord() {
  // Byte i is set to i*7+3 modulo 256, so neighbouring bytes differ and any byte a load writes
  // shows up in the comparison.
  auto record = std::make_unique<CardConfig>();
  auto* bytes = reinterpret_cast<uint8_t*>(record.get());
  for (size_t i = 0; i < sizeof *record; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  return record;
}

// The sentinel with every text terminated (the text area cleared), as a
// load leaves it, so that a save and a load give back the same bytes.
std::unique_ptr<CardConfig> StorableRecord() {
  auto record = SentinelRecord();
  // The range assumes that every text field lies between machine_model and download_time.
  std::memset(record->machine_model, 0, offsetof(CardConfig, download_time) - offsetof(CardConfig, machine_model));
  return record;
}

// Four 32-bit host-order fields in the order magic1, magic2, format, revision. The save test
// checks that the saved file starts with these 16 bytes.
std::string Header(uint32_t magic1, uint32_t magic2, int32_t format, int32_t revision) {
  std::string bytes(16, '\0');
  std::memcpy(&bytes[0], &magic1, 4);
  std::memcpy(&bytes[4], &magic2, 4);
  std::memcpy(&bytes[8], &format, 4);
  std::memcpy(&bytes[12], &revision, 4);
  return bytes;
}

// A file of `size` bytes that starts with the binary header.
std::string BinaryFile(int32_t format, int32_t revision, size_t size) {
  // resize pads with 0x01 bytes. For a size below 16, the substr cuts the header short, giving a
  // partial header.
  std::string bytes = Header(kCfgMagic1, kCfgMagic2, format, revision);
  bytes.resize(size, '\x01');
  return bytes.substr(0, size);
}

std::string RecordBytes(const CardConfig& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class CfgFileTest : public ::testing::Test {
 protected:
  // The message texts let each expected error name its number: 627 shows as "M627", 199 as "M199
  // <name>". The migration clock is fixed so results do not depend on the time of the run, and
  // TearDown restores it with nullptr.
  void SetUp() override {
    SearchPath::Instance().Clear();
    MessageTables::Instance().Clear();
    const MessageEntries entries = test::NumberedMessages(
        {55, 269, 627, 631},
        {{199, "M199 %s"}, {200, "M200 %s"}, {636, "M636 %d %d %d %d"}, {551, "T551"}});
    table_ = MessageTables::Instance().Open(kZducMessages, &entries);
    SetMigrationClock([] { return 1234567; });
    ResetCurrentConfig();
  }
  void TearDown() override {
    SetMigrationClock(nullptr);
    // The table is released before the registry is cleared.
    table_.reset();
    MessageTables::Instance().Clear();
    ResetCurrentConfig();
  }

  // Tests save and load by bare or relative names and then find the files under dir_, so they rely
  // on dir_ being the working directory.
  test::TempDir dir_;
  test::RecordingUi ui_;
  std::shared_ptr<const MessageTable> table_;
};

// The ".cfg" ending is matched without regard to case. "cfg" alone lacks the dot and gets the
// ending. "x.cfg.bak" ends otherwise, and an empty name stays empty.
TEST(CompleteCfgPath, AppendsTheEndingOnlyWhenMissing) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"abc", "abc.cfg"},         {"ABC.CFG", "ABC.CFG"},     {"a.Cfg", "a.Cfg"},
      {"dir/x.cfg", "dir/x.cfg"}, {"x.cfg.bak", "x.cfg.bak.cfg"}, {"cfg", "cfg.cfg"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(CompleteCfgPath(in), out) << in;
}

// The file search reports its miss first, then message 199 names the completed file name. The
// record and the loaded state are unchanged.
TEST_F(CfgFileTest, MissingFileIsReportedAndLeavesTheRecord) {
  auto record = SentinelRecord();
  const std::string before = RecordBytes(*record);
  EXPECT_FALSE(LoadConfig("nothere", *record));
  EXPECT_EQ(ui_.Errors(), (std::vector<std::string>{"Unable to find file: \"nothere.cfg\"",
                                                    "M199 nothere.cfg"}));
  EXPECT_TRUE(RecordBytes(*record) == before);
  EXPECT_FALSE(ConfigLoaded());
}

TEST_F(CfgFileTest, FileFoundAlongTheSearchPath) {
  std::filesystem::create_directory("Database");
  auto saved = StorableRecord();
  ASSERT_TRUE(SaveConfig("Database/shared", *saved));
  SearchPath::Instance().Add("Database");
  auto record = std::make_unique<CardConfig>();
  ASSERT_TRUE(LoadConfig("shared", *record));
  EXPECT_TRUE(RecordBytes(*record) == RecordBytes(*saved));
  // The remembered name is the path under which the file was found, not the name asked for.
  EXPECT_EQ(CurrentConfigName(), "Database/shared.cfg");
}

// Every kind of bad file fails with its message, and the caller's record
// keeps every byte.
TEST_F(CfgFileTest, BadFilesFailAndLeaveTheRecordUntouched) {
  struct Case {
    std::string name;
    std::string bytes;
    std::vector<std::string> errors;
  };
  std::vector<Case> cases = {
      {"empty", "", {}},
      {"one byte", "\x05", {}},
      {"seven bytes of magic", Header(kCfgMagic1, kCfgMagic2, 2, 9).substr(0, 7), {}},
      {"magics only", Header(kCfgMagic1, kCfgMagic2, 2, 9).substr(0, 8), {"M627"}},
      {"magics and format", Header(kCfgMagic1, kCfgMagic2, 2, 9).substr(0, 12), {"M627"}},
      // Revision 14 names 15060 bytes; the file holds a whole (1,13) record.
      {"layout longer than the file", BinaryFile(1, 14, 14976), {"M627"}},
      {"no magics", "hello\nworld\n",
       {"Unable to find file: \"nomagic.hdr\"", "M269", "M631"}},
      {"second magic wrong", Header(kCfgMagic1, 0x08495885, 2, 9) + std::string(13800, '\0'),
       {"Unable to find file: \"magic2.hdr\"", "M269", "M631"}},
      {"number too big for 32 bits", "99999999999\n",
       {"Unable to find file: \"huge.hdr\"", "M269", "M631"}},
  };
  // A record of each layout, one byte short.
  for (const auto& [format, revision, size] :
       std::vector<std::tuple<int, int, size_t>>{{1, 13, 14976}, {1, 14, 15060}, {1, 19, 14604},
                                                 {1, 21, 13404}, {2, 6, 13644}, {2, 7, 13816},
                                                 {2, 8, 13816}, {2, 9, 13816}, {7, 0, 13816}}) {
    // Each layout's record size is given one byte short. (2,7), (2,8), (2,9) and (7,0) all use the
    // current 13816 bytes.
    cases.push_back({"short " + std::to_string(format) + "_" + std::to_string(revision),
                     BinaryFile(format, revision, size - 1), {"M627"}});
  }
  const std::vector<std::string> file_names = {"empty", "one", "seven", "magics", "format",
                                               "longer", "nomagic", "magic2", "huge"};
  for (size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    ui_.Clear();
    // The first nine cases use the names above, and the generated short cases get "short" plus
    // their index.
    const std::string name = i < file_names.size() ? file_names[i] : "short" + std::to_string(i);
    dir_.Write(name + ".cfg", c.bytes);
    auto record = SentinelRecord();
    const std::string before = RecordBytes(*record);
    EXPECT_FALSE(LoadConfig(name, *record));
    EXPECT_EQ(ui_.Errors(), c.errors);
    EXPECT_TRUE(RecordBytes(*record) == before);
    EXPECT_FALSE(ConfigLoaded());
  }
}

TEST_F(CfgFileTest, RandomBytesFailAsATextImportWithoutHarm) {
  // A fixed seed keeps the 20 rounds the same on every run. Sizes run from 1 to 20000 bytes.
  std::mt19937 random(20240611);
  for (int round = 0; round < 20; ++round) {
    std::string bytes(1 + random() % 20000, '\0');
    for (auto& b : bytes) b = static_cast<char>(random());
    bytes[0] = 'x';  // never the binary magic
    dir_.Write("noise.cfg", bytes);
    ui_.Clear();
    auto record = SentinelRecord();
    const std::string before = RecordBytes(*record);
    // Both branches expect failure. Only files of 8 or more bytes are also required to end on
    // message 631.
    if (bytes.size() < 8) {
      EXPECT_FALSE(LoadConfig("noise", *record));
    } else {
      EXPECT_FALSE(LoadConfig("noise", *record));
      ASSERT_FALSE(ui_.Errors().empty());
      EXPECT_EQ(ui_.Errors().back(), "M631");
    }
    EXPECT_TRUE(RecordBytes(*record) == before);
  }
}

// All bytes but the header are 'A', so no text has a terminator. The load forces a zero at the end
// of each text, leaving 31, 65 or 16 'A's depending on the field. Zero values of wheel_number and
// ratio_denominator are raised to 1.
TEST_F(CfgFileTest, TextsWithoutTerminatorAreCutAndZeroTachoValuesBecomeOne) {
  auto stored = std::make_unique<CardConfig>();
  std::memset(stored.get(), 'A', sizeof *stored);
  stored->magic1 = kCfgMagic1;
  stored->magic2 = kCfgMagic2;
  stored->format = 2;
  stored->revision = 9;
  stored->speed_input[1].wheel_number = 0;
  stored->speed_input[0].ratio_denominator = 0;
  dir_.Write("texts.cfg", RecordBytes(*stored));

  auto record = std::make_unique<CardConfig>();
  ASSERT_TRUE(LoadConfig("texts", *record));
  EXPECT_EQ(GetText(record->location), std::string(31, 'A'));
  EXPECT_EQ(GetText(record->machine_model[1]), std::string(31, 'A'));
  EXPECT_EQ(GetText(record->vib_text[3].conditioner), std::string(65, 'A'));
  EXPECT_EQ(GetText(record->speed_text[0].tag), std::string(16, 'A'));
  EXPECT_EQ(GetText(record->dual_out_tag[1]), std::string(16, 'A'));
  EXPECT_EQ(GetText(record->vib_user_unit[0]), std::string(16, 'A'));
  EXPECT_EQ(record->speed_input[1].wheel_number, 1);
  EXPECT_EQ(record->speed_input[0].ratio_denominator, 1);
  // Everything but the forced terminators and the zero values as stored.
  EXPECT_EQ(record->reserved[5], stored->reserved[5]);
  EXPECT_EQ(record->coef[3][1024], stored->coef[3][1024]);
}

TEST_F(CfgFileTest, LoadRemembersTheConfigurationName) {
  auto record = SentinelRecord();
  ASSERT_TRUE(SaveConfig("first", *record));
  ResetCurrentConfig();
  ASSERT_TRUE(LoadConfig("first", *record));
  EXPECT_EQ(CurrentConfigName(), "first.cfg");
  EXPECT_TRUE(ConfigLoaded());
  // A failed load keeps the name of the last successful one.
  EXPECT_FALSE(LoadConfig("missing", *record));
  EXPECT_EQ(CurrentConfigName(), "first.cfg");
}

// Save stamps the magics, format 2 and revision 9 into the caller's record, then writes its 13816
// bytes as they are. A name already ending in any case of ".cfg" gets no second ending.
TEST_F(CfgFileTest, SaveWritesTheRecordInTheCurrentLayout) {
  auto record = StorableRecord();
  ASSERT_TRUE(SaveConfig("abc", *record));
  EXPECT_EQ(record->magic1, kCfgMagic1);
  EXPECT_EQ(record->magic2, kCfgMagic2);
  EXPECT_EQ(record->format, 2);
  EXPECT_EQ(record->revision, 9);
  const std::string bytes = ReadFile(dir_.File("abc.cfg"));
  EXPECT_EQ(bytes.size(), 13816u);
  EXPECT_TRUE(bytes == RecordBytes(*record));
  EXPECT_EQ(bytes.substr(0, 16), Header(kCfgMagic1, kCfgMagic2, 2, 9));
  EXPECT_EQ(CurrentConfigName(), "abc.cfg");
  EXPECT_TRUE(ui_.Windows().empty());

  ASSERT_TRUE(SaveConfig("ABC.CFG", *record));
  EXPECT_TRUE(std::filesystem::exists(dir_.File("ABC.CFG")));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("ABC.CFG.cfg")));

  // Saved and loaded again, byte for byte.
  auto loaded = std::make_unique<CardConfig>();
  ASSERT_TRUE(LoadConfig("abc", *loaded));
  EXPECT_TRUE(RecordBytes(*loaded) == RecordBytes(*record));
}

// Save removes only the ".hdr" with the same base name.
TEST_F(CfgFileTest, SaveDeletesTheHeaderFileBesideIt) {
  dir_.Write("name.hdr", "LOCATION: somewhere\n");
  dir_.Write("other.hdr", "LOCATION: elsewhere\n");
  auto record = SentinelRecord();
  ASSERT_TRUE(SaveConfig("name.cfg", *record));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("name.hdr")));
  EXPECT_TRUE(std::filesystem::exists(dir_.File("other.hdr")));
  // No header file to delete is no failure either.
  EXPECT_TRUE(SaveConfig("name.cfg", *record));
  EXPECT_TRUE(ui_.Errors().empty());
}

TEST_F(CfgFileTest, SaveThatFailsHalfWayKeepsTheOldFileWhole) {
  // The disk fills up after a few hundred bytes of the new record.
  dir_.Write("keep.cfg", "old contents");
  auto record = SentinelRecord();
  {
    // While full_disk lives, writes fail after 300 bytes. The braces end the injection before the
    // checks below run.
    InjectedWriteFailure full_disk(300);
    EXPECT_FALSE(SaveConfig("keep", *record));
  }
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M200 keep.cfg"});
  // The old contents survive, and the directory ends up holding only the old file, so the failed
  // save left no extra file behind.
  EXPECT_EQ(ReadFile(dir_.File("keep.cfg")), "old contents");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"keep.cfg"}) << "no temporary file left behind";
}

// The name is taken by a folder, so the new file cannot replace it.
TEST_F(CfgFileTest, SaveThatCannotReplaceTheTargetFailsWithItsMessage) {
  std::filesystem::create_directories("busy.cfg/inside");
  dir_.Write("busy.hdr", "LOCATION: kept\n");
  auto record = SentinelRecord();
  EXPECT_FALSE(SaveConfig("busy", *record));
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M200 busy.cfg"});
  EXPECT_TRUE(std::filesystem::is_directory(dir_.File("busy.cfg/inside")));
  EXPECT_TRUE(std::filesystem::exists(dir_.File("busy.hdr")));
  // A failed save does not set the remembered name.
  EXPECT_EQ(CurrentConfigName(), "");
  // No temporary file is left behind.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.Path())) ++entries;
  // The two entries are the busy.cfg folder and busy.hdr, which a failed save does not delete.
  EXPECT_EQ(entries, 2);
}

}  // namespace
}  // namespace rz
