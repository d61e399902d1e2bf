// Finding data files: the most recently added folder first, then the bare
// name, and the report of a miss.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/search_path.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

class FindFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SearchPath::Instance().Clear();
    dir_.Write("bin/.keep", "");
    dir_.Write("Database/both.txt", "database");
    dir_.Write("Image/both.txt", "image");
    dir_.Write("Database/only_db.txt", "");
    dir_.Write("bin/here.txt", "");
    dir_.Write("bin/both.txt", "current");
    dir_.Write("Image/Zdu4.bmp/.keep", "");  // a folder is not a file
    // Laid out as the run-time tree: working in bin/, folders relative to it.
    std::filesystem::current_path(dir_.File("bin"));
    SearchPath::Instance().Add("../Database");
    SearchPath::Instance().Add("../Image");
  }
  void TearDown() override { SearchPath::Instance().Clear(); }
  test::TempDir dir_;
  test::RecordingUi ui_;
};

TEST_F(FindFileTest, TriesTheLastAddedFolderFirstThenTheBareName) {
  EXPECT_EQ(FindFile("both.txt"), "../Image/both.txt");
  EXPECT_EQ(FindFile("only_db.txt"), "../Database/only_db.txt");
  EXPECT_EQ(FindFile("here.txt"), "here.txt");
  SearchPath::Instance().Clear();
  EXPECT_EQ(FindFile("both.txt"), "both.txt");
  EXPECT_TRUE(ui_.Windows().empty());
}

TEST_F(FindFileTest, AMissReportsTheNameOnlyWhenAsked) {
  EXPECT_EQ(FindFile("Zdu4.bmp", false), std::nullopt);
  EXPECT_TRUE(ui_.Windows().empty());
  EXPECT_EQ(FindFile("sens_en.txt"), std::nullopt);
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"Unable to find file: \"sens_en.txt\""});
}

TEST_F(FindFileTest, FolderWithATrailingSeparatorJoinsWithoutADoubleOne) {
  SearchPath::Instance().Add("../Database/");
  EXPECT_EQ(FindFile("only_db.txt"), "../Database/only_db.txt");
  EXPECT_EQ(SearchPath::Instance().Folders(),
            (std::vector<std::string>{"../Database", "../Image", "../Database/"}));
}

}  // namespace
}  // namespace rz
