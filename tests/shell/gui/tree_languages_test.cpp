// The tree's dialogs, the database window and the tree's own texts in each
// language: every label shows its message of the language, whole.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

#include "base/messages.h"
#include "shell/database_window.h"
#include "tree_fixture.h"

namespace rz {
namespace {

using test::TreeFixture;

// A missing message gives "?", so an absent text makes the comparison fail rather than match an
// empty label.
QString Cpuc(int number) {
  return QString::fromStdString(MessageText(kCpucMessages, number).value_or("?"));
}

// Labels and buttons of `window` show their whole text.
void ExpectNothingCut(QWidget* window) {
  // Hidden labels and empty labels are skipped. A label narrower than its minimum size hint cannot
  // show its whole text in that language.
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty()) continue;
    EXPECT_GE(label->width(), label->minimumSizeHint().width()) << label->objectName().toStdString();
  }
  // Buttons are checked the same way, except that an empty text is not skipped.
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    if (!button->isVisible()) continue;
    EXPECT_GE(button->width(), button->minimumSizeHint().width())
        << button->objectName().toStdString();
  }
}

// With RZ_SCREENSHOTS set, the main window as it stands, for review: the
// recorder saves a window only when it is first shown.
void SaveForReview(TreeFixture& f, const std::string& name) {
  // Does nothing unless RZ_SCREENSHOTS is set. The file is named folder/name_language.png, because
  // the test's parameter value is the language code.
  const QByteArray folder = qgetenv("RZ_SCREENSHOTS");
  if (folder.isEmpty()) return;
  QCoreApplication::processEvents();  // tool buttons are laid out lazily
  f.Main().Window()->grab().save(QStringLiteral("%1/%2_%3.png")
                                     .arg(QString::fromUtf8(folder), QString::fromStdString(name),
                                          QString::fromUtf8(::testing::UnitTest::GetInstance()
                                                                ->current_test_info()
                                                                ->value_param())));
}

// The parameter is a language code, which is passed to TreeFixture to choose the message files.
class TreeLanguage : public ::testing::TestWithParam<const char*> {};

TEST_P(TreeLanguage, DialogsAndWindowsSpeakTheLanguage) {
  // Builds database Plant1 with rack R1 holding one card, and station S1. The 4 given to `Card` is
  // also the argument of message 56 checked below.
  TreeFixture f(GetParam());
  f.plant.Database("Plant1");
  f.plant.Card(f.plant.Rack("Plant1", "R1"), 4);
  f.plant.Station("Plant1", "S1");
  f.Begin();
  f.Level(kSuper);

  // The database window and its one tab.
  QWidget* database = f.Main().Database()->Widget();
  EXPECT_EQ(FindControl<QTabWidget>(database, "DatabaseNote")->tabText(0), Cpuc(74));
  EXPECT_EQ(FindControl<QLabel>(database, "P_DESC")->text(), Cpuc(25));
  ExpectNothingCut(database);

  // The tree's card entries.
  QTreeWidgetItem* card = f.Item({"Plant1", "R1"})->child(0);
  EXPECT_EQ(card->text(0).toStdString(), MessageOr(kCpucMessages, 56, "", 4));
  EXPECT_EQ(card->child(1)->text(0).toStdString(), MessageText(kZducMessages, 134).value_or("?"));
  f.Tree()->expandAll();
  SaveForReview(f, "tree_architectural");

  struct Dialog {
    int command;
    const char* form;
    int title;
    std::vector<const char*> select;
  };
  // Each entry holds the command, the dialog's object name, the message number of its title, and
  // the path of tree texts to select before dispatching the command.
  const Dialog dialogs[] = {
      {kCmdNewDatabase, "NewDatabase", 35, {"Plant1"}},
      {kCmdNewRack, "NewRack", 107, {"Plant1"}},
      {kCmdNewBoard, "NewBoard", 108, {"Plant1", "R1"}},
  };
  for (const Dialog& d : dialogs) {
    SCOPED_TRACE(d.form);
    f.Select(f.Item(d.select));
    bool seen = false;
    test::OnModal(d.form, [&](QWidget* dialog) {
      seen = true;
      EXPECT_EQ(dialog->windowTitle(), Cpuc(d.title));
      EXPECT_EQ(dialog->findChild<QAbstractButton*>("B_OK")->text(), Cpuc(50));
      EXPECT_EQ(dialog->findChild<QAbstractButton*>("B_CANCEL")->text(), Cpuc(51));
      EXPECT_EQ(dialog->findChild<QLabel*>("P_DESC")->text(), Cpuc(25));
      // Only the board dialog has a type list, a slot label and an import button. The other
      // dialogs have a tag label instead.
      if (auto* type = dialog->findChild<QComboBox*>("BOARD_TYPE")) {
        EXPECT_EQ(type->itemText(0), Cpuc(1126));
        EXPECT_EQ(dialog->findChild<QLabel*>("P_SLOT_NUM")->text(), Cpuc(53));
        EXPECT_EQ(dialog->findChild<QAbstractButton*>("B_IMPORT")->text(), Cpuc(52));
      } else {
        EXPECT_EQ(dialog->findChild<QLabel*>("P_TAG")->text(), Cpuc(24));
      }
      ExpectNothingCut(dialog);
      // Cancelling closes the dialog, so `Dispatch` returns and nothing is added to the plant.
      QTest::mouseClick(dialog->findChild<QAbstractButton*>("B_CANCEL"), Qt::LeftButton);
    });
    f.Main().Dispatch(d.command);
    EXPECT_TRUE(seen);
  }

  // The plant view's dialogs.
  f.Menu(kCmdArchitecturalView);
  // The channel board is written between the two view switches, so the plant view is built from a
  // database that holds it.
  f.plant.ChannelBoard(f.plant.Rack("Plant1", "R9"), 9, "FAN");
  f.Menu(kCmdPlantView);
  // The items selected next exist only in the plant view, so the switch must have happened.
  ASSERT_EQ(f.Main().View(), TreeView::kPlant);
  SaveForReview(f, "tree_plant");
  for (const Dialog& d : {Dialog{kCmdNewStation, "NewStation", 189, {"Plant1"}},
                          Dialog{kCmdNewMachine, "NewMachine", 199, {"Plant1", "S1"}}}) {
    SCOPED_TRACE(d.form);
    f.Select(f.Item(d.select));
    bool seen = false;
    test::OnModal(d.form, [&](QWidget* dialog) {
      seen = true;
      EXPECT_EQ(dialog->windowTitle(), Cpuc(d.title));
      EXPECT_EQ(dialog->findChild<QLabel*>("P_TAG")->text(), Cpuc(24));
      ExpectNothingCut(dialog);
      QTest::mouseClick(dialog->findChild<QAbstractButton*>("B_CANCEL"), Qt::LeftButton);
    });
    f.Main().Dispatch(d.command);
    EXPECT_TRUE(seen);
  }
  // No error window may appear during the whole run, in any language.
  EXPECT_TRUE(f.ui.Errors().empty());
}

// Each language needs its cpuc_ and msg_ files in the resource folder, because TreeFixture reads
// them for the language it is given.
INSTANTIATE_TEST_SUITE_P(Languages, TreeLanguage, ::testing::Values("en", "de", "fr"));

}  // namespace
}  // namespace rz
