// Start-up orchestration: resource files, help, splash window, main window,
// the idle rule in the event loop, and the program's exit code.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/idle_rule.h"
#include "shell/privilege_record.h"
#include "shell/privileges.h"
#include "shell/splash_window.h"

namespace rz {

class LanguageMessages;
class MainWindow;
class QtUserInterface;
class ResourceFile;

struct ShellOptions {
  std::vector<std::string> arguments;  // after the program name
  // Seconds for the idle rule; empty: the steady clock.
  IdleRule::Clock clock;
  // The Qt message windows; tests install a recording interface instead.
  bool install_ui = true;
};

class ShellApplication : public QObject {
  Q_OBJECT
 public:
  explicit ShellApplication(ShellOptions options);
  ~ShellApplication() override;

  // Start-up steps 4 to 7: Rz300.znc, help_en.znc, the splash window. The
  // exit code of a start failure, or nullopt when the event loop may run.
  std::optional<int> Start();
  // Start, then the event loop; the program's exit code.
  int Run();

  // The splash window's Begin: the main window for the language. A missing
  // message file (exit code 1) or resource file (exit code 0) ends the
  // program instead.
  void BeginMainWindow(int language_index);
  // The splash window closed without Begin.
  void SplashClosed();
  // Opens the message tables of the splash window's language, so that what
  // the splash window shows (a damaged privilege file, a missing help file)
  // speaks that language. Released when the main window opens its own.
  void FollowLanguage(const std::string& language_code);
  // The main window has shut down.
  void MainWindowClosed();

  PrivilegeRecord& Record() { return record_; }
  Privileges& Levels() { return privileges_; }
  QtUserInterface* Interface() const { return ui_.get(); }
  SplashWindow* Splash() const { return splash_; }
  MainWindow* Main() const { return main_.get(); }
  bool Finished() const { return finished_; }
  int ExitCode() const { return exit_code_; }

 protected:
  // Keyboard and mouse events anywhere count as user activity.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CheckIdle();
  void Finish(int exit_code);

  ShellOptions options_;
  std::unique_ptr<QtUserInterface> ui_;
  std::unique_ptr<ResourceFile> resources_;
  std::unique_ptr<LanguageMessages> splash_messages_;
  std::string splash_language_;
  PrivilegeRecord record_;
  Privileges privileges_;
  IdleRule idle_;
  QTimer idle_timer_;
  QPointer<SplashWindow> splash_;
  std::unique_ptr<MainWindow> main_;
  bool finished_ = false;
  int exit_code_ = 0;
};

}  // namespace rz
