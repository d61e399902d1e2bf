// The main window and its command dispatch.
#include "shell/main_window.h"

#include <QCloseEvent>
#include <filesystem>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QToolBar>
#include <QTreeWidget>

#include "base/fixed_text.h"
#include "base/messages.h"
#include "base/privilege_level.h"
#include "database/database_operations.h"
#include "database/database_paths.h"
#include "database/database_transfer.h"
#include "database/names.h"
#include "database/rack_conversion.h"
#include "database/rack_file.h"
#include "database/record_files.h"
#include "rackmon/rpc_rack_link.h"
#include "shell/about_dialog.h"
#include "shell/card_level.h"
#include "shell/card_level_rules.h"
#include "shell/command_codes.h"
#include "shell/database_window.h"
#include "shell/machine_notebook.h"
#include "shell/menu_binder.h"
#include "shell/modify_password_dialog.h"
#include "shell/monitoring_control.h"
#include "shell/new_board_dialog.h"
#include "shell/new_name_dialog.h"
#include "shell/password_dialog.h"
#include "shell/privileges.h"
#include "shell/rack_window.h"
#include "shell/program_identity.h"
#include "shell/shell_application.h"
#include "shell/startup_rules.h"
#include "shell/station_notebook.h"
#include "shell/tree_list.h"
#include "shell/tree_navigation.h"
#include "shell/viewer_launch.h"
#include "ui/assertion.h"
#include "ui/find_control.h"
#include "ui/form_loader.h"
#include "ui/help_system.h"
#include "ui/qt_user_interface.h"
#include "ui/resource_file.h"

namespace rz {
namespace {

// The toolkit's colours 4 and 15 of the highlighted status pair: white
// text on dark red, as the 16-colour palette numbers them.
const QColor kHighlightBackground(0xAA, 0x00, 0x00);
// Used with kHighlightBackground by SetStatus and ShowAcquisitionState. A label that is not
// highlighted takes its parent's palette unchanged.
const QColor kHighlightText(0xFF, 0xFF, 0xFF);

// Shown by command kCmdShowMessage92.
inline constexpr int kMsgNotAvailable = 92;
// Shown when a card-level item has no card, rack or database above it in the tree.
inline constexpr const char* kTextCardItemMissing = "Consistency error - ZDU item not found";

// The commands whose work the shell carries out at the database level, on
// top of those of ShellImplementsCommand.
bool Implemented(int command) {
  // Context passes this function as MenuContext::is_implemented. Commands not listed here are
  // decided by ShellImplementsCommand.
  switch (command) {
    case kCmdNewDatabase:
    case kCmdNewRack:
    case kCmdNewBoard:
    case kCmdDeleteCard:
    case kCmdDeleteRack:
    case kCmdDeleteDatabase:
    case kCmdSave:
    case kCmdNewStation:
    case kCmdDeleteStation:
    case kCmdNewMachine:
    case kCmdDeleteMachine:
    case kCmdImportDatabase:
    case kCmdExportDatabase:
    case kCmdStripChart:
    case kCmdBarChart:
    case kCmdTrendChart:
    case kCmdAverageChart:
    case kCmdRackSendAll:
    case kCmdRackReceiveAll:
    case kCmdRackExport:
    case kCmdStartAcquisition:
    case kCmdStopAcquisition:
      return true;
    default:
      return ShellImplementsCommand(command);
  }
}

}  // namespace

MainWindow::BuildResult MainWindow::Build(ShellApplication& shell,
                                          const std::string& language_code) {
  // The steps run in this order: configuration area, language messages, main window files, then
  // both resource files. The first failure returns its exit code, and no window is built.
  std::string area = ResolveConfigurationArea();
  auto messages = std::make_unique<LanguageMessages>(language_code);
  if (!messages->ok()) return {nullptr, messages->ExitCode()};
  if (auto failure = CheckMainWindowFiles()) {
    ShowStartupFailure(*failure);
    return {nullptr, failure->exit_code};
  }
  auto rz300 = ResourceFile::Open(kMainResourceFile);
  auto menu = ResourceFile::Open(kMenuResourceFile);
  // The message names the menu file only when the main resource file opened. When both are
  // missing, it names the main file.
  if (!rz300 || !menu) {
    const StartupFailure failure{
        std::string(rz300 ? kMenuResourceFile : kMainResourceFile) + " could not be found.",
        kStartupErrorTitle, kExitMainWindowFailure};
    ShowStartupFailure(failure);
    return {nullptr, failure.exit_code};
  }
  std::unique_ptr<MainWindow> window(new MainWindow(
      shell, language_code, std::move(area), std::move(messages),
      std::move(rz300), std::move(menu)));
  // A form without the required controls gives exit code 1.
  if (!window->BindControls()) return {nullptr, 1};
  window->sensors_.Load();
  return {std::move(window), 0};
}

// Only the stored value of TreeView::kPlant selects the plant view. Any other value in the record,
// a damaged one included, gives the architectural view.
MainWindow::MainWindow(ShellApplication& shell, std::string language_code,
                       std::string configuration_area,
                       std::unique_ptr<LanguageMessages> messages,
                       std::unique_ptr<ResourceFile> rz300,
                       std::unique_ptr<ResourceFile> menu)
    : shell_(shell),
      language_code_(std::move(language_code)),
      configuration_area_(std::move(configuration_area)),
      messages_(std::move(messages)),
      rz300_(std::move(rz300)),
      menu_(std::move(menu)),
      view_(shell.Record().tree_view == static_cast<int32_t>(TreeView::kPlant)
                ? TreeView::kPlant
                : TreeView::kArchitectural) {}

bool MainWindow::BindControls() {
  window_ = qobject_cast<QMainWindow*>(LoadForm("RZ300_Window"));
  if (!window_) {
    AssertionFailure(__FILE__, __LINE__);
    return false;
  }
  window_->setWindowTitle(QString::fromStdString(MainWindowTitle()));
  FindControl<QWidget>(window_, "TREE_WINDOW");
  tree_ = FindControl<QTreeWidget>(window_, "TreeList");
  work_ = FindControl<QWidget>(window_, "WORK_WINDOW");
  auto* tool_bar = FindControl<QToolBar>(window_, "TOOL_BAR");
  FindControl<QWidget>(window_, "STATUS_BAR");
  state_ = FindControl<QLabel>(window_, "E_STATE");
  status_ = FindControl<QLabel>(window_, "E_STATUS");
  date_time_ = FindControl<QLabel>(window_, "DATE_TIME");
  level_ = FindControl<QLabel>(window_, "E_PRIVILEGE_LEVEL");
  // Every control kept here is needed later without checks, the tool bar included, so one missing
  // control fails the whole build.
  if (!tree_ || !work_ || !tool_bar || !state_ || !status_ || !date_time_ || !level_)
    return false;

  // Every menu and tool bar entry runs through Dispatch, the same path as the tree menu and the
  // page events.
  binder_ = std::make_unique<MenuBinder>(window_->menuBar(), tool_bar,
                                         [this](int command) { Dispatch(command); });
  // The filter takes the window's close event and the Escape key; see eventFilter.
  window_->installEventFilter(this);
  // Status texts from the user interface land in E_STATUS, unhighlighted.
  if (QtUserInterface* ui = shell_.Interface())
    ui->SetStatusSink([this](const std::string& text) { SetStatus(text); });

  // A read configuration changes what the privilege display and the menus
  // show; the card level says so through ShowLevel.
  card_level_ = std::make_unique<CardLevel>(shell_.Record(), language_code_,
                                            [this] { ShowLevel(); });
  // Acquisition drops the level to read only and puts it back; each change
  // is shown as a level command shows it.
  MonitoringHooks hooks;
  hooks.status = [this](const std::string& text, bool highlighted) { SetStatus(text, highlighted); };
  hooks.level = [this] { return shell_.Levels().Level(); };
  // A level set by acquisition is shown at once, as SetLevel does after a password.
  hooks.set_level = [this](int level) {
    shell_.Levels().SetLevel(level);
    ShowLevel();
  };
  hooks.running_changed = [this](bool running) { ShowAcquisitionState(running); };
  monitoring_ = std::make_unique<MonitoringControl>(configuration_area_, std::move(hooks),
                                                    RpcRackLinkFactory());
  // The state label starts as stopped, before any acquisition.
  ShowAcquisitionState(false);
  tree_list_ = std::make_unique<TreeList>(
      tree_, [this](QTreeWidgetItem* source, QTreeWidgetItem* target) {
        // A drop only records its source and target. The copy itself runs through
        // Dispatch(kCmdCopyCard), where CopyDroppedCard checks both items.
        drop_source_ = source;
        drop_target_ = target;
        Dispatch(kCmdCopyCard);
      });
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
    // Changes of the current item made by the code itself set moving_selection_ and are not
    // dispatched. A user's click goes through kCmdSelectItem, and so through the leaving check.
    if (!moving_selection_ && current) Dispatch(kCmdSelectItem);
  });
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tree_, &QTreeWidget::customContextMenuRequested, this, &MainWindow::ShowTreeMenu);

  // Each second, the timer updates the date and time label through Dispatch. The direct call below
  // fills the label at once.
  clock_.setInterval(1000);
  connect(&clock_, &QTimer::timeout, this, [this] { Dispatch(kCmdTimerTick); });
  clock_.start();
  TimerTick();
  // Rack files of an older layout are converted before anything reads
  // them; a file that is not a rack file is reported and left alone. Then
  // the tree in the view of the last run, its first item selected (which
  // builds the menus and the monitored points of its database).
  CheckAllRackFiles(configuration_area_);
  RefillTree();
  SelectFirstItem();
  // ShowLevel comes last, so the privilege label, the work windows and the menus follow the first
  // selection.
  ShowLevel();
  return true;
}

MainWindow::~MainWindow() {
  clock_.stop();
  // Acquisition still running (the window went without Exit) stops while
  // the windows that show its level still exist; the event log closes.
  monitoring_.reset();
  // The tree announces the loss of its items while it is taken down; no
  // selection follows from that any more.
  moving_selection_ = true;
  // disconnect(this) drops every connection from the tree to this window, the selection signal
  // included.
  if (tree_) tree_->disconnect(this);
  // The work windows go first, while their forms still exist inside the work area of the main form
  // deleted below.
  database_window_.reset();
  notebook_.reset();
  rack_window_.reset();
  card_level_.reset();
  tree_list_.reset();
  if (QtUserInterface* ui = shell_.Interface()) ui->SetStatusSink(nullptr);
  // Shut-down: the tree view and the rest of the record go to the file
  // (already done when the window closed through Exit).
  if (!closing_) SaveRecord();
  if (window_) {
    window_->removeEventFilter(this);
    delete window_.data();
  }
  binder_.reset();
  menu_.reset();
  rz300_.reset();
  messages_.reset();
}

void MainWindow::Show() {
  if (window_) window_->show();
}

void MainWindow::Dispatch(int command) {
  // The open card carries out its own commands, its serial port choice,
  // Save and Refresh included.
  if (IsCardLevel(selection_) && card_level_->IsOpen() && CardLevel::Handles(command)) {
    card_level_->Dispatch(command);
    return;
  }
  // A command that stands for a privilege level goes through SetLevel and its password check.
  if (auto level = LevelOfCommand(command)) {
    SetLevel(*level);
    return;
  }
  // The serial commands form one contiguous range. The port is the offset from kCmdSerialNone, so
  // kCmdSerialNone itself gives port 0.
  if (command >= kCmdSerialNone && command <= kCmdSerialCom4) {
    ChooseSerialPort(command - kCmdSerialNone);
    return;
  }
  if (command == kCmdArchitecturalView || command == kCmdPlantView) {
    ChooseView(command == kCmdPlantView ? TreeView::kPlant : TreeView::kArchitectural);
    return;
  }
  switch (command) {
    case kCmdSelectItem: SelectItem(tree_->currentItem()); break;
    case kCmdCheckLeave: LeaveSelected(nullptr); break;
    case kCmdSave: Save(); break;
    case kCmdMachinePage1:
    case kCmdMachinePage2:
      // Page events are dropped when no notebook is open.
      if (notebook_) notebook_->PageEvent(command, points_);
      break;
    case kCmdShowMessage92: ShowMessage(kCpucMessages, kMsgNotAvailable); break;
    case kCmdCopyCard: CopyDroppedCard(); break;
    case kCmdNewDatabase: NewDatabase(); break;
    case kCmdNewRack: NewRack(); break;
    case kCmdNewStation: NewStation(); break;
    case kCmdNewMachine: NewMachine(); break;
    case kCmdNewBoard: NewBoard(); break;
    case kCmdDeleteDatabase: DeleteDatabase(); break;
    case kCmdDeleteStation: DeleteStation(); break;
    case kCmdDeleteMachine: DeleteMachine(); break;
    case kCmdDeleteRack: DeleteRack(); break;
    case kCmdDeleteCard: DeleteCard(); break;
    case kCmdImportDatabase: ImportDatabase(); break;
    case kCmdExportDatabase: ExportDatabase(); break;
    case kCmdStripChart:
    case kCmdBarChart:
    case kCmdTrendChart:
    case kCmdAverageChart: StartChartViewer(command); break;
    case kCmdRackSendAll:
    case kCmdRackReceiveAll:
    case kCmdRackExport: RackCommand(command); break;
    case kCmdChangePasswords: ChangePasswords(); break;
    case kCmdStartAcquisition: StartAcquisition(); break;
    case kCmdStopAcquisition: StopAcquisition(); break;
    case kCmdAbout: ShowAboutDialog(window_); break;
    case kCmdHelpContents: HelpSystem::Instance().Show(HelpContext()); break;
    case kCmdTimerTick: TimerTick(); break;
    case kCmdRefresh:
      // Repeats the last work-area command; none yet: nothing to repeat.
      if (last_work_command_ != 0) Dispatch(last_work_command_);
      break;
    case kCmdExit:
    // The window's close button and Exit take the same path.
    case kCmdCloseWindow: Exit(); break;
    default: break;
  }
}

void MainWindow::SetLevel(int level) {
  Privileges& privileges = shell_.Levels();
  // A level that needs no password is set at once. Otherwise it is set only after AskPassword
  // succeeds.
  if (!privileges.NeedsPassword(level) || AskPassword(privileges, level, window_))
    privileges.SetLevel(level);
  // Also after a cancel: the radio entry the user clicked must show the
  // level in force again.
  ShowLevel();
}

// Shows the level in force in the status bar, hands it to every open work window and the card
// level, and rebuilds the menus. The database window also learns whether acquisition runs.
void MainWindow::ShowLevel() {
  level_->setText(QString::fromStdString(shell_.Levels().StatusText()));
  if (database_window_) {
    database_window_->SetLevel(shell_.Levels().Level());
    database_window_->SetMonitoring(monitoring_ && monitoring_->Running());
  }
  if (notebook_) notebook_->SetLevel(shell_.Levels().Level());
  if (rack_window_) rack_window_->SetLevel(shell_.Levels().Level());
  if (card_level_) card_level_->ApplyLevel(shell_.Levels().Level());
  RebuildMenus();
}

void MainWindow::ChangePasswords() {
  Privileges& privileges = shell_.Levels();
  // Returns quietly when the privileges allow no change. ChangePasswordsAsks names the level whose
  // password must be given first, if any. The privilege file is written only when
  // MustWriteAfterChange says so.
  if (!privileges.CanChangePasswords()) return;
  if (auto asks = privileges.ChangePasswordsAsks())
    if (!AskPassword(privileges, *asks, window_)) return;
  ModifyPasswords(privileges, window_);
  if (privileges.MustWriteAfterChange()) WritePrivilegeFile(shell_.Record());
}

void MainWindow::ChooseSerialPort(int port) {
  // The port is kept in the record, which SaveRecord writes. The menus are rebuilt so that their
  // radio entries show the port.
  shell_.Record().serial_port = port;
  RebuildMenus();
}

void MainWindow::ChooseView(TreeView view) {
  // The menus are rebuilt in every case, so that the radio entries show the
  // view in force again after a refused switch.
  std::string database = selected_ ? DatabaseOf(selected_) : std::string();
  // The database to keep in view is the selected one, else the first in the tree. Without any
  // database, the plant view is refused.
  if (database.empty() && tree_->topLevelItemCount() > 0)
    database = TreeList::NameOf(tree_->topLevelItem(0));
  const bool allowed = view == TreeView::kArchitectural ||
                       (!database.empty() && PlantViewAllowed(configuration_area_, database));
  // The leaving check runs last, so a refused or pointless switch never asks to save anything.
  if (view == view_ || !allowed || !LeaveSelected(nullptr)) {
    RebuildMenus();
    return;
  }
  view_ = view;
  RefillTree();
  // The same database is looked up in the refilled tree. If it is not found, the first item is
  // selected.
  if (QTreeWidgetItem* again = tree_list_->FindDatabase(database)) {
    // Opened, so that the view just chosen shows what it is about.
    again->setExpanded(true);
    SelectItem(again);
  } else {
    SelectFirstItem();
  }
}

void MainWindow::SaveRecord() {
  // The view is stored first, then the whole record is written, serial port included.
  shell_.Record().tree_view = static_cast<int32_t>(view_);
  WritePrivilegeFile(shell_.Record());
}

MenuContext MainWindow::Context() const {
  MenuContext context;
  context.selection = selection_;
  context.level = shell_.Levels().Level();
  context.view = view_;
  context.serial_port = shell_.Record().serial_port;
  context.tree_has_database = tree_ && tree_->topLevelItemCount() > 0;
  context.acquisition_running = monitoring_ && monitoring_->Running();
  context.is_implemented = Implemented;
  // The tree's menu of an open card offers the card's own commands too.
  if (IsCardLevel(selection_) && card_level_ && card_level_->IsOpen())
    context.is_implemented = [](int command) {
      return CardLevelHandles(command) || Implemented(command);
    };
  return context;
}

void MainWindow::RebuildMenus() {
  // With an open card, the card level builds the menu bar. Otherwise the shell's menu builder
  // does.
  menus_ = IsCardLevel(selection_) && card_level_->IsOpen() ? card_level_->Menus(Context())
                                                            : BuildMenuBar(Context());
  binder_->Render(menus_);
}

std::vector<MenuEntry> MainWindow::TreeMenu() const { return BuildTreeMenu(Context()); }

std::string MainWindow::HelpContext() const {
  // The help context is chosen by whether the selection is at card level.
  return IsCardLevel(selection_) ? "HELP_MAIN" : "HELP_RZ300_MAIN";
}

void MainWindow::SetStatus(const std::string& text, bool highlighted) {
  if (!status_) return;
  status_->setText(QString::fromStdString(text));
  // Each call starts from the parent's palette, so a plain status drops the red of an earlier
  // highlighted one.
  QPalette palette = status_->parentWidget()->palette();
  if (highlighted) {
    palette.setColor(QPalette::Window, kHighlightBackground);
    palette.setColor(QPalette::WindowText, kHighlightText);
  }
  status_->setPalette(palette);
}

void MainWindow::ClearStatus() { SetStatus(std::string(), false); }

void MainWindow::TimerTick() {
  // Date and time are separated by two spaces.
  date_time_->setText(
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd  hh:mm:ss")));
}

void MainWindow::Escape() {
  // Escape goes up the tree: the rack above a card-level item, else the
  // database. With nothing selected there is nowhere to go.
  if (!selected_) return;
  const std::vector<ItemKind> chain = TreeList::ChainOf(selected_);
  const auto target = EscapeTarget(chain);
  if (!target) return;
  QTreeWidgetItem* item = selected_;
  // The loop goes up chain.size() - 1 - *target parents. For example, a chain of 4 with target 1
  // goes up two levels.
  for (size_t depth = chain.size() - 1; depth > *target; --depth) item = item->parent();
  SelectItem(item);
}

bool MainWindow::StayToCorrect() {
  // The work window's values are invalid: message 555 lets the user stay
  // and correct them, or leave without saving.
  const std::string question = MessageOr(kCpucMessages, 555, "");
  // Returns true, meaning stay, only when the answer is No. A Yes leaves without saving.
  return Prompt(question, std::nullopt, ButtonSet::kYesNo, Button::kNo) == Button::kNo;
}

void MainWindow::Exit() {
  // Exit runs once. A second close while closing_ is set does nothing.
  if (closing_) return;
  // A card goes through its leaving check; the database window is checked
  // and, when its values are invalid, the user may stay to correct them.
  if (selected_ && IsCardLevel(selection_)) {
    if (!LeaveCard()) return;
  } else if (database_window_) {
    if (!database_window_->Validate()) {
      if (StayToCorrect()) return;
    } else if (database_window_->SaveOnLeave()) {
      ShowDatabaseSaved();
    }
  } else if (notebook_) {
    if (!notebook_->Validate()) {
      if (StayToCorrect()) return;
    } else {
      // The notebook is left whether or not its save succeeds.
      notebook_->SaveOnLeave();
    }
  } else if (rack_window_) {
    if (!rack_window_->Validate()) {
      if (StayToCorrect()) return;
    } else if (rack_window_->SaveOnLeave()) {
      ShowRackSaved();
    }
  }
  closing_ = true;
  // A running acquisition stops first, which puts the level back. The
  // record, tree view included, is written now, before the window is taken
  // down.
  StopAcquisition();
  // The record is written here, before the window is hidden, so the destructor skips its own
  // write.
  SaveRecord();
  if (window_) window_->hide();
  shell_.MainWindowClosed();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    if (event->type() == QEvent::Close) {
      // The close event is ignored so that Qt does not close the window itself. Exit decides, and
      // it may refuse.
      event->ignore();
      Dispatch(kCmdCloseWindow);
      return true;
    }
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      // Escape is consumed, so no child widget gets it.
      Escape();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

// ---- The tree and its selection.

void MainWindow::RefillTree() {
  // The items go, and with them the selection and its work window; the
  // callers have run the leaving check.
  database_window_.reset();
  notebook_.reset();
  rack_window_.reset();
  // The card level closes too, as its card item is about to go.
  card_level_->Close();
  selected_ = nullptr;
  selection_ = SelectionKind::kNone;
  drop_source_ = drop_target_ = nullptr;
  // While the tree is filled, changes of its current item are not dispatched as selections.
  moving_selection_ = true;
  tree_list_->Fill(rz::FillTree(configuration_area_, view_));
  moving_selection_ = false;
}

void MainWindow::SelectFirstItem() {
  if (tree_->topLevelItemCount() > 0) {
    SelectItem(tree_->topLevelItem(0));
  } else {
    // With an empty tree, nothing is selected and the menus are built for no selection.
    ShowCurrent(nullptr);
    RebuildMenus();
  }
}

void MainWindow::ShowCurrent(QTreeWidgetItem* item) {
  // Moves the tree's current item without dispatching kCmdSelectItem. A null item also clears the
  // highlight.
  moving_selection_ = true;
  tree_->setCurrentItem(item);
  if (!item) tree_->clearSelection();
  moving_selection_ = false;
}

bool MainWindow::SelectItem(QTreeWidgetItem* item) {
  // Selecting the item already selected, or nothing, only puts the highlight back.
  if (!item || item == selected_) {
    ShowCurrent(selected_);
    return true;
  }
  // The old item must be left first. When that is refused, the highlight returns to it and nothing
  // else changes.
  if (!LeaveSelected(item)) {
    ShowCurrent(selected_);
    return false;
  }
  ClearStatus();
  const std::string new_database = DatabaseOf(item);
  // Acquisition keeps running only while the selection stays inside its database. A card stays
  // open only when the new item lies below the same card.
  StopAcquisitionUnless(new_database);
  CloseCardUnlessBelow(item);
  // The old database is read before selected_ changes. DeleteDatabase uses the remembered name as
  // the next selection.
  const std::string old_database = selected_ ? DatabaseOf(selected_) : std::string();
  selected_ = item;
  ShowCurrent(item);
  const ItemKind kind = TreeList::KindOf(item);
  selection_ = SelectionOf(kind);
  switch (kind) {
    case ItemKind::kDatabase: {
      ClearWorkArea();
      const TreeItem data = TreeList::ItemOf(item);
      if (!old_database.empty() && old_database != data.text) previous_database_ = old_database;
      DatabaseRenameHooks rename;
      // A rename first stops acquisition and closes the log kept in the folder, then reopens the
      // log under the new name.
      rename.before = [this] {
        StopAcquisition();
        monitoring_->CloseLog();
      };
      rename.after = [this](const std::string& name) { monitoring_->OpenLog(name); };
      database_window_ = DatabaseWindow::Open(work_, configuration_area_, data.text,
                                              data.description, std::move(rename));
      if (database_window_) database_window_->SetMonitoring(monitoring_->Running());
      // The monitored points are built for database, station and machine items, but not for rack
      // or card items.
      BuildPoints(item);
      break;
    }
    case ItemKind::kRack:
      ClearWorkArea();
      rack_window_ = RackWindow::Open(work_, configuration_area_, DatabaseOf(item),
                                      TreeList::NameOf(item));
      break;
    case ItemKind::kStation:
    case ItemKind::kMachine:
      ClearWorkArea();
      // A station or machine item is opened, so its children show.
      item->setExpanded(true);
      BuildPoints(item);
      OpenNotebook(item);
      break;
    case ItemKind::kCard:
    case ItemKind::kEditorGroup:
    case ItemKind::kEditorEntry: {
      ClearWorkArea();
      QTreeWidgetItem* card = TreeList::Above(item, ItemKind::kCard);
      if (!card) {
        ShowError(kTextCardItemMissing);
        break;
      }
      const TreeItem card_data = TreeList::ItemOf(card);
      if (card == item) {
        OpenCardItem(card_data, nullptr);
      } else {
        const TreeItem entry = TreeList::ItemOf(item);
        OpenCardItem(card_data, &entry);
      }
      break;
    }
  }
  // The log follows the open database; selecting a database item opens it
  // afresh, as the folder may have been replaced meanwhile.
  monitoring_->OpenLog(new_database, kind == ItemKind::kDatabase);
  RebuildMenus();
  return true;
}

bool MainWindow::LeaveSelected(QTreeWidgetItem* next) {
  if (!selected_) return true;
  if (IsCardLevel(selection_)) {
    // Moving between the editor entries of one card does not leave it.
    QTreeWidgetItem* card = TreeList::Above(selected_, ItemKind::kCard);
    // Moving to another item below the same card is not a leave. For any other target, the card
    // runs its own leaving check.
    if (next && card && TreeList::Above(next, ItemKind::kCard) == card) return true;
    return LeaveCard();
  }
  if (notebook_) {
    // Only a save moves the names and claims: building the points again
    // otherwise would repeat their messages for nothing.
    const bool changed = notebook_->Changed();
    if (!notebook_->SaveOnLeave()) return false;
    // Changed turning from true to false means the save went through. Only then do the tree item
    // and the points follow.
    if (changed && !notebook_->Changed()) ShowNotebookSaved();
    return true;
  }
  if (rack_window_) {
    // An empty tag cannot be saved, and the rack is not left with it.
    if (!rack_window_->Validate() || !rack_window_->SaveOnLeave()) return false;
    // This also runs when nothing changed, and then only copies the rack window's names to its
    // tree item.
    ShowRackSaved();
    return true;
  }
  if (!database_window_) return true;
  if (!database_window_->SaveOnLeave()) return false;
  // As with the rack, this runs even without a change.
  ShowDatabaseSaved();
  return true;
}

void MainWindow::OpenNotebook(QTreeWidgetItem* item) {
  // The station or machine item's notebook; its page events come back
  // through the command dispatch.
  const TreeItem data = TreeList::ItemOf(item);
  const std::string database = DatabaseOf(item);
  if (data.kind == ItemKind::kStation) {
    notebook_ = StationNotebook::Open(work_, configuration_area_, database, data.text,
                                      data.description);
    return;
  }
  // A machine's file path needs its station, so without a station item there is no notebook.
  QTreeWidgetItem* station = TreeList::Above(item, ItemKind::kStation);
  if (!station) return;
  const std::string station_name = TreeList::NameOf(station);
  auto machine = ReadMachine(MachinePath(configuration_area_, database, station_name, data.text));
  if (!machine) {
    // A machine file that cannot be read shows kMsgMachineUnreadable, and the work area stays
    // empty.
    ShowMessage(kCpucMessages, kMsgMachineUnreadable);
    return;
  }
  notebook_ = MachineNotebook::Open(
      work_, MachineRules(configuration_area_, database, station_name, std::move(*machine)),
      [this](int command) { Dispatch(command); });
}

void MainWindow::ShowNotebookSaved() {
  // The saved names are on the files now: the tree item and the monitored
  // points follow them.
  if (!selected_ || !notebook_) return;
  TreeList::SetNameAndDescription(selected_, notebook_->Name(), notebook_->Description());
  BuildPoints(selected_);
}

void MainWindow::ShowDatabaseSaved() {
  QTreeWidgetItem* item = selected_ ? TreeList::Above(selected_, ItemKind::kDatabase) : nullptr;
  if (item && database_window_)
    TreeList::SetNameAndDescription(item, database_window_->Name(), database_window_->Description());
}

void MainWindow::ShowRackSaved() {
  QTreeWidgetItem* item = selected_ ? TreeList::Above(selected_, ItemKind::kRack) : nullptr;
  if (item && rack_window_)
    TreeList::SetNameAndDescription(item, rack_window_->Name(), rack_window_->Description());
}

void MainWindow::RackCommand(int command) {
  if (!rack_window_) return;
  // Sending and receiving write the cards' blocks into the rack file.
  if (command != kCmdRackExport && !LevelAllows(kMaster)) return;
  ClearStatus();
  switch (command) {
    case kCmdRackSendAll: rack_window_->SendAll(shell_.Record().serial_port); break;
    case kCmdRackReceiveAll: rack_window_->ReceiveAll(shell_.Record().serial_port); break;
    default: rack_window_->Export(); break;
  }
}

void MainWindow::ClearWorkArea() {
  // The database window and the station and machine notebooks are the work
  // windows of the database level; the card window is closed by the card
  // level when its card is left.
  database_window_.reset();
  notebook_.reset();
  rack_window_.reset();
}

void MainWindow::BuildPoints(QTreeWidgetItem* item) {
  // The list is rebuilt from scratch for the item's database, so points of another database never
  // remain.
  points_.clear();
  BuildMonitoredPoints(configuration_area_, DatabaseOf(item), points_);
}

std::string MainWindow::DatabaseOf(QTreeWidgetItem* item) const {
  QTreeWidgetItem* database = TreeList::Above(item, ItemKind::kDatabase);
  // An item outside any database gives an empty name.
  return database ? TreeList::NameOf(database) : std::string();
}

std::string MainWindow::RackPathOf(QTreeWidgetItem* rack) const {
  return RackPath(configuration_area_, DatabaseOf(rack), TreeList::NameOf(rack));
}

void MainWindow::RemoveItem(QTreeWidgetItem* item, QTreeWidgetItem* then_select) {
  // The selection may lie below the item: it goes without being left, as
  // what it shows no longer exists.
  for (QTreeWidgetItem* above = selected_; above; above = above->parent()) {
    if (above == item) {
      ClearWorkArea();
      card_level_->Close();
      selected_ = nullptr;
      selection_ = SelectionKind::kNone;
      break;
    }
  }
  drop_source_ = drop_target_ = nullptr;
  // Deleting the item changes the tree's current item, and that change must not start a selection.
  moving_selection_ = true;
  delete item;
  moving_selection_ = false;
  // With no item to select, the remaining selection is highlighted again and the menus are
  // rebuilt.
  if (then_select) {
    SelectItem(then_select);
  } else {
    ShowCurrent(selected_);
    RebuildMenus();
  }
}

void MainWindow::ShowTreeMenu(const QPoint& position) {
  QTreeWidgetItem* item = tree_->itemAt(position);
  // A right-click on an item selects it first. When leaving the old item is refused, no menu
  // opens. A click on empty space keeps the selection.
  if (item && !SelectItem(item)) return;
  const std::vector<MenuEntry> entries = TreeMenu();
  if (entries.empty()) return;
  QMenu menu(tree_);
  menu.setObjectName(QStringLiteral("TREE_MENU"));
  // The command runs once the menu is gone, whichever way its entry was
  // triggered.
  int chosen = 0;
  for (const MenuEntry& entry : entries) {
    if (entry.type == MenuEntry::Type::kSeparator) {
      menu.addSeparator();
    } else if (entry.type == MenuEntry::Type::kCommand) {
      QAction* action = menu.addAction(QString::fromStdString(entry.text.Resolve()));
      action->setEnabled(entry.enabled);
      const int command = entry.command;
      // The lambda writes `chosen`, which lives until exec returns. The connection ends with the
      // menu.
      connect(action, &QAction::triggered, &menu, [&chosen, command] { chosen = command; });
    }
  }
  menu.exec(tree_->viewport()->mapToGlobal(position));
  // 0 means no entry was chosen.
  if (chosen != 0) Dispatch(chosen);
}

bool MainWindow::LevelAllows(int minimum) {
  // Below `minimum`, shows kMsgPrivilegeTooLow and returns false.
  if (shell_.Levels().Level() >= minimum) return true;
  ShowMessage(kCpucMessages, kMsgPrivilegeTooLow);
  return false;
}

// ---- The chart viewers: separate programs, started for the selected
// machine and not waited for; a viewer that is not installed is silently
// not started.

void MainWindow::StartChartViewer(int command) {
  // Charts start only for a selected machine item.
  if (!selected_ || TreeList::KindOf(selected_) != ItemKind::kMachine) return;
  QTreeWidgetItem* station = TreeList::Above(selected_, ItemKind::kStation);
  ChartViewerRequest request;
  request.language = language_code_;
  request.machine = TreeList::NameOf(selected_);
  // A machine without a station item above it is sent with an empty station name.
  request.station = station ? TreeList::NameOf(station) : std::string();
  request.database = DatabaseOf(selected_);
  request.configuration_area = configuration_area_;
  if (const auto launch = ChartViewerCommand(command, request)) StartViewer(*launch);
}

// ---- Network acquisition.

void MainWindow::StartAcquisition() {
  if (!selected_) {
    ShowMessage(kCpucMessages, kMsgPrivilegeTooLow);
    return;
  }
  monitoring_->Start(DatabaseOf(selected_));
}

void MainWindow::StopAcquisition() { monitoring_->Stop(); }

void MainWindow::StopAcquisitionUnless(const std::string& database) {
  // SameName compares the running database with `database`. Any other name stops acquisition, and
  // an empty name stops any running acquisition.
  if (monitoring_->Running() && !SameName(monitoring_->Database(), database)) StopAcquisition();
}

void MainWindow::ShowAcquisitionState(bool running) {
  const int number = running ? kMsgAcquisitionRunning : kMsgAcquisitionStopped;
  // The fallback texts are used when the message cannot be read.
  state_->setText(QString::fromStdString(
      MessageOr(kCpucMessages, number, running ? "Acquiring" : "Stopped")));
  QPalette palette = state_->parentWidget()->palette();
  if (running) {
    palette.setColor(QPalette::Window, kHighlightBackground);
    palette.setColor(QPalette::WindowText, kHighlightText);
  }
  state_->setPalette(palette);
  // The database window disables refresh while the log is being written.
  if (database_window_) database_window_->SetMonitoring(running);
}

// ---- The card level.

void MainWindow::OpenCardItem(const TreeItem& card, const TreeItem* entry) {
  QTreeWidgetItem* rack = TreeList::Above(selected_, ItemKind::kRack);
  QTreeWidgetItem* database = TreeList::Above(selected_, ItemKind::kDatabase);
  if (!rack || !database) {
    ShowError(kTextCardItemMissing);
    return;
  }
  // When the card level cannot open the card, the entry is not opened either.
  if (!card_level_->Open(configuration_area_, TreeList::ItemOf(database), TreeList::ItemOf(rack),
                         card, work_))
    return;
  // The editor entry's command opens its page inside the card.
  if (entry) card_level_->Entry(entry->command);
}

bool MainWindow::LeaveCard() { return card_level_->CheckLeave(); }

void MainWindow::CloseCardUnlessBelow(QTreeWidgetItem* next) {
  if (!card_level_->IsOpen() || !selected_) return;
  QTreeWidgetItem* open_card = TreeList::Above(selected_, ItemKind::kCard);
  // Within the same card, the card stays open. Otherwise it is closed, after LeaveCard has checked
  // it.
  if (open_card && next && TreeList::Above(next, ItemKind::kCard) == open_card) return;
  card_level_->Close();
}

// ---- Database-level commands.

void MainWindow::Save() {
  // Saving needs a selection and level kMaster.
  if (!selected_ || shell_.Levels().Level() < kMaster) {
    ShowMessage(kCpucMessages, kMsgPrivilegeTooLow);
    return;
  }
  ClearStatus();
  if (notebook_) {
    if (notebook_->Validate() && notebook_->Save()) {
      ShowNotebookSaved();
      // After a notebook save, the points page is filled again from the rebuilt monitored points.
      notebook_->PageEvent(kCmdMachinePage2, points_);
    }
    return;
  }
  if (rack_window_) {
    if (rack_window_->Save()) ShowRackSaved();
    return;
  }
  if (!database_window_) return;
  // An invalid database window is not saved, and Validate has already shown its message.
  if (!database_window_->Validate()) return;
  if (database_window_->Save()) ShowDatabaseSaved();
}

void MainWindow::NewDatabase() {
  if (!LevelAllows(kSuper)) return;
  ClearStatus();
  const std::string area = configuration_area_;
  // The dialog creates the database itself through the callback. An empty result means nothing was
  // created.
  const std::string name = RunNewNameDialog(
      "NewDatabase", window_,
      [&](const std::string& n, const std::string& d) { return CreateDatabase(area, n, d); });
  if (name.empty()) return;
  const std::string cut = CutName(name);
  // The description is read back from the new database's record, so the tree shows what was
  // stored.
  const DatabaseRecord record = ReadDatabaseRecord(area, cut + kDatabaseSuffix);
  TreeItem item;
  item.kind = ItemKind::kDatabase;
  item.text = cut;
  item.description = GetText(record.description);
  SelectItem(tree_list_->Add(nullptr, item));
}

void MainWindow::NewRack() {
  QTreeWidgetItem* database = selected_ ? TreeList::Above(selected_, ItemKind::kDatabase) : nullptr;
  if (!database || !LevelAllows(kMaster)) return;
  ClearStatus();
  const std::string area = configuration_area_;
  const std::string db = TreeList::NameOf(database);
  const std::string name = RunNewNameDialog(
      "NewRack", window_,
      [&](const std::string& n, const std::string& d) { return CreateRack(area, db, n, d); });
  if (name.empty()) return;
  if (view_ != TreeView::kArchitectural) {
    SelectItem(database);  // racks are not shown in the plant view
    return;
  }
  const std::string cut = CutName(name);
  auto record = std::make_unique<RackRecord>();
  TreeItem item;
  item.kind = ItemKind::kRack;
  item.text = cut;
  // When the rack record cannot be read, the item keeps an empty description.
  if (ReadRackRecord(RackPath(area, db, cut), *record)) item.description = GetText(record->description);
  SelectItem(tree_list_->Add(database, item));
}

void MainWindow::NewStation() {
  QTreeWidgetItem* database = selected_ ? TreeList::Above(selected_, ItemKind::kDatabase) : nullptr;
  if (!database || !LevelAllows(kMaster)) return;
  ClearStatus();
  const std::string area = configuration_area_;
  const std::string db = TreeList::NameOf(database);
  const std::string name = RunNewNameDialog(
      "NewStation", window_,
      [&](const std::string& n, const std::string& d) { return CreateStation(area, db, n, d); });
  if (name.empty()) return;
  if (view_ != TreeView::kPlant) {
    SelectItem(database);  // stations are not shown in the architectural view
    return;
  }
  const std::string cut = CutName(name);
  TreeItem item;
  item.kind = ItemKind::kStation;
  item.text = cut;
  if (auto record = ReadStationRecord(StationRecordPath(area, db, cut)))
    item.description = GetText(record->description);
  SelectItem(tree_list_->Add(database, item));
}

void MainWindow::NewMachine() {
  QTreeWidgetItem* station = selected_ ? TreeList::Above(selected_, ItemKind::kStation) : nullptr;
  if (!station || !LevelAllows(kMaster)) return;
  ClearStatus();
  const std::string area = configuration_area_;
  const std::string db = DatabaseOf(station);
  const std::string station_name = TreeList::NameOf(station);
  const std::string name = RunNewNameDialog(
      "NewMachine", window_, [&](const std::string& n, const std::string& d) {
        return CreateMachine(area, db, station_name, n, d);
      });
  if (name.empty()) return;
  const std::string cut = CutName(name);
  TreeItem item;
  item.kind = ItemKind::kMachine;
  item.text = cut;
  if (auto machine = ReadMachine(MachinePath(area, db, station_name, cut))) {
    item.description = GetText(machine->record.description);
    // alternate marks a machine whose storage setting (setting_a) is off.
    item.alternate = machine->record.setting_a == 0;
  }
  // The station is opened, so the new machine is visible when selected.
  station->setExpanded(true);
  SelectItem(tree_list_->Add(station, item));
}

void MainWindow::NewBoard() {
  QTreeWidgetItem* rack = selected_ ? TreeList::Above(selected_, ItemKind::kRack) : nullptr;
  if (!rack || !LevelAllows(kSuper)) return;
  ClearStatus();
  const auto slot =
      RunNewBoardDialog(window_, RackPathOf(rack), std::nullopt, shell_.Levels().Level());
  if (!slot) return;
  SelectItem(tree_list_->Add(rack, CardItem(*slot)));
}

void MainWindow::CopyDroppedCard() {
  QTreeWidgetItem* source = drop_source_;
  QTreeWidgetItem* target = drop_target_;
  // The drop is used once. A later kCmdCopyCard without a new drop shows kMsgWrongDrop.
  drop_source_ = drop_target_ = nullptr;
  if (!source || TreeList::KindOf(source) != ItemKind::kCard || !target ||
      TreeList::KindOf(target) != ItemKind::kRack) {
    ShowMessage(kCpucMessages, kMsgWrongDrop);
    return;
  }
  if (!LevelAllows(kMaster)) return;
  ClearStatus();
  // The source card is named by its rack's file and its slot. The dialog places the copy in the
  // target rack.
  const CopiedCard copied{RackPathOf(TreeList::Above(source, ItemKind::kRack)),
                          TreeList::ItemOf(source).slot};
  const auto slot =
      RunNewBoardDialog(window_, RackPathOf(target), copied, shell_.Levels().Level());
  if (!slot) return;
  SelectItem(tree_list_->Add(target, CardItem(*slot)));
}

void MainWindow::DeleteDatabase() {
  QTreeWidgetItem* database = selected_ ? TreeList::Above(selected_, ItemKind::kDatabase) : nullptr;
  if (!database || !LevelAllows(kMaster)) return;
  ClearStatus();
  const std::string name = TreeList::NameOf(database);
  // The folder goes with the log in it.
  StopAcquisitionUnless(std::string());
  const bool log_open = SameName(monitoring_->LogDatabase(), name);
  // The log is closed only when it belongs to this database, and it is reopened when the delete
  // fails.
  if (log_open) monitoring_->CloseLog();
  if (!rz::DeleteDatabase(configuration_area_, name)) {
    if (log_open) monitoring_->OpenLog(name);
    return;
  }
  // The database selected before this one, else the first one left.
  QTreeWidgetItem* next = previous_database_ != name ? tree_list_->FindDatabase(previous_database_)
                                                      : nullptr;
  // The deleted item itself is never chosen.
  for (int i = 0; !next && i < tree_->topLevelItemCount(); ++i) {
    if (tree_->topLevelItem(i) != database) next = tree_->topLevelItem(i);
  }
  RemoveItem(database, next);
}

void MainWindow::DeleteStation() {
  QTreeWidgetItem* station = selected_ ? TreeList::Above(selected_, ItemKind::kStation) : nullptr;
  if (!station || !LevelAllows(kMaster)) return;
  ClearStatus();
  if (!rz::DeleteStation(configuration_area_, DatabaseOf(station), TreeList::NameOf(station)))
    return;
  // After a delete, the parent of the removed item is selected.
  RemoveItem(station, station->parent());
}

void MainWindow::DeleteMachine() {
  QTreeWidgetItem* machine = selected_ ? TreeList::Above(selected_, ItemKind::kMachine) : nullptr;
  if (!machine || !LevelAllows(kMaster)) return;
  ClearStatus();
  QTreeWidgetItem* station = machine->parent();
  if (!rz::DeleteMachine(configuration_area_, DatabaseOf(machine), TreeList::NameOf(station),
                         TreeList::NameOf(machine)))
    return;
  RemoveItem(machine, station);
}

void MainWindow::DeleteRack() {
  QTreeWidgetItem* rack = selected_ ? TreeList::Above(selected_, ItemKind::kRack) : nullptr;
  if (!rack || !LevelAllows(kMaster)) return;
  ClearStatus();
  if (!rz::DeleteRack(configuration_area_, DatabaseOf(rack), TreeList::NameOf(rack))) return;
  RemoveItem(rack, rack->parent());
}

void MainWindow::DeleteCard() {
  QTreeWidgetItem* card = selected_ ? TreeList::Above(selected_, ItemKind::kCard) : nullptr;
  if (!card || !LevelAllows(kMaster)) return;
  ClearStatus();
  QTreeWidgetItem* rack = card->parent();
  if (!rz::DeleteCard(RackPathOf(rack), TreeList::ItemOf(card).slot)) return;
  RemoveItem(card, rack);
}

void MainWindow::ImportDatabase() {
  if (!LevelAllows(kSuper)) return;
  ClearStatus();
  FileChoice choice;
  choice.mode = FileChoice::Mode::kOpen;
  choice.patterns = {std::string("*") + kMarkerExtension};
  const auto marker = Ui().ChooseFile(choice);
  if (!marker) return;
  // Unsaved values of the database window go first, or not at all.
  if (!LeaveSelected(nullptr)) return;
  if (!rz::ImportDatabase(*marker, configuration_area_)) return;
  // The database name is the file name without its extension. A chosen file "Plant" plus the
  // marker extension gives "Plant".
  const std::string name = std::filesystem::path(*marker).stem().string();
  RefillTree();
  if (QTreeWidgetItem* imported = tree_list_->FindDatabase(name)) {
    SelectItem(imported);
  } else {
    SelectFirstItem();
  }
}

void MainWindow::ExportDatabase() {
  QTreeWidgetItem* database = selected_ ? TreeList::Above(selected_, ItemKind::kDatabase) : nullptr;
  if (!database || !LevelAllows(kSuper)) return;
  ClearStatus();
  const std::string name = TreeList::NameOf(database);
  FileChoice choice;
  choice.mode = FileChoice::Mode::kSave;
  choice.name = name + kMarkerExtension;
  choice.patterns = {std::string("*") + kMarkerExtension};
  const auto chosen = Ui().ChooseFile(choice);
  // A cancelled choice passes an empty path.
  rz::ExportDatabase(configuration_area_, name, chosen.value_or(std::string()));
}

}  // namespace rz
