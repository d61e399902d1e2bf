// The station and machine notebooks in the main window's work area: rename
// with the name rules, storage settings, claims on the points of a rack
// that the monitored points then show, the save on leaving, and the
// read-only level.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>

#include <cstdlib>
#include <filesystem>

#include "base/fixed_text.h"
#include "database/database_paths.h"
#include "database/record_files.h"
#include "shell/item_notebook.h"
#include "tree_fixture.h"

namespace rz {
namespace {

namespace fs = std::filesystem;
using test::TreeFixture;

// "Plant1": rack R1 with two 16-channel boards (points FAN in slot 9 and
// PUMP in slot 10), rack R2 with AIR in slot 4; station S1 with machines
// M1 and M2, station S2 empty. Shown in the plant view at level 2.
void Open(TreeFixture& f) {
  f.plant.Database("Plant1", "Main plant");
  const std::string r1 = f.plant.Rack("Plant1", "R1");
  f.plant.ChannelBoard(r1, 9, "FAN");
  f.plant.ChannelBoard(r1, 10, "PUMP");
  f.plant.ChannelBoard(f.plant.Rack("Plant1", "R2"), 4, "AIR");
  f.plant.Station("Plant1", "S1");
  f.plant.Station("Plant1", "S2");
  f.plant.Machine("Plant1", "S1", "M1");
  f.plant.Machine("Plant1", "S1", "M2");
  f.Begin();
  f.Menu(kCmdPlantView);
  f.Level(kMaster);
}

// Returns null when the main window has no notebook open, so Control can look up ids without a
// selection in place.
QWidget* Notebook(TreeFixture& f) {
  ItemNotebook* notebook = f.Main().Notebook();
  return notebook ? notebook->Widget() : nullptr;
}

// Looks only inside the notebook widget and returns null without a notebook; the helpers and tests
// below dereference the result unchecked, so they need a notebook to be shown.
template <typename T>
T* Control(TreeFixture& f, const char* id) {
  QWidget* window = Notebook(f);
  return window ? FindControl<T>(window, id) : nullptr;
}

// Goes through the save tool action, the same path as the toolbar button, and dereferences it
// unchecked, so the action must exist at the current level.
void Save(TreeFixture& f) { f.Main().Binder().ToolAction(kCmdSave)->trigger(); }

// Turns the machine notebook to the point page and picks `rack`.
void ChooseRack(TreeFixture& f, const QString& rack) {
  // Page 2 is the points page, as PagesSpeakTheLanguage checks. setCurrentIndex does not emit
  // activated, which Qt sends only for a user's pick, so the signal is raised by hand to make the
  // notebook reload the point list for the chosen rack.
  Control<QTabWidget>(f, "MachineNote")->setCurrentIndex(2);
  auto* combo = Control<QComboBox>(f, "E_RACK");
  const int index = combo->findText(rack);
  // A failed ASSERT returns only from this helper; the calling test carries on, and its next
  // lookup then fails.
  ASSERT_GE(index, 0) << rack.toStdString();
  combo->setCurrentIndex(index);
  Q_EMIT combo->activated(index);
}

// Matches by prefix because item texts carry the slot, channel and any follower after the tag, for
// example "FAN - slot 9, Channel 1 (followed by M1)". Returns the first match, or null.
QListWidgetItem* PointItem(TreeFixture& f, const QString& starts_with) {
  auto* list = Control<QListWidget>(f, "E_POINTS");
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text().startsWith(starts_with)) return list->item(i);
  return nullptr;
}

// Exact tag match over the main window's monitored points; null when no point has that tag.
const MonitoredPoint* PointTagged(TreeFixture& f, const std::string& tag) {
  for (const MonitoredPoint& point : f.Main().Points())
    if (point.tag == tag) return &point;
  return nullptr;
}

TEST(Notebooks, StationRenameFollowsTheNameRules) {
  TreeFixture f;
  Open(f);
  f.Select(f.Item({"Plant1", "S1"}));
  ASSERT_TRUE(Notebook(f));
  EXPECT_EQ(Control<QTabWidget>(f, "StationNote")->tabText(0), "General");
  auto* tag = Control<QLineEdit>(f, "TAG");
  EXPECT_EQ(tag->text(), "S1");
  EXPECT_EQ(Control<QLineEdit>(f, "DESC")->text(), "S1 hall");

  // The name check ignores case, so "s2" collides with S2; the save is refused and the S1 folder
  // stays where it was.
  tag->setText("s2");  // another station's name in another case
  Save(f);
  EXPECT_EQ(f.ui.Errors(), std::vector<std::string>{"This name is already in use."});
  EXPECT_TRUE(fs::exists(StationFolder(f.Area(), "Plant1", "S1")));

  f.ui.Clear();
  // The error list is cleared first, so the later empty check covers only this save, which renames
  // the folder and writes the description under the new name.
  tag->setText("North");
  Control<QLineEdit>(f, "DESC")->setText("Turbine hall");
  Save(f);
  EXPECT_TRUE(f.ui.Errors().empty());
  EXPECT_FALSE(fs::exists(StationFolder(f.Area(), "Plant1", "S1")));
  auto record = ReadStationRecord(StationRecordPath(f.Area(), "Plant1", "North"));
  ASSERT_TRUE(record);
  EXPECT_STREQ(record->description, "Turbine hall");
  EXPECT_EQ(f.SelectedText(), "North");
  ASSERT_TRUE(f.Item({"Plant1", "North", "M1"})) << "the machines stay below the station";
  // The machines of the renamed station are found again, with their claims.
  f.Select(f.Item({"Plant1", "North", "M1"}));
  EXPECT_EQ(Control<QLineEdit>(f, "TAG")->text(), "M1");
}

// Storage defaults are checked as 60 and 3600 with storing on; the values set below are traced
// into the record as setting_a 0 (unchecked), setting_b 30, setting_c 5 and setting_d 600.
TEST(Notebooks, MachineSettingsAndClaimsAreSavedAndShownByTheMonitoredPoints) {
  TreeFixture f;
  Open(f);
  f.Select(f.Item({"Plant1", "S1", "M1"}));
  ASSERT_TRUE(Notebook(f));
  auto* note = Control<QTabWidget>(f, "MachineNote");
  EXPECT_EQ(note->tabText(1), "Storage");
  note->setCurrentIndex(1);
  EXPECT_TRUE(Control<QCheckBox>(f, "E_STORE")->isChecked());
  EXPECT_EQ(Control<QSpinBox>(f, "E_INTERVAL")->value(), 60);
  EXPECT_EQ(Control<QSpinBox>(f, "E_AVERAGE")->value(), 3600);
  Control<QCheckBox>(f, "E_STORE")->setChecked(false);
  Control<QSpinBox>(f, "E_INTERVAL")->setValue(30);
  Control<QSpinBox>(f, "E_ALARM_INTERVAL")->setValue(5);
  Control<QSpinBox>(f, "E_AVERAGE")->setValue(600);

  ChooseRack(f, "R1");
  // Only R1's boards are listed: FAN in slot 9 and PUMP in slot 10, while AIR belongs to R2.
  ASSERT_EQ(Control<QListWidget>(f, "E_POINTS")->count(), 2) << "FAN and PUMP of R1";
  QListWidgetItem* fan = PointItem(f, "FAN");
  ASSERT_TRUE(fan);
  EXPECT_EQ(fan->text(), "FAN - slot 9, Channel 1");
  // Checking FAN and saving stores one point, slot 9, and marks the monitored point FAN as
  // assigned to M1 of S1.
  fan->setCheckState(Qt::Checked);
  Save(f);
  EXPECT_TRUE(f.ui.Errors().empty());

  auto machine = ReadMachine(MachinePath(f.Area(), "Plant1", "S1", "M1"));
  ASSERT_TRUE(machine);
  EXPECT_EQ(machine->record.setting_a, 0);
  EXPECT_EQ(machine->record.setting_b, 30);
  EXPECT_EQ(machine->record.setting_c, 5);
  EXPECT_EQ(machine->record.setting_d, 600);
  EXPECT_STREQ(machine->record.rack_name, "R1");
  ASSERT_EQ(machine->points.size(), 1u);
  EXPECT_EQ(machine->points[0].slot, 9);
  const MonitoredPoint* point = PointTagged(f, "FAN");
  ASSERT_TRUE(point);
  EXPECT_TRUE(point->assigned);
  EXPECT_EQ(point->machine, "M1");
  EXPECT_EQ(point->station, "S1");

  // M2 sees FAN followed by M1 and cannot take it.
  f.Select(f.Item({"Plant1", "S1", "M2"}));
  // The point M1 holds is shown with its follower and without a check box, so M2 cannot claim it.
  ChooseRack(f, "R1");
  QListWidgetItem* taken = PointItem(f, "FAN");
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->text(), "FAN - slot 9, Channel 1 (followed by M1)");
  EXPECT_FALSE(taken->flags() & Qt::ItemIsUserCheckable);
  // Choosing a rack left M2 changed, so leaving it raises the save prompt; the queued No is why
  // M2's rack_name is still empty at the end.
  f.ui.QueueAnswer(Button::kNo);  // leaves M2 with its rack unsaved

  // Released again by M1, the point is free.
  f.Select(f.Item({"Plant1", "S1", "M1"}));
  ChooseRack(f, "R1");
  // Unchecking and saving empties M1's point list on file and frees the monitored point.
  PointItem(f, "FAN")->setCheckState(Qt::Unchecked);
  Save(f);
  ASSERT_TRUE(PointTagged(f, "FAN"));
  EXPECT_FALSE(PointTagged(f, "FAN")->assigned);
  EXPECT_TRUE(ReadMachine(MachinePath(f.Area(), "Plant1", "S1", "M1"))->points.empty());
  EXPECT_STREQ(ReadMachine(MachinePath(f.Area(), "Plant1", "S1", "M2"))->record.rack_name, "");
}

TEST(Notebooks, LeavingAChangedMachineAsksToSave) {
  struct Case {
    const char* name;
    Button answer;
    bool moves;
    const char* saved_description;
    std::vector<std::string> errors;
  };
  // Each case builds its own fixture and plant. With an empty name, a Yes makes the save fail: the
  // selection stays on M1, the file keeps "M1 train", and the name error is reported.
  const Case cases[] = {
      {"M1", Button::kNo, true, "M1 train", {}},
      {"M1", Button::kYes, true, "Changed", {}},
      {"", Button::kYes, false, "M1 train", {"The name must not be empty."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.answer == Button::kYes ? " yes" : " no"));
    TreeFixture f;
    Open(f);
    f.Select(f.Item({"Plant1", "S1", "M1"}));
    Control<QLineEdit>(f, "TAG")->setText(c.name);
    Control<QLineEdit>(f, "DESC")->setText("Changed");
    // The queued answer is taken by the prompt raised when the selection leaves the changed
    // machine.
    f.ui.QueueAnswer(c.answer);
    f.Select(f.Item({"Plant1", "S2"}));
    EXPECT_EQ(f.SelectedText(), c.moves ? "S2" : "M1");
    EXPECT_EQ(f.ui.Errors(), c.errors);
    auto machine = ReadMachine(MachinePath(f.Area(), "Plant1", "S1", "M1"));
    ASSERT_TRUE(machine);
    EXPECT_STREQ(machine->record.description, c.saved_description);
  }
}

TEST(Notebooks, ReadOnlyBelowLevelTwo) {
  TreeFixture f;
  Open(f);
  f.Select(f.Item({"Plant1", "S1", "M1"}));
  ChooseRack(f, "R2");
  ASSERT_TRUE(PointItem(f, "AIR"));
  EXPECT_TRUE(PointItem(f, "AIR")->flags() & Qt::ItemIsUserCheckable);

  // Lowering the level while the notebook is open turns its controls read-only without selecting
  // again, and removes the point's check box.
  f.Level(kUser);
  EXPECT_TRUE(Control<QLineEdit>(f, "TAG")->isReadOnly());
  EXPECT_TRUE(Control<QSpinBox>(f, "E_INTERVAL")->isReadOnly());
  EXPECT_FALSE(Control<QCheckBox>(f, "E_STORE")->isEnabled());
  EXPECT_FALSE(Control<QComboBox>(f, "E_RACK")->isEnabled());
  EXPECT_FALSE(PointItem(f, "AIR")->flags() & Qt::ItemIsUserCheckable);
  // ChooseRack above left M1 changed, so leaving it prompts; the queued No is the answer.
  f.ui.QueueAnswer(Button::kNo);  // the rack chosen before stays unsaved
  f.Select(f.Item({"Plant1", "S1"}));
  EXPECT_TRUE(Control<QLineEdit>(f, "TAG")->isReadOnly());
  // Dispatch bypasses the tool button, so the refusal comes from the command's own level check.
  f.Main().Dispatch(kCmdSave);
  EXPECT_EQ(f.ui.Errors(),
            std::vector<std::string>{"Your privilege level is too low for this command."});

  f.Level(kMaster);
  EXPECT_FALSE(Control<QLineEdit>(f, "TAG")->isReadOnly());
}

TEST(Notebooks, ExitOffersTheChangedMachineForSaving) {
  struct Case {
    const char* name;
    std::vector<Button> answers;  // to message 555 for an invalid name, else to message 36
    bool exits;
    const char* saved_description;
  };
  // An empty name with No keeps the program running and the file unchanged; a valid name exits
  // with or without saving.
  const Case cases[] = {
      {"", {Button::kNo}, false, "M1 train"},
      {"M1", {Button::kYes}, true, "Changed"},
      {"M1", {Button::kNo}, true, "M1 train"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.exits));
    TreeFixture f;
    Open(f);
    f.Select(f.Item({"Plant1", "S1", "M1"}));
    Control<QLineEdit>(f, "TAG")->setText(c.name);
    Control<QLineEdit>(f, "DESC")->setText("Changed");
    for (Button answer : c.answers) f.ui.QueueAnswer(answer);
    f.Menu(kCmdExit);
    EXPECT_EQ(f.shell->Finished(), c.exits);
    auto machine = ReadMachine(MachinePath(f.Area(), "Plant1", "S1", "M1"));
    ASSERT_TRUE(machine);
    EXPECT_STREQ(machine->record.description, c.saved_description);
  }
}

// The notebook pages in each language, saved beside the window screenshots
// when RZ_SCREENSHOTS names a folder (the notebook is part of the main
// window, which the recorder saves only when it is first shown).
TEST(Notebooks, PagesSpeakTheLanguage) {
  struct Case {
    const char* language;
    const char* storage_tab;
    const char* points_tab;
    const char* interval;
  };
  const Case cases[] = {
      {"en", "Storage", "Points", "Storage interval"},
      {"de", "Speicherung", "Messstellen", "Speicherintervall"},
      {"fr", "Enregistrement", "Points", "Intervalle d'enregistrement"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    TreeFixture f(c.language);
    Open(f);
    f.Select(f.Item({"Plant1", "S1", "M1"}));
    auto* note = Control<QTabWidget>(f, "MachineNote");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->tabText(1).toStdString(), c.storage_tab);
    EXPECT_EQ(note->tabText(2).toStdString(), c.points_tab);
    EXPECT_EQ(Control<QLabel>(f, "P_INTERVAL")->text().toStdString(), c.interval);
    ChooseRack(f, "R1");
    // Only the first character is compared, so the bracketed first entry of the rack list is
    // checked the same way in every language.
    EXPECT_EQ(Control<QComboBox>(f, "E_RACK")->itemText(0).toStdString().front(), '(');
    const char* folder = std::getenv("RZ_SCREENSHOTS");
    // The loop condition tests folder, so no page is grabbed unless RZ_SCREENSHOTS is set. Files
    // are named, for example, notebook_de_machine_2.png.
    for (int page = 0; folder && page < note->count(); ++page) {
      note->setCurrentIndex(page);
      f.Main().Window()->grab().save(QString("%1/notebook_%2_machine_%3.png")
                                         .arg(folder, c.language).arg(page));
    }
    // ChooseRack left the machine changed, so the queued No answers the save prompt raised when
    // the station is selected.
    f.ui.QueueAnswer(Button::kNo);
    f.Select(f.Item({"Plant1", "S1"}));
    if (folder)
      f.Main().Window()->grab().save(QString("%1/notebook_%2_station.png").arg(folder, c.language));
  }
}

}  // namespace
}  // namespace rz
