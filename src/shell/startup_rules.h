// The rules of start-up: resource files that must be found, exit codes, search path, message tables.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/message_table.h"
#include "shell/command_line.h"
#include "shell/privilege_record.h"

namespace rz {

inline constexpr const char* kMainResourceFile = "Rz300.znc";
inline constexpr const char* kMenuResourceFile = "menu.znc";
inline constexpr const char* kStartHelpFile = "help_en.znc";
inline constexpr const char* kStartupErrorTitle = "Error";

// Exit codes of the documented failures.
inline constexpr int kExitStartFailure = -1;        // before the splash window
inline constexpr int kExitMainWindowFailure = 0;    // building the main window
inline constexpr int kExitMessageFileFailure = 1;   // message text files

// Folders put on the search path by the splash window, in this order.
inline constexpr const char* kDatabaseFolder = "../Database";
inline constexpr const char* kImageFolder = "../Image";
inline constexpr const char* kConfigurationFolder = "../configuration";

// "help_%s.znc".
std::string HelpFileName(const std::string& language_code);

// A failure that ends the program: the error window's text and title, and
// the exit code.
struct StartupFailure {
  std::string text;
  std::string title = kStartupErrorTitle;
  int exit_code = 0;
  bool operator==(const StartupFailure&) const = default;
};

// Start-up steps 4 and 6: "Rz300.znc", then "help_en.znc", each found along
// the search path (not reported); the first missing one fails with -1.
std::optional<StartupFailure> CheckStartFiles();

// Building the main window, step 4: "Rz300.znc" and "menu.znc"; a missing
// one fails with exit code 0.
std::optional<StartupFailure> CheckMainWindowFiles();

// Shows the failure's text in an error window with its title.
void ShowStartupFailure(const StartupFailure& failure);

// Adds "../Database" and "../Image" to the search path (once: a second call
// adds nothing).
void AddStartSearchPath();

// The full path of "../configuration" relative to the current directory,
// normalised. It is not cut: a cut path would name another folder.
std::string ResolveConfigurationArea();

// The help file of a language along the search path. A miss shows "Unable
// to find file" and then "help_%s.znc could not be found." with the code;
// the caller keeps the old help.
std::optional<std::string> FindHelpFile(const std::string& language_code);

// What the splash window starts from.
struct SplashStart {
  PrivilegeRecord record;
  int language_index = 0;  // saved index, then the last valid -l option
};

// Splash window steps 1, 3 and 4: adds the start search path, reads the
// privilege file, takes its language, sets level 0, then processes the
// options (level 4 for an access code).
SplashStart PrepareSplash(const std::vector<std::string>& arguments);

// CPUCMessages and ZDUCMessages of one language, open for the lifetime of
// the object (the splash window's language, then the main window's). Reads
// "cpuc_<code>.txt" and "msg_<code>.txt" along the search path and opens
// the tables with their entries as fall-back; a failing file makes ok()
// false. With `report` the reader has shown the failure and the program then
// ends with exit code 1; without, nothing is shown (the splash window goes
// on with literal texts, and Begin reports the failure).
class LanguageMessages {
 public:
  explicit LanguageMessages(const std::string& language_code, bool report = true);
  ~LanguageMessages();
  LanguageMessages(const LanguageMessages&) = delete;
  LanguageMessages& operator=(const LanguageMessages&) = delete;
  bool ok() const { return cpuc_ && zduc_; }
  int ExitCode() const { return ok() ? 0 : kExitMessageFileFailure; }

 private:
  std::unique_ptr<MessageTableRef> cpuc_;
  std::unique_ptr<MessageTableRef> zduc_;
};

}  // namespace rz
