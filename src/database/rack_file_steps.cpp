// Rack file steps on the real file system.
#include "database/rack_file_steps.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace rz {
namespace {

// Builds "<what> <path>: <message>" from the error code, e.g. ("cannot remove", "a.rck", <error>)
// gives "cannot remove a.rck: " followed by the system's text for that error.
std::string Reason(const std::string& what, const std::string& path, const std::error_code& error) {
  return what + " " + path + ": " + error.message();
}

// Reads errno, so it must be called straight after the failing C call, before any other call can
// change errno.
std::string ErrnoReason(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

FileResult RackFileSteps::Size(const std::string& path, uint64_t& size) {
  std::error_code error;
  // The error_code overload does not throw; on an error file_size returns uintmax_t(-1), so `size`
  // holds that value whenever the result carries an error.
  size = std::filesystem::file_size(path, error);
  if (error) return {Reason("cannot take the size of", path, error)};
  return {};
}

FileResult RackFileSteps::Read(const std::string& path, uint64_t offset, size_t length,
                               std::vector<uint8_t>& bytes) {
  // The buffer is sized to the full request first so fread can fill it in place; it is cut down to
  // the bytes actually read further on.
  bytes.assign(length, 0);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return {ErrnoReason("cannot open", path)};
  FileResult result;
  // The seek and the read share one result, and the file is closed after either outcome.
  if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
    result.error = ErrnoReason("cannot seek in", path);
  } else {
    // A length of 0 skips fread. A short read at the end of the file is no error: 100 bytes asked
    // at offset 950 of a 1000-byte file leaves ferror clear and gives 50 bytes.
    const size_t n = length == 0 ? 0 : std::fread(bytes.data(), 1, length, file);
    if (std::ferror(file)) result.error = ErrnoReason("cannot read", path);
    bytes.resize(n);
  }
  std::fclose(file);
  return result;
}

FileResult RackFileSteps::Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  // WriteFileAtomically writes beside `path` and renames; here `path` is
  // already the temporary file, so the rename lands on itself.
  return WriteFileAtomically(path, bytes.data(), bytes.size());
}

FileResult RackFileSteps::Rename(const std::string& from, const std::string& to) {
  std::error_code error;
  // On failure the reason names both paths: "cannot rename <from> to <to>: <message>".
  std::filesystem::rename(from, to, error);
  if (error) return {Reason("cannot rename " + from + " to", to, error)};
  return {};
}

FileResult RackFileSteps::Remove(const std::string& path) {
  std::error_code error;
  // remove on a path that does not exist returns false without setting the error code, so removing
  // a missing file counts as success.
  std::filesystem::remove(path, error);
  if (error) return {Reason("cannot remove", path, error)};
  return {};
}

// A function-local static: one instance shared by every caller, built on the first call.
RackFileSteps& SystemRackFileSteps() {
  static RackFileSteps steps;
  return steps;
}

}  // namespace rz
