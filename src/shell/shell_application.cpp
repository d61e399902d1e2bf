// The order of start-up and the end of the program.
#include "shell/shell_application.h"

#include <QApplication>
#include <QEvent>

#include <chrono>

#include "shell/command_codes.h"
#include "shell/language_table.h"
#include "shell/main_window.h"
#include "shell/splash_window.h"
#include "shell/startup_rules.h"
#include "ui/help_system.h"
#include "ui/qt_user_interface.h"
#include "ui/resource_file.h"
#include "ui/toolkit_language.h"

namespace rz {
namespace {

IdleRule::Clock SteadySeconds() {
  return [] {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
}

}  // namespace

ShellApplication::ShellApplication(ShellOptions options)
    : options_(std::move(options)),
      record_(DefaultPrivilegeRecord()),
      privileges_(record_),
      idle_(options_.clock ? options_.clock : SteadySeconds()) {
  if (options_.install_ui) {
    ui_ = std::make_unique<QtUserInterface>();
    SetUi(ui_.get());
  }
  idle_timer_.setInterval(1000);
  connect(&idle_timer_, &QTimer::timeout, this, &ShellApplication::CheckIdle);
}

ShellApplication::~ShellApplication() {
  qApp->removeEventFilter(this);
  main_.reset();
  if (splash_) delete splash_.data();
  splash_messages_.reset();
  HelpSystem::Instance().Close();
  ToolkitLanguage::Instance().Close();
  resources_.reset();
  if (ui_) SetUi(nullptr);
}

std::optional<int> ShellApplication::Start() {
  // The toolkit's own language data; without it Qt's buttons stay English.
  ToolkitLanguage::Instance().Open();
  if (auto failure = CheckStartFiles()) {
    ShowStartupFailure(*failure);
    return failure->exit_code;
  }
  resources_ = ResourceFile::Open(kMainResourceFile);
  if (!resources_ || !HelpSystem::Instance().Open("en", false)) {
    // Found but not a resource file: the same failure as a missing one.
    const StartupFailure failure{
        std::string(resources_ ? kStartHelpFile : kMainResourceFile) +
            " could not be found.",
        kStartupErrorTitle, kExitStartFailure};
    ShowStartupFailure(failure);
    return failure.exit_code;
  }
  qApp->installEventFilter(this);
  idle_timer_.start();
  auto* splash = new SplashWindow(*this, options_.arguments);
  splash_ = splash;
  splash->show();
  return std::nullopt;
}

int ShellApplication::Run() {
  if (auto failed = Start()) return *failed;
  // Windows close through their own rules; the loop ends by Finish.
  qApp->setQuitOnLastWindowClosed(false);
  if (!finished_) QApplication::exec();
  return exit_code_;
}

void ShellApplication::BeginMainWindow(int language_index) {
  const std::string code = LanguageAt(language_index).code;
  // A table stays registered while anybody holds it: the main window's own
  // must be read afresh, and report what fails.
  splash_messages_.reset();
  splash_language_.clear();
  auto window = MainWindow::Build(*this, code);
  if (!window.window) {
    Finish(window.exit_code);
    return;
  }
  main_ = std::move(window.window);
  main_->Show();
}

void ShellApplication::FollowLanguage(const std::string& language_code) {
  if (splash_messages_ && splash_language_ == language_code) return;
  // The old tables go first, or the new open would find them registered.
  splash_messages_.reset();
  splash_messages_ = std::make_unique<LanguageMessages>(language_code, false);
  splash_language_ = language_code;
}

void ShellApplication::SplashClosed() {
  // After a failed Begin the program already ends with that failure's code.
  if (!main_ && !finished_) Finish(0);
}

void ShellApplication::MainWindowClosed() {
  // Deleted after the close event that led here has been handled.
  MainWindow* closing = main_.release();
  QMetaObject::invokeMethod(this, [closing] { delete closing; }, Qt::QueuedConnection);
  Finish(0);
}

void ShellApplication::Finish(int exit_code) {
  finished_ = true;
  exit_code_ = exit_code;
  idle_timer_.stop();
  HelpSystem::Instance().Close();
  QCoreApplication::exit(exit_code);
}

bool ShellApplication::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      idle_.NoteActivity();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void ShellApplication::CheckIdle() {
  idle_.Check(privileges_, [this](int command) {
    if (main_) main_->Dispatch(command);
  });
}

}  // namespace rz
