// Davudar: the outputs viewer of one card, started by the main window with
// the rack address, rack name, serial port, slot and language.
#include <memory>
#include <string>
#include <vector>

#include <QApplication>

#include "base/message_file.h"
#include "base/message_table.h"
#include "base/messages.h"
#include "base/search_path.h"
#include "outputs_window.h"
#include "rackmon/davudar_args.h"
#include "ui/help_system.h"
#include "ui/qt_user_interface.h"
#include "ui/screenshot_recorder.h"
#include "ui/toolkit_language.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitMessageFiles = 1;

// The message tables of `language` from Database/, beside the program or
// above the working folder as for the main program; kept open until exit.
std::vector<std::unique_ptr<rz::MessageTableRef>> OpenMessages(const std::string& language) {
  std::vector<std::unique_ptr<rz::MessageTableRef>> tables;
  const std::pair<const char*, const char*> files[] = {
      {rz::kMsgPrefix, rz::kZducMessages}, {rz::kCpucPrefix, rz::kCpucMessages}};
  for (const auto& [prefix, table] : files) {
    const rz::MessageFileResult file = rz::ReadMessageFile(rz::MessageFileName(prefix, language));
    if (!file.ok()) return {};
    tables.push_back(std::make_unique<rz::MessageTableRef>(table, &file.entries));
  }
  return tables;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  rz::QtUserInterface ui;
  rz::SetUi(&ui);
  rz::SearchPath::Instance().Add("../Database");
  rz::SearchPath::Instance().Add(QApplication::applicationDirPath().toStdString() + "/../Database");
  rz::SearchPath::Instance().Add(QApplication::applicationDirPath().toStdString());
  rz::ScreenshotRecorder::InstallFromEnvironment();

  const rz::DavudarArgsResult parsed = rz::ParseDavudarArgs(std::vector<std::string>(argv, argv + argc));
  // A refused command line is explained in English: its language is unknown.
  auto tables = OpenMessages(parsed.args ? parsed.args->language : "en");
  if (tables.empty()) return kExitMessageFiles;
  if (!parsed.args) {
    rz::ShowMessage(rz::kCpucMessages, rz::kDavudarUsageMessage, parsed.refused);
    return kExitUsage;
  }
  rz::HelpSystem::Instance().Open(parsed.args->language, false);
  // Qt's own buttons in the same language, as in the main program.
  if (rz::ToolkitLanguage::Instance().Open()) rz::ToolkitLanguage::Instance().SetLanguage(parsed.args->language);

  rz::OutputsWindow window(*parsed.args);
  window.show();
  window.Start();
  const int code = application.exec();
  rz::HelpSystem::Instance().Close();
  rz::ToolkitLanguage::Instance().Close();
  rz::SetUi(nullptr);
  return code;
}
