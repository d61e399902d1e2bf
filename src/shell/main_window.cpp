// The main window and its command dispatch.
#include "shell/main_window.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPalette>
#include <QToolBar>
#include <QTreeWidget>

#include "base/messages.h"
#include "shell/about_dialog.h"
#include "shell/command_codes.h"
#include "shell/menu_binder.h"
#include "shell/modify_password_dialog.h"
#include "shell/password_dialog.h"
#include "shell/privileges.h"
#include "shell/program_identity.h"
#include "shell/shell_application.h"
#include "shell/startup_rules.h"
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
const QColor kHighlightText(0xFF, 0xFF, 0xFF);

}  // namespace

MainWindow::BuildResult MainWindow::Build(ShellApplication& shell,
                                          const std::string& language_code) {
  std::string area = ResolveConfigurationArea();
  auto messages = std::make_unique<LanguageMessages>(language_code);
  if (!messages->ok()) return {nullptr, messages->ExitCode()};
  if (auto failure = CheckMainWindowFiles()) {
    ShowStartupFailure(*failure);
    return {nullptr, failure->exit_code};
  }
  auto rz300 = ResourceFile::Open(kMainResourceFile);
  auto menu = ResourceFile::Open(kMenuResourceFile);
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
  if (!window->BindControls()) return {nullptr, 1};
  window->sensors_.Load();
  return {std::move(window), 0};
}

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
  if (!tree_ || !work_ || !tool_bar || !state_ || !status_ || !date_time_ || !level_)
    return false;

  binder_ = std::make_unique<MenuBinder>(window_->menuBar(), tool_bar,
                                         [this](int command) { Dispatch(command); });
  window_->installEventFilter(this);
  if (QtUserInterface* ui = shell_.Interface())
    ui->SetStatusSink([this](const std::string& text) { SetStatus(text); });

  clock_.setInterval(1000);
  connect(&clock_, &QTimer::timeout, this, [this] { Dispatch(kCmdTimerTick); });
  clock_.start();
  TimerTick();
  // The database tree is filled by the database layer; until then the tree
  // stays empty and the database-level menus apply.
  ShowLevel();
  return true;
}

MainWindow::~MainWindow() {
  clock_.stop();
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
  if (auto level = LevelOfCommand(command)) {
    SetLevel(*level);
    return;
  }
  if (command >= kCmdSerialNone && command <= kCmdSerialCom4) {
    ChooseSerialPort(command - kCmdSerialNone);
    return;
  }
  if (command == kCmdArchitecturalView || command == kCmdPlantView) {
    ChooseView(command == kCmdPlantView ? TreeView::kPlant : TreeView::kArchitectural);
    return;
  }
  switch (command) {
    case kCmdChangePasswords: ChangePasswords(); break;
    case kCmdAbout: ShowAboutDialog(window_); break;
    case kCmdHelpContents: HelpSystem::Instance().Show(HelpContext()); break;
    case kCmdTimerTick: TimerTick(); break;
    case kCmdRefresh:
      // Repeats the last work-area command; none yet: nothing to repeat.
      if (last_work_command_ != 0) Dispatch(last_work_command_);
      break;
    case kCmdExit:
    case kCmdCloseWindow: Exit(); break;
    default: break;
  }
}

void MainWindow::SetLevel(int level) {
  Privileges& privileges = shell_.Levels();
  if (!privileges.NeedsPassword(level) || AskPassword(privileges, level, window_))
    privileges.SetLevel(level);
  // Also after a cancel: the radio entry the user clicked must show the
  // level in force again.
  ShowLevel();
}

void MainWindow::ShowLevel() {
  level_->setText(QString::fromStdString(shell_.Levels().StatusText()));
  RebuildMenus();
}

void MainWindow::ChangePasswords() {
  Privileges& privileges = shell_.Levels();
  if (!privileges.CanChangePasswords()) return;
  if (auto asks = privileges.ChangePasswordsAsks())
    if (!AskPassword(privileges, *asks, window_)) return;
  ModifyPasswords(privileges, window_);
  if (privileges.MustWriteAfterChange()) WritePrivilegeFile(shell_.Record());
}

void MainWindow::ChooseSerialPort(int port) {
  shell_.Record().serial_port = port;
  RebuildMenus();
}

void MainWindow::ChooseView(TreeView view) {
  // The tree shows its items in the chosen view once the database layer
  // fills it; the menus and tool bar follow the view now.
  view_ = view;
  RebuildMenus();
}

void MainWindow::SaveRecord() {
  shell_.Record().tree_view = static_cast<int32_t>(view_);
  WritePrivilegeFile(shell_.Record());
}

void MainWindow::RebuildMenus() {
  MenuContext context;
  context.selection = selection_;
  context.level = shell_.Levels().Level();
  context.view = view_;
  context.serial_port = shell_.Record().serial_port;
  context.tree_has_database = tree_ && tree_->topLevelItemCount() > 0;
  context.is_implemented = ShellImplementsCommand;
  menus_ = BuildMenuBar(context);
  binder_->Render(menus_);
}

std::string MainWindow::HelpContext() const {
  return IsCardLevel(selection_) ? "HELP_MAIN" : "HELP_RZ300_MAIN";
}

void MainWindow::SetStatus(const std::string& text, bool highlighted) {
  if (!status_) return;
  status_->setText(QString::fromStdString(text));
  QPalette palette = status_->parentWidget()->palette();
  if (highlighted) {
    palette.setColor(QPalette::Window, kHighlightBackground);
    palette.setColor(QPalette::WindowText, kHighlightText);
  }
  status_->setPalette(palette);
}

void MainWindow::ClearStatus() { SetStatus(std::string(), false); }

void MainWindow::TimerTick() {
  date_time_->setText(
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd  hh:mm:ss")));
}

void MainWindow::Escape() {
  // Escape goes up the tree: the rack above a card-level item, else the
  // database. With nothing selected there is nowhere to go.
  if (selection_ == SelectionKind::kNone) return;
}

void MainWindow::Exit() {
  if (closing_) return;
  closing_ = true;
  // No work window is open yet, so there is nothing to validate or save;
  // acquisition is not running without the monitoring layer. The record,
  // tree view included, is written now, before the window is taken down.
  SaveRecord();
  if (window_) window_->hide();
  shell_.MainWindowClosed();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    if (event->type() == QEvent::Close) {
      event->ignore();
      Dispatch(kCmdCloseWindow);
      return true;
    }
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      Escape();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace rz
