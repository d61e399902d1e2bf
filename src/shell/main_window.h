// The main window: tree and work areas, menus and tool bar from the menu
// model, the status bar, and the dispatch of numbered commands.
#pragma once

#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "cardcfg/sensor_library.h"
#include "database/database_tree.h"
#include "database/monitored_points.h"
#include "shell/menu_model.h"

class QLabel;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace rz {

class CardLevel;
class DatabaseWindow;
class ItemNotebook;
class RackWindow;
class LanguageMessages;
class MenuBinder;
class MonitoringControl;
class TreeList;
class ResourceFile;
class ShellApplication;

class MainWindow : public QObject {
  Q_OBJECT
 public:
  struct BuildResult {
    std::unique_ptr<MainWindow> window;
    int exit_code = 0;  // when window is null: the program's exit code
  };
  // The start-up steps of building the main window: configuration area,
  // message tables of the language (exit code 1 when a file fails), the
  // two resource files (exit code 0 when one is missing), then the window
  // and the sensor library (a library that fails has been reported and
  // leaves the editors empty lists; the program goes on).
  static BuildResult Build(ShellApplication& shell, const std::string& language_code);
  ~MainWindow() override;

  void Show();
  QMainWindow* Window() const { return window_; }
  const std::string& LanguageCode() const { return language_code_; }
  const std::string& ConfigurationArea() const { return configuration_area_; }

  // Carries out a command number; unknown numbers are ignored.
  void Dispatch(int command);

  // The status line E_STATUS in the normal or the highlighted colour pair.
  void SetStatus(const std::string& text, bool highlighted = false);
  void ClearStatus();

  // The sensor library, loaded once when the window is built and kept for
  // the card editors for the whole run.
  const SensorLibrary& Sensors() const { return sensors_; }
  // The database tree's view: the one saved by the last run until the user
  // picks another; saved again at the end.
  TreeView View() const { return view_; }

  // HELP_MAIN while a card item is selected, else HELP_RZ300_MAIN.
  std::string HelpContext() const;
  const MenuBarModel& Menus() const { return menus_; }
  MenuBinder& Binder() const { return *binder_; }

  // The database tree and the item selected in it (nullptr for none).
  TreeList& Tree() const { return *tree_list_; }
  QTreeWidgetItem* Selected() const { return selected_; }
  SelectionKind Selection() const { return selection_; }
  // The database window while a database item is selected, else nullptr.
  DatabaseWindow* Database() const { return database_window_.get(); }
  // The notebook while a station or machine item is selected, else nullptr.
  ItemNotebook* Notebook() const { return notebook_.get(); }
  // The rack window while a rack item is selected, else nullptr.
  RackWindow* Rack() const { return rack_window_.get(); }
  // The card level: the open card, its windows and commands.
  CardLevel& Card() const { return *card_level_; }
  // The monitored points of the selected database, built when it is chosen.
  const std::vector<MonitoredPoint>& Points() const { return points_; }
  // The tree's own menu for the selected item, as the right button opens it.
  std::vector<MenuEntry> TreeMenu() const;
  // Network acquisition and the event log of the open database.
  MonitoringControl& Monitor() const { return *monitoring_; }

 protected:
  // The window's close button and the Escape key.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  MainWindow(ShellApplication& shell, std::string language_code,
             std::string configuration_area,
             std::unique_ptr<LanguageMessages> messages,
             std::unique_ptr<ResourceFile> rz300, std::unique_ptr<ResourceFile> menu);
  bool BindControls();
  void RebuildMenus();
  void ShowLevel();
  void SetLevel(int level);
  void ChangePasswords();
  void ChooseSerialPort(int port);
  void ChooseView(TreeView view);
  void SaveRecord();
  void TimerTick();
  void Escape();
  void Exit();
  // Asked on exit over an invalid work window: true when the user stays.
  bool StayToCorrect();

  // Tree and selection.
  MenuContext Context() const;
  void RefillTree();
  void SelectFirstItem();
  bool SelectItem(QTreeWidgetItem* item);
  // Asks the work window of the selection to save before `next` (nullptr:
  // anything else) is selected; false keeps the selection.
  bool LeaveSelected(QTreeWidgetItem* next);
  void ShowDatabaseSaved();
  // The notebook of a station or machine item in the work area.
  void OpenNotebook(QTreeWidgetItem* item);
  void ShowNotebookSaved();
  void ShowRackSaved();
  void RackCommand(int command);
  void ShowCurrent(QTreeWidgetItem* item);
  void ClearWorkArea();
  void BuildPoints(QTreeWidgetItem* item);
  void ShowTreeMenu(const QPoint& position);
  bool LevelAllows(int minimum);
  std::string DatabaseOf(QTreeWidgetItem* item) const;
  std::string RackPathOf(QTreeWidgetItem* rack) const;
  void RemoveItem(QTreeWidgetItem* item, QTreeWidgetItem* then_select);
  // The card level: opened, checked and closed here, carried out by the
  // card level object.
  void OpenCardItem(const TreeItem& card, const TreeItem* entry);
  bool LeaveCard();
  // Closes the open card unless `next` lies below its card item.
  void CloseCardUnlessBelow(QTreeWidgetItem* next);

  // Database-level commands.
  void Save();
  void NewDatabase();
  void NewRack();
  void NewStation();
  void NewMachine();
  void NewBoard();
  void CopyDroppedCard();
  void DeleteDatabase();
  void DeleteStation();
  void DeleteMachine();
  void DeleteRack();
  void DeleteCard();
  void ImportDatabase();
  void ExportDatabase();
  void StartChartViewer(int command);

  // Network acquisition (B_STATE) and the event log.
  void StartAcquisition();
  void StopAcquisition();
  void ShowAcquisitionState(bool running);
  // Acquisition ends before the database it watches is left, renamed or
  // deleted.
  void StopAcquisitionUnless(const std::string& database);

  ShellApplication& shell_;
  std::string language_code_;
  std::string configuration_area_;
  std::unique_ptr<LanguageMessages> messages_;
  std::unique_ptr<ResourceFile> rz300_;
  std::unique_ptr<ResourceFile> menu_;
  QPointer<QMainWindow> window_;
  QTreeWidget* tree_ = nullptr;
  QWidget* work_ = nullptr;
  QLabel* state_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* date_time_ = nullptr;
  QLabel* level_ = nullptr;
  std::unique_ptr<MenuBinder> binder_;
  MenuBarModel menus_;
  SensorLibrary sensors_;
  TreeView view_ = TreeView::kArchitectural;
  SelectionKind selection_ = SelectionKind::kNone;
  int last_work_command_ = 0;  // repeated by Refresh
  std::unique_ptr<TreeList> tree_list_;
  QTreeWidgetItem* selected_ = nullptr;
  bool moving_selection_ = false;  // the code sets the current item itself
  std::string previous_database_;  // selected before the current database
  std::unique_ptr<DatabaseWindow> database_window_;
  std::unique_ptr<ItemNotebook> notebook_;  // of a station or machine item
  std::unique_ptr<RackWindow> rack_window_;  // while a rack item is selected
  std::unique_ptr<CardLevel> card_level_;
  std::unique_ptr<MonitoringControl> monitoring_;
  std::vector<MonitoredPoint> points_;
  QTreeWidgetItem* drop_source_ = nullptr;  // the card dropped (command 11014)
  QTreeWidgetItem* drop_target_ = nullptr;  // the item it was dropped on
  bool closing_ = false;
  QTimer clock_;
};

}  // namespace rz
