// A run-time tree with message texts, a recording user interface and the
// shell started on it, for the tests of the shell's windows.
#pragma once

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "shell/main_window.h"
#include "shell/menu_binder.h"
#include "shell/shell_application.h"
#include "support/recording_ui.h"
#include "ui/find_control.h"
#include "ui/gui_support.h"

namespace rz::test {

// The texts the tests compare against, one per number they show.
inline const std::map<int, std::string> kCpucTexts = {
    {102, "%s - RZ 300"}, {133, "Read Only"}, {134, "User"}, {135, "Master"},
    {136, "Super"}, {137, "Top Level"}, {161, "Reverting to read only"},
    {288, "Privilege file too short"}, {289, "Privilege file damaged"}};
inline const std::map<int, std::string> kZducTexts = {
    {55, "Fault"}, {45, "Sensor library %s unreadable"}, {402, "Password"}, {405, "User"}, {406, "Master"}, {441, "Read Only"},
    {442, "Super"}, {443, "Wrong password"}, {411, "Passwords differ"}};

// A sensor library of one vibration and one speed sensor.
inline const char* kSensorLibrary =
    "FAMILY: AC\nSENSTYPE: Probe A 7\nCONDTYPE: Driver\nVICSR: 100\nENDTYPE\n"
    "FAMILY: SPD\nSENSTYPE: Pickup\nCONDTYPE: None\nPWN: 60\nENDTYPE\n";

struct ShellFixture {
  explicit ShellFixture(std::vector<std::string> arguments = {}) {
    tree.WriteMessages("en", kCpucTexts, kZducTexts);
    tree.Write("Database/sens_rz.txt", kSensorLibrary);
    ShellOptions options{std::move(arguments), [this] { return now; }, false};
    shell = std::make_unique<ShellApplication>(options);
  }
  ~ShellFixture() {
    // A main window closed by Exit is deleted by a queued call of the
    // shell; run it before the shell goes, or the window and the message
    // tables it holds open would outlive the test.
    QCoreApplication::sendPostedEvents();
    const bool quit = shell && shell->Finished();
    shell.reset();
    // The shell's exit asked the event loop to quit; with no loop running
    // that request waits and would end the next test's modal windows at
    // once. A loop run to its end takes the request away.
    if (quit) {
      QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
      QCoreApplication::exec();
    }
  }

  // Starts the shell and clicks Begin on the splash window.
  void Begin() {
    ASSERT_FALSE(shell->Start());
    QTest::mouseClick(FindControl<QPushButton>(shell->Splash(), "B_BEGIN"), Qt::LeftButton);
    ASSERT_TRUE(shell->Main());
  }
  // Triggers the menu entry of `command`, as a click on it does.
  void Menu(int command) {
    QAction* action = shell->Main()->Binder().MenuAction(command);
    ASSERT_TRUE(action) << command;
    ASSERT_TRUE(action->isEnabled()) << command;
    action->trigger();
  }

  RunTree tree;
  RecordingUi ui;
  int64_t now = 1000;
  std::unique_ptr<ShellApplication> shell;
};

// Types into the password dialog and presses OK.
inline void EnterPassword(QWidget* dialog, const QString& text) {
  auto* field = dialog->findChild<QLineEdit*>("E_PASSWORD");
  field->clear();
  QTest::keyClicks(field, text);
  QTest::mouseClick(dialog->findChild<QPushButton*>("B_OK"), Qt::LeftButton);
}

}  // namespace rz::test
