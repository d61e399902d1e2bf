// Resource files (.znc): Qt binary resources found along the search path and
// mapped under their own root while they are open.
#pragma once

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace rz {

// An open resource file. Every open file is registered under a root of its
// own (":/znc/<n>"), so the same file may be open twice (start-up and the
// main window each keep one) and closing one leaves the other usable.
// Inside a file: forms/<Name>.ui, help/<HELP_CONTEXT>.html, i18n/*.qm.
class ResourceFile {
 public:
  // Looks `name` up along the search path (FindFile; `report` shows
  // "Unable to find file" on a miss) and maps it. nullptr when the file is
  // missing or is not a resource file.
  static std::unique_ptr<ResourceFile> Open(const std::string& name,
                                            bool report = false);
  // Maps the file at a path already found; nullptr when it is not a
  // resource file.
  static std::unique_ptr<ResourceFile> OpenPath(const std::string& name,
                                                const std::string& path);
  ~ResourceFile();
  ResourceFile(const ResourceFile&) = delete;
  ResourceFile& operator=(const ResourceFile&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& Path() const { return path_; }
  // ":/znc/<n>/" + relative.
  QString Resolve(const QString& relative) const;
  bool Contains(const QString& relative) const;

  // The open files, the most recently opened first.
  static std::vector<const ResourceFile*> OpenFiles();
  // The first open file holding `relative`, or an empty string.
  static QString Find(const QString& relative);

 private:
  ResourceFile(std::string name, std::string path, QString root);
  std::string name_;
  std::string path_;
  QString root_;
};

}  // namespace rz
