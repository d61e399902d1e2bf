// Exit codes of the start-up failures: the built program run as a child,
// and the failures of Begin, which need a click, in process.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>

#include <filesystem>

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

TEST(Startup, ProgramShowsTheTextOfADamagedPrivilegeFile) {
  // The program as it is shipped: its own message files, a privilege file
  // with a wrong header, error windows written to standard error.
  test::RunTree tree;
  for (const char* name : {"cpuc_en.txt", "msg_en.txt"})
    std::filesystem::copy_file(test::StageBin() + "/../Database/" + name,
                               tree.Root() + "/Database/" + name);
  tree.Write("bin/ldx.inf", std::string(24, 'x'));
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("RZ_UNATTENDED", "1");
  program.setProcessEnvironment(environment);
  program.setWorkingDirectory(QString::fromStdString(tree.Bin()));
  program.start(QString::fromStdString(test::StageBin() + "/configurator"), {});
  ASSERT_TRUE(program.waitForStarted(20000));
  // The splash window then waits for the user; the test reads until the
  // message has come, or the deadline has passed.
  const QByteArray expected =
      "Error: The privilege file is damaged and was deleted; defaults are used.";
  QByteArray shown;
  QElapsedTimer clock;
  clock.start();
  while (!shown.contains(expected) && clock.elapsed() < 20000 &&
         program.state() == QProcess::Running) {
    program.waitForReadyRead(200);
    shown += program.readAllStandardError();
  }
  program.kill();
  program.waitForFinished(5000);
  EXPECT_TRUE(shown.contains(expected)) << shown.toStdString();
  EXPECT_FALSE(std::filesystem::exists(tree.Bin() + "/ldx.inf"));
}

}  // namespace
}  // namespace rz
