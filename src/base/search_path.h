// The search path for data files and "find file".
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace rz {

// Folders are tried from the most recently added back to the first, then
// the bare name relative to the current directory. The shell adds
// "../Database" and "../Image" at start. Safe to use from several threads.
class SearchPath {
 public:
  static SearchPath& Instance();
  void Add(const std::string& folder);
  void Clear();
  std::vector<std::string> Folders() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> folders_;
};

// The usable path of `name` (an existing regular file), or nullopt. With
// `report` a miss shows "Unable to find file: \"%s\"" with the name.
std::optional<std::string> FindFile(const std::string& name,
                                    bool report = true);

}  // namespace rz
