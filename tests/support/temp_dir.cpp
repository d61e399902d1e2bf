// Temporary working folders for tests.
#include "support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace rz::test {

// mkdtemp replaces the six X's in place, so the pattern becomes the created folder's path; without
// `enter`, previous_cwd_ stays empty and the destructor leaves the working directory alone.
TempDir::TempDir(bool enter) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "rz-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  if (enter) {
    previous_cwd_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
  }
}

// The working directory goes back first, so the process is no longer inside the folder it removes;
// errors in either step are ignored.
TempDir::~TempDir() {
  std::error_code ignored;
  if (!previous_cwd_.empty()) std::filesystem::current_path(previous_cwd_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

// Folders named in `name` are created first, so Write("a/b.cfg", ...) also makes a/; a failed open
// or write throws.
std::string TempDir::Write(const std::string& name,
                           const std::string& bytes) const {
  const std::string path = File(name);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
  return path;
}

// RZ_TEST_DATA in the environment wins over the RZ_TEST_DATA_DIR compile definition, even when set
// to an empty string.
std::string TestData(const std::string& name) {
  const char* root = std::getenv("RZ_TEST_DATA");
  return std::string(root ? root : RZ_TEST_DATA_DIR) + "/" + name;
}

}  // namespace rz::test
