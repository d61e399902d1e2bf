// The main window: tree and work areas, menus and tool bar from the menu
// model, the status bar, and the dispatch of numbered commands.
#pragma once

#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <string>

#include "cardcfg/sensor_library.h"
#include "shell/menu_model.h"

class QLabel;
class QTreeWidget;
class QWidget;

namespace rz {

class LanguageMessages;
class MenuBinder;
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
  bool closing_ = false;
  QTimer clock_;
};

}  // namespace rz
