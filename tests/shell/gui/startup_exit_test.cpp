// Exit codes of the start-up failures: the built program run as a child,
// and the failures of Begin, which need a click, in process.
#include <gtest/gtest.h>

#include <QProcess>

#include "shell/command_codes.h"
#include "shell_fixture.h"

namespace rz {
namespace {

TEST(Startup, MissingStartFilesEndTheProgramWithMinusOne) {
  struct Case {
    const char* missing;
    const char* message;
  };
  const Case cases[] = {{"bin/Rz300.znc", "Error: Rz300.znc could not be found."},
                        {"bin/help_en.znc", "Error: help_en.znc could not be found."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    test::RunTree tree;
    tree.Remove(c.missing);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("RZ_UNATTENDED", "1");  // message windows to stderr
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QString::fromStdString(tree.Bin()));
    program.start(QString::fromStdString(test::StageBin() + "/configurator"), {});
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 255);  // -1
    EXPECT_TRUE(program.readAllStandardError().contains(c.message));
  }
}

TEST(Startup, BeginFailuresEndTheProgramWithTheirCodes) {
  struct Case {
    const char* missing;
    int exit_code;
    std::string first_error;
  };
  const Case cases[] = {
      {"Database/msg_en.txt", 1, "Unable to find file: \"msg_en.txt\""},
      {"Database/cpuc_en.txt", 1, "Unable to find file: \"cpuc_en.txt\""},
      {"bin/menu.znc", 0, "menu.znc could not be found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    test::ShellFixture f;
    f.tree.Remove(c.missing);
    ASSERT_FALSE(f.shell->Start());
    QTest::mouseClick(FindControl<QPushButton>(f.shell->Splash(), "B_BEGIN"), Qt::LeftButton);
    EXPECT_FALSE(f.shell->Main());
    EXPECT_TRUE(f.shell->Finished());
    EXPECT_EQ(f.shell->ExitCode(), c.exit_code);
    ASSERT_FALSE(f.ui.Errors().empty());
    EXPECT_EQ(f.ui.Errors()[0], c.first_error);
  }
}

}  // namespace
}  // namespace rz
