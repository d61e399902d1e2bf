// What the chart viewers set up before their window: the search path, the
// message tables and the help file of the language, the message windows,
// F1 help and the screenshots of a test run.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rackmon/viewer_args.h"

class QWidget;

namespace rz {

class LanguageMessages;
class QtUserInterface;

class ViewerSession {
 public:
  // `argv0` locates the staged tree ("<bin>/../Database"); `language` is
  // the code of the -l option, English when the command line has none.
  ViewerSession(const std::string& argv0, const std::string& language);
  ~ViewerSession();
  ViewerSession(const ViewerSession&) = delete;
  ViewerSession& operator=(const ViewerSession&) = delete;

  // F1 on `window` shows the help page of `context`.
  static void AddHelp(QWidget* window, const std::string& context);

 private:
  std::unique_ptr<LanguageMessages> messages_;
  std::unique_ptr<QtUserInterface> ui_;
};

// The language option of a command line that may not parse ("en" when
// there is none), so that its error can be shown in that language.
std::string LanguageOption(const std::vector<std::string>& arguments);

// Parses the command line; an unusable one shows message 1331 with the
// reason and the usage line and gives nullopt.
std::optional<ChartViewerArgs> ParseOrShowUsage(const std::string& program,
                                                const std::vector<std::string>& arguments,
                                                const std::vector<ChartView>& allowed);

// Message `number` of CPUCMessages formatted with `detail`, or `fallback`
// formatted when the table has no text for it.
std::string ViewerMessage(int number, const std::string& fallback, const std::string& detail);

inline constexpr int kMsgStorageNotShown = 1330;  // reason
inline constexpr int kMsgUnusableCommandLine = 1331;  // reason and usage
inline constexpr int kMsgNoRecordYet = 1332;      // path
inline constexpr int kMsgTimeAxis = 1333;
inline constexpr int kMsgPointList = 1334;
inline constexpr int kMsgExportCsv = 1335;
inline constexpr int kMsgExportPng = 1336;
inline constexpr int kMsgCursor = 1337;           // values at the cursor
inline constexpr int kMsgFileNotWritten = 1338;   // path
inline constexpr int kMsgReset = 1339;

}  // namespace rz
