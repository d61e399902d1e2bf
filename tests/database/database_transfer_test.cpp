// Export and import of a whole database: the copy and its marker, the
// refusals, and a failed copy that leaves nothing half made.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/fixed_text.h"
#include "database/database_operations.h"
#include "database/database_paths.h"
#include "database/database_transfer.h"
#include "database/plant_fixture.h"
#include "database/record_files.h"

namespace rz {
namespace {

namespace fs = std::filesystem;

// Each test starts with database Plant (description "main plant"), rack R1, station S1 and an
// empty export folder out_.
class TransferTest : public test::PlantTest {
 protected:
  void SetUp() override {
    PlantTest::SetUp();
    ASSERT_TRUE(CreateDatabase(area_, "Plant", "main plant"));
    ASSERT_TRUE(CreateRack(area_, "Plant", "R1", ""));
    ASSERT_TRUE(CreateStation(area_, "Plant", "S1", ""));
    out_ = dir_.File("export");
    fs::create_directories(out_);
  }
  std::string out_;
};

// Exporting to out_/Saved makes an empty marker Saved.LDX2_DB next to a folder Saved.db holding
// the copied tree. It first shows confirmation M291 with the database name.
TEST_F(TransferTest, ExportCopiesTheTreeBesideAMarkerAndImportBringsItBack) {
  ui_.QueueAnswer(Button::kYes);
  ASSERT_TRUE(ExportDatabase(area_, "Plant", out_ + "/Saved"));
  EXPECT_EQ(ui_.Windows()[0].text, "M291 Plant");
  EXPECT_EQ(fs::file_size(out_ + "/Saved.LDX2_DB"), 0u);
  EXPECT_EQ(test::FileBytes(out_ + "/Saved.db/R1.rck"), test::FileBytes(RackPath(area_, "Plant", "R1")));
  EXPECT_TRUE(fs::exists(out_ + "/Saved.db/S1.sta/stationInfo"));

  // The extension of the marker is compared without regard to case.
  fs::rename(out_ + "/Saved.LDX2_DB", out_ + "/Saved.ldx2_db");
  ui_.Clear();
  ui_.QueueAnswer(Button::kYes);
  // Import names the database after the marker's stem, so Saved's record takes the name "Saved"
  // and keeps the source description. No .import-Saved folder is left in the area.
  ASSERT_TRUE(ImportDatabase(out_ + "/Saved.ldx2_db", area_));
  EXPECT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_EQ(DatabaseNames(area_), (std::vector<std::string>{"Plant", "Saved"}));
  const auto record = ReadDatabaseRecordFile(DatabaseRecordPath(area_, "Saved"));
  ASSERT_TRUE(record);
  EXPECT_EQ(GetText(record->name), "Saved");
  EXPECT_EQ(GetText(record->description), "main plant");
  EXPECT_FALSE(fs::exists(area_ + "/.import-Saved"));
}

// The refusals are an empty choice, any path inside the configuration area (including one reached
// through ".."), a name whose .db folder already exists (M1121), and a name starting with a dot
// (M1120).
TEST_F(TransferTest, ExportRefusals) {
  fs::create_directories(out_ + "/Taken.db");
  struct Case {
    std::string chosen;
    std::string message;
  };
  for (const Case& c : {Case{"", "Operation cancelled or name too long"},
                        Case{area_ + "/Inside", "Exporting to working configuration area not allowed"},
                        Case{area_ + "/Plant.db/Deeper", "Exporting to working configuration area not allowed"},
                        Case{out_ + "/../configuration/Dotted", "Exporting to working configuration area not allowed"},
                        Case{out_ + "/Taken", "M1121 " + out_ + "/Taken.db"},
                        Case{out_ + "/.hidden", "M1120 .hidden"}}) {
    SCOPED_TRACE(c.chosen);
    ui_.Clear();
    ui_.QueueAnswer(Button::kYes);
    EXPECT_FALSE(ExportDatabase(area_, "Plant", c.chosen));
    EXPECT_EQ(Errors(), std::vector<std::string>{c.message});
  }
  // No refused export creates a folder in the area, and the existing Taken.db stays empty.
  EXPECT_FALSE(fs::exists(area_ + "/Inside.db"));
  EXPECT_TRUE(fs::is_empty(out_ + "/Taken.db"));
  // A folder whose name only begins like the area is outside it.
  EXPECT_FALSE(IsInsideArea(area_ + "2/x", area_));
  // The area itself with a trailing slash counts as inside.
  EXPECT_TRUE(IsInsideArea(area_ + "/", area_));
}

// A 70-character name is cut to 63 characters for both the marker and the folder. The cut is
// reported in a status window.
TEST_F(TransferTest, LongExportNameIsCutTo63Characters) {
  ui_.QueueAnswer(Button::kYes);
  ASSERT_TRUE(ExportDatabase(area_, "Plant", out_ + "/" + std::string(70, 'x') + ".LDX2_DB"));
  EXPECT_TRUE(fs::exists(out_ + "/" + std::string(63, 'x') + ".LDX2_DB"));
  EXPECT_TRUE(fs::is_directory(out_ + "/" + std::string(63, 'x') + ".db"));
  EXPECT_EQ(ui_.Windows()[0].type, test::RecordedWindow::Type::kStatus);
  EXPECT_EQ(ui_.Windows()[0].text, "Database name truncated due to length restrictions");
}

// A symlink to a file that does not exist makes the copy fail. Neither the .db folder nor the
// marker is left behind.
TEST_F(TransferTest, FailedExportCopyLeavesNoHalfMadeTarget) {
  // A file that cannot be read stops the copy half way.
  const std::string locked = DatabaseFolder(area_, "Plant") + "/S1.sta/locked";
  fs::create_symlink(dir_.File("nowhere"), locked);
  ui_.QueueAnswer(Button::kYes);
  EXPECT_FALSE(ExportDatabase(area_, "Plant", out_ + "/Broken"));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].substr(0, 32), "Error performing the export copy");
  EXPECT_FALSE(fs::exists(out_ + "/Broken.db"));
  EXPECT_FALSE(fs::exists(out_ + "/Broken.LDX2_DB"));
}

// Markers without the extension, a missing marker and a dot-leading name are each refused with one
// message.
TEST_F(TransferTest, ImportRefusals) {
  test::WriteBytes(out_ + "/NoExtension", {});
  test::WriteBytes(out_ + "/Other.txt", {});
  test::WriteBytes(out_ + "/.x.LDX2_DB", {});
  test::WriteBytes(out_ + "/Lonely.LDX2_DB", {});
  struct Case {
    std::string marker;
    std::string message;
  };
  for (const Case& c : {Case{out_ + "/NoExtension", "Specified file must have \".LDX2_DB\" extension"},
                        Case{out_ + "/Other.txt", "Specified file must have \".LDX2_DB\" extension"},
                        Case{out_ + "/Missing.LDX2_DB", "File doesn't exist or is unreadable"},
                        Case{out_ + "/.x.LDX2_DB", "M1120 .x"}}) {
    SCOPED_TRACE(c.marker);
    ui_.Clear();
    ui_.QueueAnswer(Button::kYes);
    EXPECT_FALSE(ImportDatabase(c.marker, area_));
    EXPECT_EQ(Errors(), std::vector<std::string>{c.message});
  }
  // A marker without its folder keeps the database of that name as it was.
  ASSERT_TRUE(CreateDatabase(area_, "Lonely", "kept"));
  ui_.Clear();
  ui_.QueueAnswer(Button::kYes);
  // A marker with no Lonely.db folder beside it fails with M1122 and leaves the existing Lonely
  // database's description "kept" as it was.
  EXPECT_FALSE(ImportDatabase(out_ + "/Lonely.LDX2_DB", area_));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].rfind("M1122 " + out_ + "/Lonely.db", 0), 0u) << Errors()[0];
  EXPECT_EQ(GetText(ReadDatabaseRecord(area_, "Lonely.db").description), "kept");
}

}  // namespace
}  // namespace rz
