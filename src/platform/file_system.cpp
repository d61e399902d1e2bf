// File system services on POSIX.
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/write_all.h"

namespace rz {
namespace {

constexpr mode_t kOwnerOnlyMode = 0600;
constexpr mode_t kNewFileMode = 0666;  // less the umask, applied by open()
constexpr int kTemporaryNameAttempts = 100;

// The failure injected on this thread, if any; one per thread, so tests
// running side by side cannot disturb each other.
thread_local InjectedWriteFailure* injected_failure = nullptr;

std::string OsError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// write() as the injected failure lets it through.
ssize_t WriteSome(int fd, const void* data, size_t size) {
  InjectedWriteFailure* failure = injected_failure;
  if (!failure) return ::write(fd, data, size);
  if (failure->remaining == 0) {
    errno = failure->error;
    return -1;
  }
  if (size > failure->remaining) size = failure->remaining;
  const ssize_t n = ::write(fd, data, size);
  if (n > 0) failure->remaining -= static_cast<size_t>(n);
  return n;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A new file beside `path` with a name nobody else holds; -1 and errno set
// when none can be made. open() applies the umask to `mode`.
int CreateTemporary(const std::string& path, mode_t mode, std::string& temp) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device entropy;
  std::minstd_rand random(entropy());
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    temp = path + ".tmp";
    for (int i = 0; i < 6; ++i) temp += kLetters[pick(random)];
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Gives the temporary file the mode the finished file must have.
FileResult SetMode(int fd, const std::string& path, const std::string& temp,
                   FileAccess access) {
  mode_t mode = 0;
  if (access == FileAccess::kOwnerOnly) {
    mode = kOwnerOnlyMode;
  } else {
    struct stat old;
    if (::stat(path.c_str(), &old) != 0) {
      if (errno == ENOENT) return {};  // new: 0666 less the umask already
      return {OsError("cannot read the mode of", path)};
    }
    mode = old.st_mode & 07777;
  }
  if (::fchmod(fd, mode) != 0) return {OsError("cannot set the mode of", temp)};
  return {};
}

// Makes the rename durable: the folder entry is on disk as well.
FileResult SyncFolder(const std::string& path) {
  const std::string folder = FolderOf(path);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return {OsError("cannot open the folder", folder)};
  FileResult result;
  // Some file systems cannot sync a folder at all; that is no failure.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
    result.error = OsError("cannot flush the folder", folder);
  ::close(fd);
  return result;
}

}  // namespace

InjectedWriteFailure::InjectedWriteFailure(size_t after_bytes, int error_number)
    : remaining(after_bytes), error(error_number), previous_(injected_failure) {
  injected_failure = this;
}

InjectedWriteFailure::~InjectedWriteFailure() { injected_failure = previous_; }

FileResult WriteFileAtomically(const std::string& path, const void* data,
                               size_t size, FileAccess access) {
  std::string temp;
  const mode_t create_mode =
      access == FileAccess::kOwnerOnly ? kOwnerOnlyMode : kNewFileMode;
  const int fd = CreateTemporary(path, create_mode, temp);
  if (fd < 0) return {OsError("cannot create a temporary file beside", path)};
  FileResult result = SetMode(fd, path, temp, access);
  if (result.ok() &&
      !(WriteAll(fd, data, size, WriteSome) && ::fsync(fd) == 0))
    result.error = OsError("cannot write", temp);
  if (::close(fd) != 0 && result.ok()) result.error = OsError("cannot close", temp);
  if (result.ok() && ::rename(temp.c_str(), path.c_str()) != 0)
    result.error = OsError("cannot rename over", path);
  if (!result.ok()) {
    ::unlink(temp.c_str());
    return result;
  }
  return SyncFolder(path);
}

FileResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return {OsError("cannot open", path)};
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  FileResult result;
  if (std::ferror(file)) result.error = OsError("cannot read", path);
  std::fclose(file);
  return result;
}

bool FileExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

}  // namespace rz
