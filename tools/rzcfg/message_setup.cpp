// Message tables for the command-line tools, found without the program's
// search path so that files named on the command line are used as given.
#include "rzcfg/message_setup.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "base/message_file.h"
#include "base/message_table.h"
#include "platform/file_system.h"

namespace rz {
namespace {

constexpr const char* kLanguage = "en";

std::optional<std::string> FindIn(const std::vector<std::string>& folders,
                                  const std::string& name) {
  for (const std::string& folder : folders) {
    const std::string path = folder + "/" + name;
    if (FileExists(path)) return path;
  }
  return std::nullopt;
}

void OpenTable(const std::vector<std::string>& folders,
               const std::string& prefix, const std::string& table) {
  const auto path = FindIn(folders, MessageFileName(prefix, kLanguage));
  if (!path) return;
  const MessageFileResult file = ReadMessageFileAt(*path);
  if (!file.ok()) return;  // the reader has said what is wrong
  // The reference is kept until the process ends.
  MessageTables::Instance().Open(table, &file.entries);
}

}  // namespace

std::vector<std::string> MessageFolders(const std::string& argv0) {
  std::vector<std::string> folders;
  if (const char* database = std::getenv("RZ_DATABASE");
      database != nullptr && *database != '\0') {
    folders.emplace_back(database);
  }
  const std::filesystem::path program(argv0);
  if (program.has_parent_path()) {
    folders.push_back((program.parent_path() / ".." / "Database").string());
  }
  folders.emplace_back("../Database");
  return folders;
}

void OpenMessageTables(const std::vector<std::string>& folders) {
  OpenTable(folders, kMsgPrefix, kZducMessages);
  OpenTable(folders, kCpucPrefix, kCpucMessages);
}

}  // namespace rz
