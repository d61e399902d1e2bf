// File system services: whole-file reads and writes, atomic replacement.
#pragma once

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

// Writes `size` bytes to a temporary file beside `path`, flushes it to disk
// and renames it over `path`, so that a crash or a full disk never leaves
// half a file. The old file is untouched on failure.
FileResult WriteFileAtomically(const std::string& path, const void* data,
                               size_t size);

// Reads the whole file; `error` set when it cannot be opened or read.
FileResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

bool FileExists(const std::string& path);
bool RemoveFile(const std::string& path);

}  // namespace rz
