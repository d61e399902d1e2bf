// The file steps of a rack file change that can fail, behind one small
// interface so that tests can make any of them fail.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace rz {

class RackFileSteps {
 public:
  virtual ~RackFileSteps() = default;
  // The size of the file in bytes.
  virtual FileResult Size(const std::string& path, uint64_t& size);
  // Up to `length` bytes from `offset`; fewer only at the end of the file.
  virtual FileResult Read(const std::string& path, uint64_t offset, size_t length,
                          std::vector<uint8_t>& bytes);
  // Creates or truncates `path`, writes all bytes and flushes them to disk.
  virtual FileResult Write(const std::string& path, const std::vector<uint8_t>& bytes);
  virtual FileResult Rename(const std::string& from, const std::string& to);
  virtual FileResult Remove(const std::string& path);
};

// The steps on the real file system.
RackFileSteps& SystemRackFileSteps();

}  // namespace rz
