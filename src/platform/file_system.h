// File system services: whole-file reads and writes, atomic replacement.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rz {

// Outcome of a file operation: empty `error` on success, else the OS reason.
struct FileResult {
  std::string error;
  bool ok() const { return error.empty(); }
};

// Who may read the file that an atomic write leaves behind.
enum class FileAccess {
  // The mode of the file replaced; a new file gets 0666 less the umask, as
  // any program's new file does.
  kKeepOrDefault,
  // Owner only (0600), whatever the file replaced allowed: for files that
  // hold passwords.
  kOwnerOnly,
};

// Writes `size` bytes to a temporary file beside `path`, flushes it to disk,
// renames it over `path` and flushes the folder, so that a crash or a full
// disk never leaves half a file and the new name survives a power cut. On
// failure the old file is untouched and the temporary file removed.
FileResult WriteFileAtomically(const std::string& path, const void* data,
                               size_t size,
                               FileAccess access = FileAccess::kKeepOrDefault);

// Makes the writes of file contents on the calling thread fail with `error`
// (ENOSPC by default, a full disk) once `after_bytes` bytes have been
// written, for the lifetime of the object: the only way to show in a test
// what a full disk does, whoever runs it (permissions do not bind root).
class InjectedWriteFailure {
 public:
  explicit InjectedWriteFailure(size_t after_bytes = 0, int error = ENOSPC);
  ~InjectedWriteFailure();
  InjectedWriteFailure(const InjectedWriteFailure&) = delete;
  InjectedWriteFailure& operator=(const InjectedWriteFailure&) = delete;
  // Bytes that may still be written before the failure; the failure's errno.
  size_t remaining;
  int error;

 private:
  InjectedWriteFailure* previous_;
};

// Reads the whole file; `error` set when it cannot be opened or read.
FileResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

bool FileExists(const std::string& path);
bool RemoveFile(const std::string& path);

}  // namespace rz
