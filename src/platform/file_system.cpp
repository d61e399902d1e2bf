// File system services on POSIX.
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/write_all.h"

namespace rz {
namespace {

std::string OsError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

FileResult WriteFileAtomically(const std::string& path, const void* data,
                               size_t size) {
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return {OsError("cannot create", temp)};
  ::fchmod(fd, 0644);
  const bool written =
      WriteAll(fd, static_cast<const uint8_t*>(data), size) && ::fsync(fd) == 0;
  FileResult result;
  if (!written) result.error = OsError("cannot write", temp);
  if (::close(fd) != 0 && result.ok()) result.error = OsError("cannot close", temp);
  if (result.ok() && ::rename(temp.c_str(), path.c_str()) != 0) {
    result.error = OsError("cannot rename over", path);
  }
  if (!result.ok()) ::unlink(temp.c_str());
  return result;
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
