// Start-up rules: resource files and exit codes, search path, splash start, message tables.
#include "shell/startup_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/messages.h"
#include "base/privilege_level.h"
#include "base/search_path.h"
#include "english_messages.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

class StartupRulesTest : public ::testing::Test {
 protected:
  // Builds bin and Database side by side in the temp root and starts in bin, so "../Database"
  // reaches the sibling folder. The shared search path and message tables are emptied first.
  StartupRulesTest() {
    SearchPath::Instance().Clear();
    MessageTables::Instance().Clear();
    std::filesystem::create_directories("bin");
    std::filesystem::create_directories("Database");
    std::filesystem::current_path("bin");
  }
  ~StartupRulesTest() override {
    SearchPath::Instance().Clear();
    MessageTables::Instance().Clear();
    // PrepareSplash changes the global level, so it is reset here.
    SetPrivilegeLevel(kReadOnly);
  }
  // Paths are relative to the temp root, not to bin.
  void Touch(const std::string& name) { dir_.Write(name, "x"); }

  test::TempDir dir_;
  test::RecordingUi ui_;
};

TEST_F(StartupRulesTest, ResourceFilesAndExitCodes) {
  const struct {
    std::vector<const char*> present;
    std::optional<StartupFailure> start;
    std::optional<StartupFailure> main_window;
  } cases[] = {
      {{}, StartupFailure{"Rz300.znc could not be found.", "Error", -1},
       StartupFailure{"Rz300.znc could not be found.", "Error", 0}},
      {{"Rz300.znc"}, StartupFailure{"help_en.znc could not be found.", "Error", -1},
       StartupFailure{"menu.znc could not be found.", "Error", 0}},
      {{"Rz300.znc", "help_en.znc"}, std::nullopt,
       StartupFailure{"menu.znc could not be found.", "Error", 0}},
      {{"Rz300.znc", "help_en.znc", "menu.znc"}, std::nullopt, std::nullopt},
  };
  // Files touched in one case stay for the later ones, so each case adds to the last. The start
  // check wants Rz300.znc, then help_en.znc, and fails with -1. The main-window check wants
  // Rz300.znc, then menu.znc, and fails with 0.
  for (const auto& c : cases) {
    for (const char* name : c.present) Touch(std::string("bin/") + name);
    EXPECT_EQ(CheckStartFiles(), c.start);
    EXPECT_EQ(CheckMainWindowFiles(), c.main_window);
  }
  // The checks only return the failure; ShowStartupFailure shows it as one window with that text
  // and title.
  EXPECT_TRUE(ui_.Windows().empty()) << "the caller shows the failure";
  ShowStartupFailure({"menu.znc could not be found.", "Error", 0});
  ASSERT_EQ(ui_.Windows().size(), 1u);
  EXPECT_EQ(ui_.Windows()[0].text, "menu.znc could not be found.");
  EXPECT_EQ(ui_.Windows()[0].title, "Error");
}

TEST_F(StartupRulesTest, SearchPathAndConfigurationArea) {
  AddStartSearchPath();
  // Called a second time to show the folders are added only once.
  AddStartSearchPath();
  EXPECT_EQ(SearchPath::Instance().Folders(),
            (std::vector<std::string>{"../Database", "../Image"}));
  const std::filesystem::path root =
      std::filesystem::canonical(dir_.Path());
  // The configuration area is the parent of bin, with its path made canonical.
  EXPECT_EQ(ResolveConfigurationArea(), (root / "configuration").string());
}

TEST_F(StartupRulesTest, HelpFileOfALanguage) {
  AddStartSearchPath();
  Touch("Database/help_de.znc");
  // Found through the search path and returned as that relative path.
  EXPECT_EQ(FindHelpFile("de"), "../Database/help_de.znc");
  EXPECT_TRUE(ui_.Windows().empty());
  // A missing help file gives nullopt and these two errors, in this order.
  EXPECT_EQ(FindHelpFile("fr"), std::nullopt);
  EXPECT_EQ(ui_.Errors(), (std::vector<std::string>{
                              "Unable to find file: \"help_fr.znc\"",
                              "help_fr.znc could not be found."}));
}

TEST_F(StartupRulesTest, SplashStartsReadOnlyWithTheSavedLanguageThenTheOptions) {
  PrivilegeRecord saved = DefaultPrivilegeRecord();
  saved.language_index = 1;
  saved.privilege_level = 3;
  {
    test::EnglishMessages messages;
    ASSERT_TRUE(WritePrivilegeFile(saved));
  }
  SetPrivilegeLevel(kSuper);
  // With no options, the language comes from the file and the level is read-only, though the file
  // held 3 and Super was in force.
  SplashStart start = PrepareSplash({});
  EXPECT_EQ(start.language_index, 1);
  EXPECT_EQ(CurrentPrivilegeLevel(), kReadOnly) << "whatever the file held";

  // A known code after "-l" picks that language (fr is index 2); the -P option given here raises
  // the level to top level.
  start = PrepareSplash({"-lfr", "-PFENWICK9"});
  EXPECT_EQ(start.language_index, 2);
  EXPECT_EQ(CurrentPrivilegeLevel(), kTopLevel);

  // Each call starts from read-only again; an unknown code keeps the saved language and is
  // reported.
  start = PrepareSplash({"-lxx"});
  EXPECT_EQ(start.language_index, 1) << "an unknown code keeps the language";
  EXPECT_EQ(CurrentPrivilegeLevel(), kReadOnly);
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"Language not found: \"xx\""});
}

TEST_F(StartupRulesTest, MessageTablesOfTheLanguage) {
  AddStartSearchPath();
  for (const char* name : {"cpuc_en.txt", "msg_en.txt"}) {
    std::filesystem::copy_file(std::string(RZ_RESOURCE_DIR) + "/database/" + name,
                               dir_.File(std::string("Database/") + name));
  }
  {
    // Loading both tables of a language succeeds with exit code 0. They are given back when the
    // object ends, so both reference counts drop to 0.
    LanguageMessages messages("en");
    EXPECT_TRUE(messages.ok());
    EXPECT_EQ(messages.ExitCode(), 0);
    EXPECT_EQ(MessageText(kZducMessages, 443), "Wrong password.");
    EXPECT_EQ(MessageText(kCpucMessages, 102),
              "%s - RZ 300 Series Configuration Software");
  }
  EXPECT_EQ(MessageTables::Instance().References(kCpucMessages), 0);
  EXPECT_EQ(MessageTables::Instance().References(kZducMessages), 0);

  // A missing file ends the program with exit code 1; the table already
  // opened for it is given back.
  std::filesystem::copy_file(dir_.File("Database/msg_en.txt"),
                             dir_.File("Database/msg_de.txt"));
  // msg_de.txt exists but cpuc_de.txt does not.
  LanguageMessages german("de");
  EXPECT_FALSE(german.ok());
  EXPECT_EQ(german.ExitCode(), 1);
  EXPECT_EQ(ui_.Errors(),
            std::vector<std::string>{"Unable to find file: \"cpuc_de.txt\""});
  EXPECT_EQ(MessageTables::Instance().References(kZducMessages), 0);
}

}  // namespace
}  // namespace rz
