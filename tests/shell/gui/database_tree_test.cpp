// The database tree of the main window: its two views, selection, Escape,
// the dialogs that create items, deletions, the drop of a card onto a rack,
// the database window, export and import.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <filesystem>

#include "database/database_paths.h"
#include "database/rack_file.h"
#include "database/record_files.h"
#include "shell/database_window.h"
#include "tree_fixture.h"

namespace rz {
namespace {

namespace fs = std::filesystem;
using test::TreeFixture;

// "Plant1": rack R1 with cards in slots 5 and 3 and a 16-channel board in
// slot 9 (one monitored point), rack R2 empty; station S1 with machine M1
// and M2, which monitoring leaves out. "Quiet": one rack, no point.
void BuildPlant(TreeFixture& f) {
  // Slot 5 is written before slot 3, so the slot order the architectural view test expects ("Slot
  // 3", "Slot 5") shows the tree sorts cards by slot and does not follow the order they were
  // written in.
  f.plant.Database("Plant1", "Main plant");
  const std::string r1 = f.plant.Rack("Plant1", "R1");
  f.plant.Card(r1, 5);
  f.plant.Card(r1, 3);
  // This board gives Plant1 its only monitored point, which the Points() count of one and the
  // plant view switch both depend on; it must still not appear as a tree item of R1.
  f.plant.ChannelBoard(r1, 9, "FAN");
  f.plant.Rack("Plant1", "R2");
  f.plant.Station("Plant1", "S1");
  f.plant.Machine("Plant1", "S1", "M1");
  // The trailing false is what makes M2 the machine monitoring leaves out, which the plant view
  // test later finds by its different foreground colour.
  f.plant.Machine("Plant1", "S1", "M2", false);
  // Quiet has no description and no monitored point, so it is the database for which the plant
  // view is refused, and the one selected once Plant1 is deleted.
  f.plant.Database("Quiet");
  f.plant.Rack("Quiet", "Q1");
}

// Collects the column-0 texts of the direct children in tree order; a null item gives an empty
// vector, so a path that is not found fails the comparison instead of crashing.
std::vector<QString> Children(QTreeWidgetItem* item) {
  std::vector<QString> texts;
  for (int i = 0; item && i < item->childCount(); ++i) texts.push_back(item->child(i)->text(0));
  return texts;
}

TEST(DatabaseTree, ArchitecturalViewShowsRacksAndCardsWithTheirEditors) {
  TreeFixture f;
  BuildPlant(f);
  f.Begin();
  // The first database is selected at start, its window in the work area.
  EXPECT_EQ(f.SelectedText(), "Plant1");
  ASSERT_TRUE(f.Main().Database());
  EXPECT_EQ(FindControl<QLineEdit>(f.Main().Database()->Widget(), "TAG")->text(), "Plant1");
  // One point, from the 16-channel board in slot 9 of R1; the plain cards add none.
  EXPECT_EQ(f.Main().Points().size(), 1u);
  EXPECT_EQ(Children(f.Item({"Plant1"})), (std::vector<QString>{"R1", "R2"}));
  // Only ZDU-4 cards are items, in slot order; the 16-channel board is not.
  QTreeWidgetItem* card = f.Item({"Plant1", "R1", "Slot 3"});
  EXPECT_EQ(Children(f.Item({"Plant1", "R1"})), (std::vector<QString>{"Slot 3", "Slot 5"}));
  ASSERT_TRUE(card);
  // The card's four editor groups come in this fixed order, so child(1) below is Inputs and
  // child(3) is Relays.
  EXPECT_EQ(Children(card), (std::vector<QString>{"Channel Configuration", "Inputs", "Outputs",
                                                  "Relays"}));
  EXPECT_EQ(Children(card->child(1)).back(), "Speed Input 2");
  EXPECT_EQ(Children(card->child(3)).front(), "Relay 1");
  EXPECT_EQ(Children(card->child(3)).back(), "Logic Word 4");
  // Bitmaps for the kinds that have one, none for editor items.
  EXPECT_FALSE(f.Item({"Plant1"})->icon(0).isNull());
  EXPECT_FALSE(f.Item({"Plant1", "R1"})->icon(0).isNull());
  EXPECT_FALSE(card->icon(0).isNull());
  // child(0) is Channel Configuration, an editor item, so it has no bitmap.
  EXPECT_TRUE(card->child(0)->icon(0).isNull());
  EXPECT_TRUE(f.ui.Errors().empty());
}

TEST(DatabaseTree, PlantViewShowsStationsAndOnlyForADatabaseWithPoints) {
  TreeFixture f;
  BuildPlant(f);
  f.Begin();
  // R2 is selected first, so the check that Plant1 is selected after the switch shows the database
  // is found again by name, not the previous item kept.
  f.Select(f.Item({"Plant1", "R2"}));
  f.Menu(kCmdPlantView);
  EXPECT_EQ(f.Main().View(), TreeView::kPlant);
  // The database is selected again by name, its stations shown.
  EXPECT_EQ(f.SelectedText(), "Plant1");
  QTreeWidgetItem* station = f.Item({"Plant1", "S1"});
  ASSERT_TRUE(station);
  EXPECT_FALSE(station->icon(0).isNull());
  EXPECT_TRUE(station->isExpanded()) << "a station with machines is shown expanded";
  EXPECT_EQ(Children(station), (std::vector<QString>{"M1", "M2"}));
  EXPECT_NE(station->child(1)->foreground(0).color(), station->child(0)->foreground(0).color())
      << "a machine that monitoring leaves out is drawn in the alternate colour";
  // The plant view's tool bar and tree menu.
  EXPECT_TRUE(f.Main().Binder().ToolAction(kCmdSave));
  QAction* start = f.Main().Binder().ToolAction(kCmdStartAcquisition);
  ASSERT_TRUE(start) << "the plant view offers B_STATE";
  EXPECT_FALSE(start->isEnabled()) << "acquisition needs level 2";
  std::vector<int> menu;
  // A separator appears in the tree menu entries as command 0.
  for (const MenuEntry& entry : f.Main().TreeMenu()) menu.push_back(entry.command);
  EXPECT_EQ(menu, (std::vector<int>{kCmdNewStation, 0, kCmdDeleteDatabase}));

  // Back, then a database without any point: the view stays architectural.
  f.Menu(kCmdArchitecturalView);
  f.Select(f.Item({"Quiet"}));
  f.Menu(kCmdPlantView);
  // The refused switch leaves both the view and its checked menu entry on architectural, and Quiet
  // stays selected.
  EXPECT_EQ(f.Main().View(), TreeView::kArchitectural);
  EXPECT_TRUE(f.Main().Binder().MenuAction(kCmdArchitecturalView)->isChecked());
  EXPECT_EQ(f.SelectedText(), "Quiet");
}

TEST(DatabaseTree, SelectionMovesAndEscapeGoesUp) {
  TreeFixture f;
  BuildPlant(f);
  f.Begin();
  // A status text is set beforehand, so the check further down proves the selection cleared it.
  f.Main().SetStatus("left over");
  QTreeWidgetItem* entry = f.Item({"Plant1", "R1", "Slot 5", "Inputs"});
  ASSERT_TRUE(entry);
  // Inputs is expanded so its first child, an editor entry, can be selected.
  f.Tree()->expandItem(entry);
  f.Select(entry->child(0));
  EXPECT_EQ(f.Main().Selection(), SelectionKind::kEditorEntry);
  EXPECT_EQ(f.Main().HelpContext(), "HELP_MAIN");
  EXPECT_FALSE(f.Main().Database()) << "the database window goes with its item";
  EXPECT_EQ(FindControl<QLabel>(f.Main().Window(), "E_STATUS")->text(), "")
      << "selecting clears the status line";
  // Escape: the rack above a card-level item, then the database.
  struct Step {
    SelectionKind kind;
    const char* text;
  };
  // Three presses: from the editor entry to rack R1, from R1 to Plant1, and a third at database
  // level, which leaves Plant1 selected.
  for (const Step& step : {Step{SelectionKind::kRack, "R1"}, Step{SelectionKind::kDatabase, "Plant1"},
                           Step{SelectionKind::kDatabase, "Plant1"}}) {
    QTest::keyClick(f.Tree(), Qt::Key_Escape);
    EXPECT_EQ(f.Main().Selection(), step.kind);
    EXPECT_EQ(f.SelectedText(), step.text);
  }
  // Back on the database item, the database window is open again.
  EXPECT_TRUE(f.Main().Database());
}

TEST(DatabaseTree, LeavingAChangedDatabaseWindowAsksToSave) {
  struct Case {
    const char* name;
    Button answer;
    bool moves;
    const char* saved_description;
    std::vector<std::string> errors;
  };
  // Each case gives the name typed, the answer to the save question, whether the selection then
  // moves to R2, and the description expected in Plant1.db afterwards; "no" moves without saving,
  // "yes" saves "Changed".
  const Case cases[] = {
      {"Plant1", Button::kNo, true, "Main plant", {}},
      {"Plant1", Button::kYes, true, "Changed", {}},
      // An empty name cannot be saved: the selection stays.
      {"", Button::kYes, false, "Main plant", {"The name must not be empty."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.answer == Button::kYes ? " yes" : " no"));
    TreeFixture f;
    BuildPlant(f);
    f.Begin();
    // At kSuper the database window's fields are editable; below it they are read-only, as the
    // rename test shows.
    f.Level(kSuper);
    QWidget* window = f.Main().Database()->Widget();
    FindControl<QLineEdit>(window, "TAG")->setText(c.name);
    FindControl<QLineEdit>(window, "DESC")->setText("Changed");
    // The answer is queued before the selection change that raises the save question.
    f.ui.QueueAnswer(c.answer);
    f.Select(f.Item({"Plant1", "R2"}));
    EXPECT_EQ(f.SelectedText(), c.moves ? "R2" : "Plant1");
    EXPECT_EQ(f.ui.Errors(), c.errors);
    // The record is read from the file, so the check does not depend on what the window shows.
    const DatabaseRecord record = ReadDatabaseRecord(f.Area(), "Plant1.db");
    EXPECT_STREQ(record.description, c.saved_description);
    if (c.moves) {
      // The database item's tooltip follows the saved description: "Main plant" after "no",
      // "Changed" after "yes".
      EXPECT_EQ(f.Item({"Plant1"})->toolTip(0).toStdString(), c.saved_description);
    }
  }
}

TEST(DatabaseTree, DatabaseWindowRenamesAndIsReadOnlyBelowSuper) {
  TreeFixture f;
  BuildPlant(f);
  f.Begin();
  // At kMaster the name field is read-only, though the window still shows its two tabs.
  f.Level(kMaster);
  auto* tag = FindControl<QLineEdit>(f.Main().Database()->Widget(), "TAG");
  EXPECT_TRUE(tag->isReadOnly());
  auto* note = FindControl<QTabWidget>(f.Main().Database()->Widget(), "DatabaseNote");
  ASSERT_EQ(note->count(), 2);
  EXPECT_EQ(note->tabText(0), "General");
  EXPECT_EQ(note->tabText(1), "Events");

  f.Level(kSuper);
  EXPECT_FALSE(tag->isReadOnly());
  tag->setText("Quiet");  // taken by the other database, in any case
  // Save is triggered through the tool bar action, as a click on it would.
  f.Main().Binder().ToolAction(kCmdSave)->trigger();
  EXPECT_EQ(f.ui.Errors(), std::vector<std::string>{"This name is already in use."});
  tag->setText("Works");
  f.Main().Binder().ToolAction(kCmdSave)->trigger();
  // A rename moves the database folder: the new folder exists, the old one is gone, and the same
  // item is renamed in place.
  EXPECT_TRUE(fs::is_directory(DatabaseFolder(f.Area(), "Works")));
  EXPECT_FALSE(fs::exists(DatabaseFolder(f.Area(), "Plant1")));
  EXPECT_EQ(f.SelectedText(), "Works");
  EXPECT_TRUE(f.Item({"Works", "R1", "Slot 3"})) << "the item keeps its children";

  // Save needs level 2.
  f.ui.Clear();
  f.Level(kUser);
  // At kUser (level 1) the command is dispatched directly, so the refusal comes from the command's
  // own level check.
  f.Main().Dispatch(kCmdSave);
  EXPECT_EQ(f.ui.Errors(),
            std::vector<std::string>{"Your privilege level is too low for this command."});
}

TEST(DatabaseTree, DialogsCreateItemsAndRefuseTakenNames) {
  struct Case {
    TreeView view;
    std::vector<const char*> selected;
    int command;
    const char* form;
    const char* name;
    std::vector<const char*> item;  // where the new item shows
    const char* file;               // what it made, below the area
  };
  // Each row gives the view, the item selected before the command, the dialog's object name, the
  // new name with the tree path where it shows and the file it leaves below the area; a rack R0 in
  // Plant1, for example, becomes Plant1.db/R0.rck.
  const Case cases[] = {
      {TreeView::kArchitectural, {"Plant1"}, kCmdNewDatabase, "NewDatabase", "Annex",
       {"Annex"}, "Annex.db/dbinfo.db"},
      {TreeView::kArchitectural, {"Plant1", "R2"}, kCmdNewRack, "NewRack", "R0",
       {"Plant1", "R0"}, "Plant1.db/R0.rck"},
      {TreeView::kPlant, {"Plant1"}, kCmdNewStation, "NewStation", "S2",
       {"Plant1", "S2"}, "Plant1.db/S2.sta/stationInfo"},
      {TreeView::kPlant, {"Plant1", "S1"}, kCmdNewMachine, "NewMachine", "M3",
       {"Plant1", "S1", "M3"}, "Plant1.db/S1.sta/M3.ma"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    TreeFixture f;
    BuildPlant(f);
    f.Begin();
    f.Level(kSuper);
    // Stations and machines are made in the plant view, so the switch comes before the selection.
    if (c.view == TreeView::kPlant) f.Menu(kCmdPlantView);
    f.Select(f.Item(c.selected));
    // The name of another item of its kind in other letter case is refused
    // and the dialog stays open; the message names the rule.
    const QString taken = c.command == kCmdNewDatabase ? "plant1"
                          : c.command == kCmdNewRack   ? "r1"
                          : c.command == kCmdNewStation ? "s1"
                                                        : "m2";
    bool refused = false;
    // The first answer gives the taken name; refused must come back true, meaning the dialog
    // stayed open.
    test::AnswerName(c.form, taken, &refused);
    f.Main().Dispatch(c.command);
    EXPECT_TRUE(refused);
    EXPECT_EQ(f.ui.Errors(), std::vector<std::string>{"This name is already in use."});

    // The second answer also gives a description, which becomes the new item's tooltip.
    test::AnswerName(c.form, c.name, nullptr, "new one");
    f.Main().Dispatch(c.command);
    // A machine M3 in S1, for example, must exist as Plant1.db/S1.sta/M3.ma below the area.
    EXPECT_TRUE(fs::exists(f.Area() + "/" + c.file));
    QTreeWidgetItem* made = f.Item(c.item);
    ASSERT_TRUE(made);
    EXPECT_EQ(f.Main().Selected(), made) << "the new item is selected";
    EXPECT_EQ(made->toolTip(0), "new one");
  }
}

TEST(DatabaseTree, NewBoardTakesTheFirstFreeSlotAndRefusesATakenOne) {
  TreeFixture f;
  BuildPlant(f);
  f.Begin();
  f.Level(kSuper);
  // R1 holds cards in slots 3 and 5, so the dialog proposes slot 4, as the expectation below
  // records.
  f.Select(f.Item({"Plant1", "R1"}));
  QString proposed;
  bool refused = false;
  // The handler runs when the NewBoard dialog opens: first it tries slot 5, which holds a card,
  // then the slot proposed, with a description.
  test::OnModal("NewBoard", [&](QWidget* dialog) {
    auto* slot = dialog->findChild<QLineEdit*>("SLOT_NUM");
    proposed = slot->text();
    // For a new board the board type cannot be changed, and the import button is offered, unlike
    // in the copy made by a drop.
    EXPECT_FALSE(dialog->findChild<QComboBox*>("BOARD_TYPE")->isEnabled());
    EXPECT_TRUE(dialog->findChild<QPushButton*>("B_IMPORT")->isVisible());
    slot->setText("5");
    QTest::mouseClick(dialog->findChild<QPushButton*>("B_OK"), Qt::LeftButton);
    // If the dialog is still visible after OK, the taken slot was refused and the dialog kept
    // open.
    refused = dialog->isVisible();
    slot->setText(proposed);
    QTest::keyClicks(dialog->findChild<QLineEdit*>("DESC"), "Bearing 1");
    QTest::mouseClick(dialog->findChild<QPushButton*>("B_OK"), Qt::LeftButton);
  });
  f.Main().Dispatch(kCmdNewBoard);
  EXPECT_EQ(proposed, "4") << "slot 3 holds a card";
  EXPECT_TRUE(refused);
  EXPECT_EQ(f.ui.Errors(), std::vector<std::string>{"This slot already holds a card."});
  EXPECT_EQ(Children(f.Item({"Plant1", "R1"})),
            (std::vector<QString>{"Slot 3", "Slot 4", "Slot 5"}));
  EXPECT_EQ(f.SelectedText(), "Slot 4");
  // The rack file itself is read to see the new block at slot 4 with the description typed.
  auto record = std::make_unique<RackRecord>();
  ASSERT_TRUE(ReadRackRecord(RackPath(f.Area(), "Plant1", "R1"), *record));
  EXPECT_TRUE(HasBlock(*record, 4));
  EXPECT_STREQ(record->slots[4].description, "Bearing 1");
  auto config = std::make_unique<CardConfig>();
  // The configuration block written for slot 4 carries slot_number 4.
  ASSERT_TRUE(ReadSlotBlock(RackPath(f.Area(), "Plant1", "R1"), 4, config.get(), sizeof(CardConfig)));
  EXPECT_EQ(config->slot_number, 4);
}

TEST(DatabaseTree, NewBoardOnAFullRackProposesNoSlot) {
  TreeFixture f;
  f.plant.Database("Full");
  const std::string rack = f.plant.Rack("Full", "F1");
  // Twelve cards, in slots 3 through 14, fill the rack, so the slot field is proposed empty.
  for (int slot = 3; slot <= 14; ++slot) f.plant.Card(rack, slot);
  f.Begin();
  f.Level(kSuper);
  f.Select(f.Item({"Full", "F1"}));
  QString proposed = "unset";
  test::OnModal("NewBoard", [&](QWidget* dialog) {
    proposed = dialog->findChild<QLineEdit*>("SLOT_NUM")->text();
    // OK with the empty field is refused and the dialog stays open, so Cancel is needed to leave
    // it.
    QTest::mouseClick(dialog->findChild<QPushButton*>("B_OK"), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(dialog->findChild<QPushButton*>("B_CANCEL"), Qt::LeftButton);
  });
  f.Main().Dispatch(kCmdNewBoard);
  EXPECT_EQ(proposed, "");
  EXPECT_EQ(f.ui.Errors(), std::vector<std::string>{"Choose a free slot from 0 to 20."});
}

TEST(DatabaseTree, DeletionsAskFirstAndSelectTheItemAbove) {
  struct Case {
    TreeView view;
    std::vector<const char*> item;
    int command;
    const char* prompt;
    const char* file;  // gone after a yes
    const char* then_selected;
  };
  // Each row names the prompt, the file that must be gone after "yes" (none for a card, whose
  // block is inside the rack file) and what is selected afterwards: the next database for a
  // database, the parent item for the others.
  const Case cases[] = {
      {TreeView::kArchitectural, {"Plant1"}, kCmdDeleteDatabase,
       "Delete the selected database and everything in it?", "Plant1.db", "Quiet"},
      {TreeView::kArchitectural, {"Plant1", "R2"}, kCmdDeleteRack,
       "Delete the selected rack and the card configurations it holds?", "Plant1.db/R2.rck",
       "Plant1"},
      {TreeView::kArchitectural, {"Plant1", "R1", "Slot 5"}, kCmdDeleteCard,
       "Delete the ZDU-4 card from the rack?", nullptr, "R1"},
      {TreeView::kPlant, {"Plant1", "S1"}, kCmdDeleteStation,
       "Delete the selected station and all its machines?", "Plant1.db/S1.sta", "Plant1"},
      {TreeView::kPlant, {"Plant1", "S1", "M1"}, kCmdDeleteMachine,
       "Delete the selected machine?", "Plant1.db/S1.sta/M1.ma", "S1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    TreeFixture f;
    BuildPlant(f);
    f.Begin();
    f.Level(kMaster);
    if (c.view == TreeView::kPlant) f.Menu(kCmdPlantView);
    // The item is looked up again on each call, so the check after the deletion does not use a
    // pointer to a removed item.
    auto find = [&] { return f.Item(c.item); };
    // For three-level paths the parent item is expanded before the selection.
    if (c.item.size() == 3) f.Tree()->expandItem(find()->parent());
    f.Select(find());
    // A "no" keeps everything.
    f.ui.QueueAnswer(Button::kNo);
    f.Main().Dispatch(c.command);
    ASSERT_TRUE(find());
    f.ui.QueueAnswer(Button::kYes);
    f.Main().Dispatch(c.command);
    EXPECT_FALSE(find());
    EXPECT_EQ(f.SelectedText(), c.then_selected);
    std::vector<std::string> prompts;
    for (const auto& window : f.ui.Windows())
      if (window.type == test::RecordedWindow::Type::kPrompt) prompts.push_back(window.text);
    // The "no" and the "yes" each showed the same prompt, so it is recorded twice.
    EXPECT_EQ(prompts, (std::vector<std::string>{c.prompt, c.prompt}));
    if (c.file) {
      EXPECT_FALSE(fs::exists(f.Area() + "/" + c.file));
    }
  }
  // The card's block is gone from the rack file, the other card's kept.
  TreeFixture f;
  BuildPlant(f);
  f.Begin();
  f.Level(kMaster);
  f.Tree()->expandItem(f.Item({"Plant1", "R1"}));
  f.Select(f.Item({"Plant1", "R1", "Slot 5"}));
  f.ui.QueueAnswer(Button::kYes);
  f.Main().Dispatch(kCmdDeleteCard);
  // The size is one RackRecord plus two slot blocks: the card in slot 3 and the board in slot 9
  // remain after slot 5 goes.
  EXPECT_EQ(fs::file_size(RackPath(f.Area(), "Plant1", "R1")), sizeof(RackRecord) + 2 * kSlotBlockSize);
}

// Drops `source` on `target` as a drag from the tree delivers it: the press
// on the dragged item, then the drop over the target handed to the tree's
// filter of its viewport (the application routes a drop only while a real
// drag is under way, which an offscreen test cannot start).
void Drop(TreeFixture& f, QTreeWidgetItem* source, QTreeWidgetItem* target, bool from_tree = true) {
  // Both items are scrolled into view, so their visual rectangles are valid positions in the
  // viewport.
  QTreeWidget* tree = f.Tree();
  tree->scrollToItem(target);
  tree->scrollToItem(source);
  QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(source).center());
  QMimeData data;
  // The item-model type marks a drag from a tree; text/plain gives a drag from elsewhere, which
  // must be refused.
  data.setData(from_tree ? "application/x-qabstractitemmodeldatalist" : "text/plain", "x");
  QDropEvent drop(QPointF(tree->visualItemRect(target).center()), Qt::CopyAction, &data,
                  Qt::LeftButton, Qt::NoModifier);
  // The filter must take the drop in every case, refusals included.
  EXPECT_TRUE(f.Main().Tree().eventFilter(tree->viewport(), &drop));
  // The release ends the press, so a following Drop starts from a released button.
  QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(source).center());
}

TEST(DatabaseTree, CardDroppedOnARackIsCopiedThroughTheNewBoardDialog) {
  TreeFixture f;
  BuildPlant(f);
  f.Begin();
  f.Level(kMaster);
  f.Tree()->expandItem(f.Item({"Plant1", "R1"}));
  // It starts true, so the check below also fails if the dialog never opens.
  bool import_shown = true;
  test::OnModal("NewBoard", [&](QWidget* dialog) {
    import_shown = dialog->findChild<QPushButton*>("B_IMPORT")->isVisible();
    // R2 is empty, so the copy is proposed the first free slot, 3.
    EXPECT_EQ(dialog->findChild<QLineEdit*>("SLOT_NUM")->text(), "3");
    QTest::mouseClick(dialog->findChild<QPushButton*>("B_OK"), Qt::LeftButton);
  });
  // Card Slot 5 of R1 is dropped onto the empty rack R2.
  Drop(f, f.Item({"Plant1", "R1", "Slot 5"}), f.Item({"Plant1", "R2"}));
  EXPECT_FALSE(import_shown) << "a copy imports nothing";
  ASSERT_TRUE(f.Item({"Plant1", "R2", "Slot 3"}));
  EXPECT_EQ(f.SelectedText(), "Slot 3");
  auto config = std::make_unique<CardConfig>();
  ASSERT_TRUE(ReadSlotBlock(RackPath(f.Area(), "Plant1", "R2"), 3, config.get(), sizeof(CardConfig)));
  // The source card sat in slot 5; its copy's record holds 3.
  EXPECT_EQ(config->slot_number, 3) << "the copy takes the slot it goes into";
  EXPECT_TRUE(f.ui.Errors().empty());

  // Onto anything but a rack, or anything but a card of this tree: 34.
  const std::string wrong = "A card can only be dropped onto a rack.";
  // Three refusals follow: a card onto a database, a rack onto a rack, and a card carried by a
  // drag that did not come from the tree.
  Drop(f, f.Item({"Plant1", "R1", "Slot 5"}), f.Item({"Plant1"}));
  Drop(f, f.Item({"Plant1", "R1"}), f.Item({"Plant1", "R2"}));
  Drop(f, f.Item({"Plant1", "R1", "Slot 5"}), f.Item({"Plant1", "R2"}), false);
  EXPECT_EQ(f.ui.Errors(), (std::vector<std::string>{wrong, wrong, wrong}));

  // Below level 2 a copy is refused before any dialog.
  f.ui.Clear();
  f.Level(kUser);
  Drop(f, f.Item({"Plant1", "R1", "Slot 5"}), f.Item({"Plant1", "R2"}));
  EXPECT_EQ(f.ui.Errors(),
            std::vector<std::string>{"Your privilege level is too low for this command."});
  // R2 still holds only the copy made earlier.
  EXPECT_EQ(Children(f.Item({"Plant1", "R2"})), std::vector<QString>{"Slot 3"});
}

TEST(DatabaseTree, ExportedDatabaseComesBackByImport) {
  TreeFixture f;
  BuildPlant(f);
  test::TempDir outside(false);
  f.Begin();
  f.Level(kSuper);
  // Export through the save dialog, which proposes the database's name.
  f.ui.QueueFile(outside.File("Plant1.LDX2_DB"));
  f.ui.QueueAnswer(Button::kYes);
  f.Menu(kCmdExportDatabase);
  ASSERT_TRUE(fs::exists(outside.File("Plant1.LDX2_DB")));
  // The export writes the marker file and, next to it, the database folder with the rack file
  // inside.
  ASSERT_TRUE(fs::exists(outside.File("Plant1.db/R1.rck")));
  // The first recorded window is the file choice, so nothing was asked before it.
  const auto& choice = f.ui.Windows().front();
  EXPECT_EQ(choice.type, test::RecordedWindow::Type::kFileChoice);

  // Remove it, then import the marker.
  f.ui.QueueAnswer(Button::kYes);
  f.Menu(kCmdDeleteDatabase);
  ASSERT_FALSE(f.Item({"Plant1"}));
  // Quiet, the next database, takes the selection.
  EXPECT_EQ(f.SelectedText(), "Quiet");
  f.ui.QueueFile(outside.File("Plant1.LDX2_DB"));
  f.ui.QueueAnswer(Button::kYes);
  f.Menu(kCmdImportDatabase);
  EXPECT_EQ(f.SelectedText(), "Plant1");
  // The imported racks bring their cards back, still in slot order.
  EXPECT_EQ(Children(f.Item({"Plant1", "R1"})), (std::vector<QString>{"Slot 3", "Slot 5"}));
  EXPECT_TRUE(f.ui.Errors().empty());

  // A cancelled export says so; a marker of another extension is refused.
  f.ui.QueueFile(std::nullopt);
  f.Menu(kCmdExportDatabase);
  // Import is offered a rack file, which its extension makes it refuse.
  f.ui.QueueFile(outside.File("Plant1.db/R1.rck"));
  f.Menu(kCmdImportDatabase);
  EXPECT_EQ(f.ui.Errors(),
            (std::vector<std::string>{"Operation cancelled or name too long",
                                      "Specified file must have \".LDX2_DB\" extension"}));
}

TEST(DatabaseTree, FileMenuFollowsTheTree) {
  // With no database the File menu offers no new rack and no delete.
  TreeFixture f;
  // Without BuildPlant there is no database, so nothing is selected at start.
  f.Begin();
  f.Level(kSuper);
  // Null actions mean these entries are missing from the menu, not merely disabled.
  EXPECT_FALSE(f.Main().Binder().MenuAction(kCmdNewRack));
  EXPECT_FALSE(f.Main().Binder().MenuAction(kCmdDeleteDatabase));
  EXPECT_EQ(f.Main().Selection(), SelectionKind::kNone);
  test::AnswerName("NewDatabase", "First");
  f.Menu(kCmdNewDatabase);
  EXPECT_EQ(f.SelectedText(), "First");
  std::vector<int> file;
  for (const MenuEntry& entry : FindMenu(f.Main().Menus(), "FILE")->entries)
    file.push_back(entry.command);
  // 0 is a separator; this is the File menu once a database exists and is selected.
  EXPECT_EQ(file, (std::vector<int>{kCmdNewRack, kCmdNewDatabase, 0, kCmdImportDatabase,
                                    kCmdExportDatabase, 0, kCmdDeleteDatabase, 0, kCmdExit}));
  f.Main().Dispatch(kCmdShowMessage92);
  EXPECT_EQ(f.ui.Errors(), std::vector<std::string>{"This function is not available."});
}

TEST(DatabaseTree, RackFilesAreCheckedAtStart) {
  // A rack file whose kind marker is wrong is reported and left as it is.
  TreeFixture f;
  f.plant.Database("Plant1");
  // Rack returns the path of the file it wrote; the whole file is read back so that one byte can
  // be changed.
  const std::string path = f.plant.Rack("Plant1", "Bad");
  std::string bytes = test::ReadText(path);
  bytes[20] = 0x05;  // the kind marker's first byte
  f.tree.Write("configuration/Plant1.db/Bad.rck", bytes);
  f.Begin();
  ASSERT_FALSE(f.ui.Errors().empty());
  // rfind from position 0 checks that the message starts with this text; more may follow.
  EXPECT_EQ(f.ui.Errors().front().rfind("Bad.rck is not a rack file of this program", 0), 0u)
      << f.ui.Errors().front();
  // The file on disk is byte for byte what was written: the check at start neither repairs nor
  // removes it.
  EXPECT_EQ(test::ReadText(path), bytes);
}

TEST(DatabaseTree, TreeMenuOfTheItemUnderTheRightButton) {
  TreeFixture f;
  BuildPlant(f);
  f.Begin();
  f.Level(kMaster);
  QTreeWidgetItem* rack = f.Item({"Plant1", "R2"});
  // R2 is scrolled into view so the position of the context event lies over it.
  f.Tree()->scrollToItem(rack);
  // The menu pops up over the item: its entries, the one above the level
  // disabled; choosing "Delete Rack" deletes after the prompt.
  QStringList shown;
  QList<bool> enabled;
  // The zero timer runs inside the popup menu's own event loop, where the menu is the active
  // popup; there it records the entries, queues the "yes" for the deletion prompt and triggers the
  // last action, Delete Rack.
  QTimer::singleShot(0, [&] {
    QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      shown << action->text();
      enabled << action->isEnabled();
    }
    f.ui.QueueAnswer(Button::kYes);
    menu->actions().last()->trigger();
    menu->close();
  });
  QContextMenuEvent click(QContextMenuEvent::Mouse, f.Tree()->visualItemRect(rack).center());
  // The menu is opened by this call and has closed by the time it returns, so the checks below see
  // the deletion done.
  QApplication::sendEvent(f.Tree()->viewport(), &click);
  EXPECT_EQ(shown, (QStringList{"New Board...", "Delete Rack"}));
  EXPECT_EQ(enabled, (QList<bool>{false, true})) << "a new board needs level 3";
  EXPECT_FALSE(f.Item({"Plant1", "R2"}));
  EXPECT_EQ(f.SelectedText(), "Plant1");
}

TEST(DatabaseTree, ExitChecksTheDatabaseWindowFirst) {
  struct Case {
    const char* name;
    std::vector<Button> answers;  // to message 555, then to message 36
    bool exits;
    const char* saved_description;
  };
  const Case cases[] = {
      // Invalid values: "no" to leaving without them stays in the program.
      {"", {Button::kNo}, false, "Main plant"},
      {"", {Button::kYes}, true, "Main plant"},
      // Valid changed values are offered for saving.
      {"Plant1", {Button::kYes}, true, "Changed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.answers.size()));
    TreeFixture f;
    BuildPlant(f);
    f.Begin();
    f.Level(kSuper);
    QWidget* window = f.Main().Database()->Widget();
    FindControl<QLineEdit>(window, "TAG")->setText(c.name);
    FindControl<QLineEdit>(window, "DESC")->setText("Changed");
    // The answers are queued in the order the questions come.
    for (Button answer : c.answers) f.ui.QueueAnswer(answer);
    f.Menu(kCmdExit);
    // Finished tells whether the exit went through after the answers given.
    EXPECT_EQ(f.shell->Finished(), c.exits);
    EXPECT_STREQ(ReadDatabaseRecord(f.Area(), "Plant1.db").description, c.saved_description);
  }
}

}  // namespace
}  // namespace rz
