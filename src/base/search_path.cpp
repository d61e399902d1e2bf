// The search path for data files and the "find file" service.
#include "base/search_path.h"

#include "base/messages.h"
#include "platform/file_system.h"

namespace rz {
namespace {

// For example "db" and "a.txt" give "db/a.txt", and "db/" gives the same. An empty folder gives
// the bare name.
std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  if (last == '/' || last == '\\') return folder + name;
  return folder + "/" + name;
}

}  // namespace

SearchPath& SearchPath::Instance() {
  static SearchPath path;
  return path;
}

void SearchPath::Add(const std::string& folder) {
  std::lock_guard lock(mutex_);
  folders_.push_back(folder);
}

void SearchPath::Clear() {
  std::lock_guard lock(mutex_);
  folders_.clear();
}

std::vector<std::string> SearchPath::Folders() const {
  std::lock_guard lock(mutex_);
  return folders_;
}

std::optional<std::string> FindFile(const std::string& name, bool report) {
  // The folders are copied under the lock, so the file checks below run without holding the mutex.
  const std::vector<std::string> folders = SearchPath::Instance().Folders();
  // Iterating in reverse lets the most recently added folder win when several hold the name.
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    std::string path = Join(*folder, name);
    if (FileExists(path)) return path;
  }
  // An empty name skips the bare check and goes on to the report.
  if (!name.empty() && FileExists(name)) return name;
  if (report) ShowError(FormatMessage("Unable to find file: \"%s\"", name));
  return std::nullopt;
}

}  // namespace rz
