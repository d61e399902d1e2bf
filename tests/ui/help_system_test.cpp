// Help pages per language in the help window.
#include <gtest/gtest.h>

#include <QTextBrowser>

#include "support/recording_ui.h"
#include "ui/gui_support.h"
#include "ui/help_system.h"

namespace rz {
namespace {

QString ShownTitle() {
  QWidget* window = HelpSystem::Instance().Window();
  return window ? window->findChild<QTextBrowser*>("HELP_TEXT")->documentTitle()
                : QString();
}

TEST(HelpSystem, ShowsThePageOfTheContextInTheOpenLanguage) {
  test::RunTree tree;
  test::RecordingUi ui;
  HelpSystem& help = HelpSystem::Instance();
  ASSERT_TRUE(help.Open("en", true));
  ASSERT_TRUE(help.Show("HELP_PASSWORD"));
  EXPECT_EQ(ShownTitle(), "Password");
  EXPECT_TRUE(help.Window()->isVisible());

  // The open window follows a language switch.
  ASSERT_TRUE(help.Open("de", true));
  EXPECT_EQ(ShownTitle(), "Passwort");
  EXPECT_FALSE(help.Show("HELP_NO_SUCH_PAGE"));

  // A missing file is reported and the old help stays.
  tree.Remove("bin/help_fr.znc");
  EXPECT_FALSE(help.Open("fr", true));
  ASSERT_EQ(ui.Errors().size(), 1u);
  EXPECT_EQ(ui.Errors()[0], "Unable to find file: \"help_fr.znc\"");
  EXPECT_EQ(help.Code(), "de");
  ASSERT_TRUE(help.Show("HELP_MODIFY_PASSWORD"));
  EXPECT_EQ(ShownTitle(), "Passwörter ändern");
  help.Close();
  EXPECT_FALSE(help.IsOpen());
}

}  // namespace
}  // namespace rz
