// The rules of start-up: resource files that must be found, exit codes, search path, message tables.
#include "shell/startup_rules.h"

#include <filesystem>

#include "base/message_file.h"
#include "base/messages.h"
#include "base/privilege_level.h"
#include "base/search_path.h"
#include "shell/language_table.h"

namespace rz {
namespace {

std::string NotFoundText(const std::string& name) {
  return name + " could not be found.";
}

// Names are checked in order, and checking stops at the first miss. For example, if both start
// files are missing, CheckStartFiles reports only "Rz300.znc could not be found.".
std::optional<StartupFailure> FirstMissing(
    std::initializer_list<const char*> names, int exit_code) {
  for (const char* name : names) {
    // FindFile gets false here, whereas FindHelpFile passes true.
    if (!FindFile(name, false)) {
      // The title is always kStartupErrorTitle, whichever check fails.
      return StartupFailure{NotFoundText(name), kStartupErrorTitle, exit_code};
    }
  }
  return std::nullopt;
}

}  // namespace

std::string HelpFileName(const std::string& language_code) {
  // The code is inserted unchecked, so "de" gives "help_de.znc".
  return "help_" + language_code + ".znc";
}

std::optional<StartupFailure> CheckStartFiles() {
  return FirstMissing({kMainResourceFile, kStartHelpFile}, kExitStartFailure);
}

std::optional<StartupFailure> CheckMainWindowFiles() {
  return FirstMissing({kMainResourceFile, kMenuResourceFile},
                      kExitMainWindowFailure);
}

void ShowStartupFailure(const StartupFailure& failure) {
  ShowError(failure.text, failure.title);
}

// Each folder is added only if it is not already on the path. Both the splash constructor and
// PrepareSplash call this, and the second call adds nothing.
void AddStartSearchPath() {
  SearchPath& search_path = SearchPath::Instance();
  for (const char* folder : {kDatabaseFolder, kImageFolder}) {
    bool present = false;
    for (const std::string& known : search_path.Folders()) {
      // This is an exact string comparison, so a spelling such as "../Database/" counts as a
      // different folder.
      present = present || known == folder;
    }
    if (!present) search_path.Add(folder);
  }
}

std::string ResolveConfigurationArea() {
  std::error_code error;
  std::filesystem::path path =
      std::filesystem::absolute(kConfigurationFolder, error);
  // If the absolute path cannot be made, the relative folder is used as it stands.
  if (error) path = std::filesystem::path(kConfigurationFolder);
  // Normalisation is purely textual. For example, "/opt/rz/bin/../configuration" becomes
  // "/opt/rz/configuration".
  return path.lexically_normal().string();
}

std::optional<std::string> FindHelpFile(const std::string& language_code) {
  const std::string name = HelpFileName(language_code);
  auto path = FindFile(name, true);
  if (!path) ShowError(NotFoundText(name));
  // The path is returned unchanged. On a miss, nullopt comes back after the error has been shown.
  return path;
}

SplashStart PrepareSplash(const std::vector<std::string>& arguments) {
  AddStartSearchPath();
  SplashStart start;
  start.record = ReadPrivilegeFile().record;
  // The saved index is validated here. An index from a -l option replaces it below without this
  // check, and ApplyLanguage validates it later.
  start.language_index = ValidLanguageIndex(start.record.language_index);
  // Level 0 is set before the options are read, so an access code can still raise it.
  SetPrivilegeLevel(kReadOnly);
  const CommandLineOptions options = ProcessOptions(arguments);
  if (options.language_index) start.language_index = *options.language_index;
  // Without the top-level option, the level stays kReadOnly.
  if (options.top_level) SetPrivilegeLevel(kTopLevel);
  return start;
}

LanguageMessages::LanguageMessages(const std::string& language_code, bool report) {
  // ZDUCMessages first: the reader reports a failing file with messages of
  // that table, which can then be shown in the user's language.
  const MessageFileResult zduc =
      ReadMessageFile(MessageFileName(kMsgPrefix, language_code), report);
  // If the message file fails, neither table is opened and ok() stays false.
  if (!zduc.ok()) return;
  auto zduc_ref = std::make_unique<MessageTableRef>(kZducMessages, &zduc.entries);
  const MessageFileResult cpuc =
      ReadMessageFile(MessageFileName(kCpucPrefix, language_code), report);
  // `*zduc_ref` is false when that table could not be opened.
  if (!cpuc.ok() || !*zduc_ref) return;
  auto cpuc_ref = std::make_unique<MessageTableRef>(kCpucMessages, &cpuc.entries);
  if (!*cpuc_ref) return;
  // Both members are assigned together only here, so ok() is true only when both files were read
  // and both tables opened.
  zduc_ = std::move(zduc_ref);
  cpuc_ = std::move(cpuc_ref);
}

LanguageMessages::~LanguageMessages() = default;

}  // namespace rz
