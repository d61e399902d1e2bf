// The main window: privilege menu and password dialogs, the idle rule, the
// card tool bar, the serial port choice across runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QToolBar>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/privilege_level.h"
#include "shell/command_codes.h"
#include "shell/menu_binder.h"
#include "shell/privilege_record.h"
#include "shell_fixture.h"
#include "support/plant_builder.h"

namespace rz {
namespace {

// Returns the text of the privilege level label in the main window.
QString LevelShown(test::ShellFixture& f) {
  return FindControl<QLabel>(f.shell->Main()->Window(), "E_PRIVILEGE_LEVEL")->text();
}

TEST(MainWindow, RaisingAsksForThePasswordLoweringDoesNot) {
  test::ShellFixture f;
  f.Begin();
  EXPECT_EQ(LevelShown(f), "Read Only");

  // Set in the dialog handler after the wrong password; true when the dialog stayed open.
  bool stayed_open = false;
  test::OnModal("PasswordDialog", [&](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Password (Master)");
    test::EnterPassword(dialog, "lark");  // the user password, not master's
    stayed_open = dialog->isVisible();
    // The right password then closes the dialog and raises the level.
    test::EnterPassword(dialog, kDefaultMasterPassword);
  });
  f.Menu(kCmdSetMaster);
  EXPECT_TRUE(stayed_open);
  EXPECT_EQ(f.ui.Errors(), std::vector<std::string>{"Wrong password"});
  // The master level is 2.
  EXPECT_EQ(CurrentPrivilegeLevel(), 2);
  EXPECT_EQ(LevelShown(f), "Master");
  EXPECT_TRUE(f.shell->Main()->Binder().MenuAction(kCmdSetMaster)->isChecked());

  f.Menu(kCmdSetUser);  // lower: no dialog
  EXPECT_EQ(CurrentPrivilegeLevel(), 1);

  // Cancel keeps the level, and the menu shows the level in force.
  test::OnModal("PasswordDialog", [](QWidget* dialog) {
    // Cancel leaves the level at 1, and the checked menu entry goes back to User.
    QTest::mouseClick(dialog->findChild<QPushButton*>("B_CANCEL"), Qt::LeftButton);
  });
  f.Menu(kCmdSetSuper);
  EXPECT_EQ(CurrentPrivilegeLevel(), 1);
  EXPECT_TRUE(f.shell->Main()->Binder().MenuAction(kCmdSetUser)->isChecked());

  test::OnModal("PasswordDialog", [](QWidget* d) { test::EnterPassword(d, "mauve gate"); });
  f.Menu(kCmdSetSuper);
  // The right super password gives level 3, with no dialog needed for the user password first.
  EXPECT_EQ(CurrentPrivilegeLevel(), 3);
}

TEST(MainWindow, PasswordFieldTakesNoMoreThanTheStoredBytes) {
  // Fifteen "é" fill the 31 bytes a password keeps; a sixteenth typed is
  // refused, so what the user types is what was stored.
  const QString e = QString::fromUtf8("\xC3\xA9");
  test::ShellFixture f;
  f.Begin();
  // Sixteen é are given to the store; the level of 1 expected after typing fifteen shows the
  // stored value holds fifteen.
  SetStoredPassword(f.shell->Record(), 1, e.repeated(16).toStdString());
  QString typed;
  test::OnModal("PasswordDialog", [&](QWidget* dialog) {
    auto* field = dialog->findChild<QLineEdit*>("E_PASSWORD");
    // Key presses that carry the letter, as a keyboard with "é" sends them.
    for (int i = 0; i < 16; ++i) {
      // Key_unknown with the letter as the event's text, so the field takes the character only
      // from the text.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, e);
      QApplication::sendEvent(field, &press);
    }
    typed = field->text();
    QTest::mouseClick(dialog->findChild<QPushButton*>("B_OK"), Qt::LeftButton);
    // A refused password keeps the dialog open: cancel it, the test has failed.
    if (dialog->isVisible())
      QTest::mouseClick(dialog->findChild<QPushButton*>("B_CANCEL"), Qt::LeftButton);
  });
  f.Menu(kCmdSetUser);
  // Fifteen é, 30 bytes, is all the field accepted.
  EXPECT_EQ(typed, e.repeated(15));
  EXPECT_EQ(CurrentPrivilegeLevel(), 1);
  EXPECT_TRUE(f.ui.Errors().empty());
}

TEST(MainWindow, PasswordChangeAsksTheCurrentPasswordAndWritesTheFile) {
  test::ShellFixture f;
  f.Begin();
  SetPrivilegeLevel(kSuper);
  f.shell->Main()->Dispatch(kCmdSetSuper);  // same level: display follows
  // The nested handler waits for the change dialog that opens once the current password is
  // accepted.
  test::OnModal("PasswordDialog", [&](QWidget* d) {
    test::EnterPassword(d, kDefaultSuperPassword);
    test::OnModal("ModifyPasswordDialog", [&](QWidget* m) {
      // At super level the super password field can be changed too.
      EXPECT_TRUE(m->findChild<QLineEdit*>("E_SUPER_NEW")->isEnabled());
      QTest::keyClicks(m->findChild<QLineEdit*>("E_USER_NEW"), "robin");
      // "robim" differs from "robin"; one backspace and an "n" then make the confirmation match.
      QTest::keyClicks(m->findChild<QLineEdit*>("E_USER_CONFIRM"), "robim");
      QTest::mouseClick(m->findChild<QPushButton*>("B_OK"), Qt::LeftButton);
      EXPECT_TRUE(m->isVisible()) << "confirmation differs: stays open";
      QTest::keyClick(m->findChild<QLineEdit*>("E_USER_CONFIRM"), Qt::Key_Backspace);
      QTest::keyClicks(m->findChild<QLineEdit*>("E_USER_CONFIRM"), "n");
      QTest::mouseClick(m->findChild<QPushButton*>("B_OK"), Qt::LeftButton);
    });
  });
  f.Menu(kCmdChangePasswords);
  EXPECT_EQ(f.ui.Errors(), std::vector<std::string>{"Passwords differ"});
  // The file is read back to see the user password changed and the master password kept.
  const PrivilegeFileResult saved = ReadPrivilegeFile();
  ASSERT_EQ(saved.status, PrivilegeFileStatus::kRead);
  EXPECT_EQ(StoredPassword(saved.record, 1), "robin");
  EXPECT_EQ(StoredPassword(saved.record, 2), kDefaultMasterPassword);
}

TEST(MainWindow, IdleForMoreThan1800SecondsRevertsToReadOnlyOnce) {
  test::ShellFixture f;
  f.Begin();
  SetPrivilegeLevel(kMaster);
  f.Menu(kCmdSetMaster);  // same level: no dialog, display follows
  // Input counts as activity wherever it happens.
  f.now += 1799;
  QTest::keyClick(f.shell->Main()->Window(), Qt::Key_A);
  f.now += 1801;
  // The revert is waited for by polling for up to 5000 ms, as it does not happen inside the key
  // press.
  QTRY_COMPARE_WITH_TIMEOUT(CurrentPrivilegeLevel(), 0, 5000);
  // Exactly one information message is shown, so the revert was reported only once.
  EXPECT_EQ(f.ui.Informations(), std::vector<std::string>{"Reverting to read only"});
  EXPECT_EQ(LevelShown(f), "Read Only");
  EXPECT_TRUE(f.shell->Main()->Binder().MenuAction(kCmdSetReadOnly)->isChecked());
}

TEST(MenuBinder, CardToolBarOffersSendCfgFromUserLevelOn) {
  // Level 0 is read only, level 1 is user.
  for (int level : {0, 1}) {
    SCOPED_TRACE(level);
    QMenuBar menu_bar;
    QToolBar tool_bar;
    std::vector<int> sent;
    // The callback records each command a tool bar click sends.
    MenuBinder binder(&menu_bar, &tool_bar, [&](int c) { sent.push_back(c); });
    MenuContext context;
    context.selection = SelectionKind::kCard;
    context.level = level;
    binder.Render(BuildMenuBar(context));
    // The tool bar is shown, so its button for the action can take the mouse click.
    tool_bar.show();
    QAction* send = binder.ToolAction(kCmdSendCfg);
    EXPECT_EQ(send != nullptr, level >= 1);
    EXPECT_TRUE(binder.ToolAction(kCmdRefresh));
    if (send) {
      QTest::mouseClick(tool_bar.widgetForAction(send), Qt::LeftButton);
      EXPECT_EQ(sent, std::vector<int>{kCmdSendCfg});
    }
  }
}

TEST(MainWindow, SerialPortChoiceIsCheckedAgainAfterARestart) {
  std::string file_bytes;
  {
    test::ShellFixture f;
    f.Begin();
    // The communication menu belongs to a selected card, which the tree
    // offers later: the command comes by number, as the menu sends it.
    f.shell->Main()->Dispatch(kCmdSerialCom3);
    f.Menu(kCmdExit);
    EXPECT_TRUE(f.shell->Finished());
    EXPECT_EQ(f.shell->ExitCode(), 0);
    // The file is read only after Main() becomes null, that is once the window of the first run is
    // gone.
    QTRY_VERIFY_WITH_TIMEOUT(!f.shell->Main(), 5000);
    // The next run reads the record the first one wrote.
    std::ifstream in(f.tree.Bin() + "/ldx.inf", std::ios::binary);
    file_bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  test::ShellFixture next;
  // The saved file is exactly one PrivilegeRecord in size.
  ASSERT_EQ(file_bytes.size(), sizeof(PrivilegeRecord));
  // The bytes are written into the next fixture's own tree, which starts separate from the first.
  next.tree.Write("bin/ldx.inf", file_bytes);
  next.Begin();
  EXPECT_EQ(next.shell->Record().serial_port, 3);
  QMenuBar menu_bar;
  QToolBar tool_bar;
  MenuBinder binder(&menu_bar, &tool_bar, [](int) {});
  MenuContext card;
  card.selection = SelectionKind::kCard;
  // The card context takes the port from the restored record, so the checked entry shows the
  // choice made in the first run.
  card.serial_port = next.shell->Record().serial_port;
  binder.Render(BuildMenuBar(card));
  ASSERT_TRUE(binder.MenuAction(kCmdSerialCom3));
  EXPECT_TRUE(binder.MenuAction(kCmdSerialCom3)->isChecked());
  EXPECT_FALSE(binder.MenuAction(kCmdSerialNone)->isChecked());
}

TEST(MainWindow, TreeViewChosenIsTheViewOfTheNextRun) {
  std::string file_bytes;
  {
    test::ShellFixture f;
    // The plant view is offered for a database that has monitored points.
    std::filesystem::create_directories(f.tree.Root() + "/configuration");
    const test::PlantBuilder plant(f.tree.Root() + "/configuration");
    plant.Database("Plant1");
    plant.ChannelBoard(plant.Rack("Plant1", "R1"), 9, "FAN");
    f.Begin();
    EXPECT_EQ(f.shell->Main()->View(), TreeView::kArchitectural);
    // The plant view is offered because R1's channel board gives Plant1 a monitored point.
    f.Menu(kCmdPlantView);
    EXPECT_TRUE(f.shell->Main()->Binder().MenuAction(kCmdPlantView)->isChecked());
    f.Menu(kCmdExit);
    QTRY_VERIFY_WITH_TIMEOUT(!f.shell->Main(), 5000);
    std::ifstream in(f.tree.Bin() + "/ldx.inf", std::ios::binary);
    file_bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_EQ(file_bytes.size(), sizeof(PrivilegeRecord));
  EXPECT_EQ(file_bytes[24], 1) << "plant view at offset 24";
  test::ShellFixture next;
  next.tree.Write("bin/ldx.inf", file_bytes);
  next.Begin();
  EXPECT_EQ(next.shell->Main()->View(), TreeView::kPlant);
  QAction* plant = next.shell->Main()->Binder().MenuAction(kCmdPlantView);
  ASSERT_TRUE(plant);
  EXPECT_TRUE(plant->isChecked());
  // Only one of the two view entries is checked.
  EXPECT_FALSE(next.shell->Main()->Binder().MenuAction(kCmdArchitecturalView)->isChecked());
}

TEST(MainWindow, SensorLibraryIsLoadedWhenTheWindowIsBuilt) {
  test::ShellFixture f;
  f.Begin();
  const SensorLibrary& sensors = f.shell->Main()->Sensors();
  // The sensor library in the fixture's tree holds one AC entry and one speed entry.
  ASSERT_EQ(sensors.Count(kFamilyAc), 1);
  EXPECT_EQ(sensors.Entry(kFamilyAc, 0)->sensor_type, "Probe A 7");
  ASSERT_EQ(sensors.Count(kFamilySpeed), 1);
  EXPECT_EQ(sensors.Entry(kFamilySpeed, 0)->wheel_number, 60);
  EXPECT_TRUE(f.ui.Errors().empty());
}

TEST(MainWindow, MissingSensorLibraryIsReportedAndTheProgramGoesOn) {
  test::ShellFixture f;
  // The library file is removed before Begin, so loading it fails while the window is built.
  f.tree.Remove("Database/sens_rz.txt");
  f.Begin();
  EXPECT_EQ(f.ui.Errors(), std::vector<std::string>{"Unable to find file: \"sens_rz.txt\""});
  EXPECT_TRUE(f.shell->Main()->Sensors().Entries().empty());
  // The error is reported, the library is empty, and the program keeps running.
  EXPECT_FALSE(f.shell->Finished());
}

}  // namespace
}  // namespace rz
