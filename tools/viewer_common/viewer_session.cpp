// Start-up of the chart viewers.
#include "viewer_session.h"

#include <filesystem>

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "base/messages.h"
#include "base/search_path.h"
#include "base/user_interface.h"
#include "shell/startup_rules.h"
#include "ui/help_system.h"
#include "ui/qt_user_interface.h"
#include "ui/screenshot_recorder.h"

namespace rz {

ViewerSession::ViewerSession(const std::string& argv0, const std::string& language) {
  // Started from the main window in bin/, the viewers find ../Database as
  // it does; started from elsewhere, beside their own folder.
  AddStartSearchPath();
  const std::filesystem::path program(argv0);
  // A bare program name with no folder part adds nothing beyond the start search path. Otherwise
  // "<folder>/../Database" is added, then the program's own folder, in that order.
  if (program.has_parent_path()) {
    SearchPath::Instance().Add((program.parent_path() / ".." / "Database").string());
    SearchPath::Instance().Add(program.parent_path().string());
  }
  // The session owns the interface and hands SetUi a plain pointer, which the destructor resets.
  ui_ = std::make_unique<QtUserInterface>();
  SetUi(ui_.get());
  messages_ = std::make_unique<LanguageMessages>(language, false);
  HelpSystem::Instance().Open(language, false);
  ScreenshotRecorder::InstallFromEnvironment();
}

ViewerSession::~ViewerSession() {
  HelpSystem::Instance().Close();
  // The destructor body runs before the members are destroyed, so the pointer is unset before ui_
  // is freed.
  SetUi(nullptr);
}

void ViewerSession::AddHelp(QWidget* window, const std::string& context) {
  // The shortcut is parented to the window and lives as long as it does; `context` is copied into
  // the handler.
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), window);
  QObject::connect(shortcut, &QShortcut::activated,
                   [context] { HelpSystem::Instance().Show(context); });
}

std::string LanguageOption(const std::vector<std::string>& arguments) {
  for (std::string argument : arguments) {
    // Surrounding quotes are stripped first, so "\"-lde\"" yields "de". A bare "-l" is too short
    // to count, the first match wins, and the code is not checked.
    if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"')
      argument = argument.substr(1, argument.size() - 2);
    if (argument.size() > 2 && argument.compare(0, 2, "-l") == 0) return argument.substr(2);
  }
  return "en";
}

std::optional<ChartViewerArgs> ParseOrShowUsage(const std::string& program,
                                                const std::vector<std::string>& arguments,
                                                const std::vector<ChartView>& allowed) {
  std::string error;
  auto args = ParseChartViewerArgs(arguments, allowed, error);
  if (!args) {
    // On failure the reason and usage line are shown, and the empty optional is passed back to the
    // caller.
    ShowError(ViewerMessage(kMsgUnusableCommandLine, "The command line cannot be used: %s",
                            error + "\n" + ChartViewerUsage(program)),
              program);
  }
  return args;
}

std::string ViewerMessage(int number, const std::string& fallback, const std::string& detail) {
  return MessageOr(kCpucMessages, number, fallback, detail);
}

}  // namespace rz
