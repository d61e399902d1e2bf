// The splash window: options, language switch, help, Begin, the privilege file.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QTextBrowser>

#include <filesystem>

#include "base/privilege_level.h"
#include "shell/privilege_record.h"
#include "shell/splash_window.h"
#include "shell_fixture.h"
#include "ui/help_system.h"

namespace rz {
namespace {

struct Labels {
  std::string list, begin, help;
};

// Reads the caption of the language list and of the Begin and Help buttons, so that one call shows
// which language a splash window ended up in.
Labels Shown(QWidget* splash) {
  return {FindControl<QLabel>(splash, "P_LANGUAGE")->text().toStdString(),
          FindControl<QPushButton>(splash, "B_BEGIN")->text().toStdString(),
          FindControl<QPushButton>(splash, "B_HELP")->text().toStdString()};
}

// Each case starts its own shell but never clicks Begin, so only the splash window, the privilege
// level and the recorded errors are checked. When two language options are given, the later one
// wins ("-lfr" after "-lde" gives "Langue"). "-LDE" is refused and leaves English, while "-Lde" is
// accepted and still reports the unknown "-x". Only the "-P" case expects level 4; every other
// case expects 0.
TEST(SplashWindow, CommandLineOptionsChooseTheLanguageAndLevel) {
  struct Case {
    std::vector<std::string> arguments;
    std::string list_label;
    int level;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {{}, "Language", 0, {}},
      {{"-lde", "-lfr"}, "Langue", 0, {}},
      {{"-LDE"}, "Language", 0, {"Language not found: \"DE\""}},
      {{"-Lde", "-x"}, "Sprache", 0, {"Unknown command line option: -x"}},
      {{"-PFENWICK9"}, "Language", 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "none" : c.arguments[0]);
    test::ShellFixture fixture(c.arguments);
    ASSERT_FALSE(fixture.shell->Start());
    QWidget* splash = fixture.shell->Splash();
    EXPECT_EQ(splash->windowTitle(),
              "RZ 300 Series Configuration Software (V1.4.002)");
    EXPECT_EQ(Shown(splash).list, c.list_label);
    EXPECT_EQ(CurrentPrivilegeLevel(), c.level);
    EXPECT_EQ(fixture.ui.Errors(), c.errors);
  }
}

TEST(SplashWindow, FrenchFromTheOptionsShowsEveryLabelInFrench) {
  test::ShellFixture fixture({"-lde", "-lfr"});
  ASSERT_FALSE(fixture.shell->Start());
  const Labels labels = Shown(fixture.shell->Splash());
  EXPECT_EQ(labels.list, "Langue");
  EXPECT_EQ(labels.begin, "Commencer");
  EXPECT_EQ(labels.help, "Aide");
  // Row 2 of the language list is French, the same index that Begin writes to the privilege file.
  EXPECT_EQ(FindControl<QListWidget>(fixture.shell->Splash(), "E_LANGUAGE")->currentRow(), 2);
}

TEST(SplashWindow, ClickingALanguageSwitchesLabelsAndHelp) {
  test::ShellFixture fixture;
  ASSERT_FALSE(fixture.shell->Start());
  QWidget* splash = fixture.shell->Splash();
  auto* list = FindControl<QListWidget>(splash, "E_LANGUAGE");
  splash->show();
  // The click goes to the viewport at the centre of row 1, as a real mouse click would, so the
  // list's own selection handling switches the language.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(Shown(splash).begin, "Anfang");
  QTest::mouseClick(FindControl<QPushButton>(splash, "B_HELP"), Qt::LeftButton);
  QWidget* help = HelpSystem::Instance().Window();
  ASSERT_TRUE(help && help->isVisible());
  EXPECT_EQ(help->findChild<QTextBrowser*>("HELP_TEXT")->documentTitle(), "Programmstart");

  // Without its help file French is still chosen; German help stays.
  fixture.tree.Remove("bin/help_fr.znc");
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(2)).center());
  EXPECT_EQ(Shown(splash).begin, "Commencer");
  EXPECT_EQ(fixture.ui.Errors(),
            (std::vector<std::string>{"Unable to find file: \"help_fr.znc\"",
                                      "help_fr.znc could not be found."}));
  EXPECT_EQ(HelpSystem::Instance().Code(), "de");
}

TEST(SplashWindow, BeginWritesTheLanguageAndOpensTheMainWindow) {
  test::ShellFixture fixture({"-lfr"});
  // French message files are written here so that the main window's title is formatted from
  // message 102 "%s - RZ 300". The saved privilege record must then hold language index 2.
  fixture.tree.WriteMessages("fr", test::kCpucTexts, test::kZducTexts);
  fixture.Begin();
  EXPECT_EQ(fixture.shell->Main()->LanguageCode(), "fr");
  EXPECT_EQ(fixture.shell->Main()->Window()->windowTitle(), "LDX1 - RZ 300");
  const PrivilegeFileResult saved = ReadPrivilegeFile();
  EXPECT_EQ(saved.status, PrivilegeFileStatus::kRead);
  EXPECT_EQ(saved.record.language_index, 2);
}

TEST(SplashWindow, DamagedPrivilegeFileIsShownWithTheTextsOfTheMessageFiles) {
  // No table is registered by hand: the texts come from the message files
  // of the run-time tree, as they do when the program starts.
  struct Case {
    const char* what;
    size_t size;
    uint32_t kind;
    std::string text;
    bool deleted;
  };
  // A full-size record with a wrong kind marker is reported as damaged and its file deleted. A
  // 100-byte file with the right marker is reported as too short and kept.
  const Case cases[] = {
      {"wrong kind marker", sizeof(PrivilegeRecord), 0x07070708, "Privilege file damaged", true},
      {"header only", 100, 0x07070707, "Privilege file too short", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ShellFixture fixture;
    PrivilegeRecord record = DefaultPrivilegeRecord();
    record.header.kind = c.kind;
    // Index 1 would select German; the final "Language" check shows that a rejected file is not
    // used and the defaults apply.
    record.language_index = 1;
    fixture.tree.Write("bin/ldx.inf",
                       std::string(reinterpret_cast<const char*>(&record), c.size));
    ASSERT_FALSE(fixture.shell->Start());
    ASSERT_EQ(fixture.ui.Windows().size(), 1u);
    const test::RecordedWindow& shown = fixture.ui.Windows()[0];
    EXPECT_EQ(shown.type, test::RecordedWindow::Type::kError);
    EXPECT_EQ(shown.text, c.text);
    EXPECT_EQ(shown.title, "Fault") << "titled by message 55 of the card table";
    EXPECT_EQ(std::filesystem::exists(fixture.tree.Bin() + "/ldx.inf"), !c.deleted);
    EXPECT_EQ(Shown(fixture.shell->Splash()).list, "Language") << "defaults";
  }
}

TEST(SplashWindow, ErrorWindowsSpeakTheLanguageChosen) {
  test::ShellFixture fixture({"-lde"});
  // German has only message 55, which titles the error windows, and both help files are removed.
  // Starting the shell therefore records exactly two windows.
  fixture.tree.WriteMessages("de", {}, {{55, "Fehler"}});
  fixture.tree.Remove("bin/help_de.znc");
  fixture.tree.Remove("bin/help_fr.znc");
  ASSERT_FALSE(fixture.shell->Start());
  ASSERT_EQ(fixture.ui.Windows().size(), 2u);
  EXPECT_EQ(fixture.ui.Windows()[0].text, "Unable to find file: \"help_de.znc\"");
  EXPECT_EQ(fixture.ui.Windows()[0].title, "Fehler");

  // French has no message files in this tree: the literal title, and no
  // German table left behind.
  fixture.ui.Clear();
  // Splash returns a plain widget; the cast reaches ApplyLanguage so the language can be switched
  // without a click.
  auto* splash = static_cast<SplashWindow*>(fixture.shell->Splash());
  splash->ApplyLanguage(2);
  ASSERT_EQ(fixture.ui.Windows().size(), 2u);
  // With no French message files the title stays literal, which shows that the German table was
  // released.
  EXPECT_EQ(fixture.ui.Windows()[0].title, "Error Window");
}

}  // namespace
}  // namespace rz
