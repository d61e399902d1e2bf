// A fresh temporary folder that becomes the working directory of a test.
#pragma once

#include <string>

namespace rz::test {

class TempDir {
 public:
  // With `enter` the process works in the folder until destruction.
  explicit TempDir(bool enter = true);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Writes `bytes` into the file `name` below the folder; returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
  std::string previous_cwd_;
};

// Path of a file under tests/data.
std::string TestData(const std::string& name);

}  // namespace rz::test
