// Opening and closing .znc resource files.
#include "ui/resource_file.h"

#include <QFileInfo>
#include <QResource>

#include <algorithm>
#include <mutex>

#include "base/search_path.h"

namespace rz {
namespace {

// Guards both the registry and next_root across threads.
std::mutex registry_mutex;
std::vector<const ResourceFile*> registry;  // in opening order
// Only ever grows, so each OpenPath gets a root no other open file uses, even when the same path
// is mapped twice.
int next_root = 0;

}  // namespace

ResourceFile::ResourceFile(std::string name, std::string path, QString root)
    : name_(std::move(name)), path_(std::move(path)), root_(std::move(root)) {}

std::unique_ptr<ResourceFile> ResourceFile::Open(const std::string& name,
                                                 bool report) {
  const auto path = FindFile(name, report);
  if (!path) return nullptr;
  return OpenPath(name, *path);
}

std::unique_ptr<ResourceFile> ResourceFile::OpenPath(const std::string& name,
                                                     const std::string& path) {
  QString root;
  {
    std::lock_guard lock(registry_mutex);
    // The number is taken under the lock; when registration fails it stays unused.
    root = QStringLiteral("/znc/%1").arg(next_root++);
  }
  if (!QResource::registerResource(QString::fromStdString(path), root))
    return nullptr;
  // new is used because the constructor is private and std::make_unique cannot reach it.
  std::unique_ptr<ResourceFile> file(new ResourceFile(name, path, root));
  std::lock_guard lock(registry_mutex);
  // Listed only after the mapping succeeded, so OpenFiles and Find never see a file that failed to
  // open.
  registry.push_back(file.get());
  return file;
}

ResourceFile::~ResourceFile() {
  {
    std::lock_guard lock(registry_mutex);
    // Removes this file's entry by pointer before unmapping, so Find stops returning paths under
    // its root.
    registry.erase(std::remove(registry.begin(), registry.end(), this),
                   registry.end());
  }
  QResource::unregisterResource(QString::fromStdString(path_), root_);
}

QString ResourceFile::Resolve(const QString& relative) const {
  // With root "/znc/3", "forms/Main.ui" resolves to ":/znc/3/forms/Main.ui".
  return QStringLiteral(":") + root_ + QStringLiteral("/") + relative;
}

bool ResourceFile::Contains(const QString& relative) const {
  return QFileInfo::exists(Resolve(relative));
}

std::vector<const ResourceFile*> ResourceFile::OpenFiles() {
  std::lock_guard lock(registry_mutex);
  // A reversed copy: newest first, and callers iterate it without holding the lock.
  return {registry.rbegin(), registry.rend()};
}

QString ResourceFile::Find(const QString& relative) {
  // The newest file holding the path wins, so a file opened later overrides the same entry in an
  // earlier one.
  for (const ResourceFile* file : OpenFiles())
    if (file->Contains(relative)) return file->Resolve(relative);
  return {};
}

}  // namespace rz
