// Atomic replacement of whole files: the mode the file ends with, and what
// a failure leaves behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

// Reads the file in binary mode so bytes come back untranslated; a file that cannot be opened
// yields an empty string rather than an error.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Masking with 07777 drops the file-type bits and keeps the permission, setuid, setgid and sticky
// bits, so a regular file at 0100644 compares as 0644. A failed stat is recorded as a test
// failure, and the zeroed struct then gives 0.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// The order of directory_iterator is unspecified, so callers compare against a single expected
// name.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  return names;
}

// Sets the process umask for a test and puts the old one back.
class ScopedUmask {
 public:
  // umask returns the mask it replaces, which is kept so the destructor can restore it; the mask
  // applies to the whole process, not just the calling thread.
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous_); }

 private:
  mode_t previous_;
};

FileResult Write(const std::string& path, const std::string& text,
                 FileAccess access = FileAccess::kKeepOrDefault) {
  // The default kKeepOrDefault is the access most tests exercise; only the owner-only test
  // overrides it.
  return WriteFileAtomically(path, text.data(), text.size(), access);
}

TEST(WriteFileAtomically, ReplacedFileKeepsItsMode) {
  test::TempDir dir;
  // These modes include group-write and execute bits, which a fresh file created as 0666 less a
  // typical umask would not get, so a match shows the old mode was carried over.
  for (mode_t mode : {0600, 0640, 0664, 0755}) {
    SCOPED_TRACE(mode);
    const std::string path = dir.Write("shared.cfg", "old");
    // chmod after creation makes the starting mode exact whatever the umask is.
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    ASSERT_TRUE(Write(path, "new").ok());
    EXPECT_EQ(Contents(path), "new");
    EXPECT_EQ(ModeOf(path), mode);
  }
}

TEST(WriteFileAtomically, NewFileTakes0666LessTheUmask) {
  test::TempDir dir;
  const struct {
    mode_t umask;
    mode_t expected;
  } cases[] = {{022, 0644}, {002, 0664}, {077, 0600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.umask);
    const ScopedUmask mask(c.umask);
    const std::string path = dir.File("new.rck");
    // Removing the previous case's file makes this a creation; replacing it would keep the old
    // mode instead.
    std::filesystem::remove(path);
    ASSERT_TRUE(Write(path, "record").ok());
    EXPECT_EQ(ModeOf(path), c.expected);
  }
}

TEST(WriteFileAtomically, OwnerOnlyFilesAre0600WhateverWasThereBefore) {
  test::TempDir dir;
  // With umask 0, a default new file would be 0666, so 0600 shows the owner-only access set the
  // mode itself.
  const ScopedUmask mask(0);
  const std::string fresh = dir.File("fresh.inf");
  ASSERT_TRUE(Write(fresh, "secret", FileAccess::kOwnerOnly).ok());
  EXPECT_EQ(ModeOf(fresh), 0600u);
  const std::string open = dir.Write("open.inf", "old");
  ASSERT_EQ(::chmod(open.c_str(), 0644), 0);
  ASSERT_TRUE(Write(open, "secret", FileAccess::kOwnerOnly).ok());
  EXPECT_EQ(ModeOf(open), 0600u);
  EXPECT_EQ(Contents(open), "secret");
}

TEST(WriteFileAtomically, FailureLeavesTheOldFileWholeAndNoTemporaryFile) {
  struct Case {
    const char* what;
    size_t fail_after;  // bytes written before the disk is full
  };
  const Case cases[] = {{"nothing written", 0}, {"half written", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder per case lets Names see only this case's files.
    test::TempDir dir;
    const std::string path = dir.Write("keep.cfg", "old contents");
    FileResult result;
    {
      // The injected failure is active only inside these braces, so the result is captured inside
      // them.
      InjectedWriteFailure full_disk(c.fail_after);
      result = Write(path, "new contents that never fit");
    }
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(std::strerror(ENOSPC)), std::string::npos) << result.error;
    EXPECT_EQ(Contents(path), "old contents");
    // Only the target is listed, so no temporary file is left behind after the failed write.
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"keep.cfg"});
  }
  // The injected failure ends with its scope.
  test::TempDir dir;
  EXPECT_TRUE(Write(dir.File("after.cfg"), "fine").ok());
}

TEST(WriteFileAtomically, TargetThatCannotBeReplacedIsReported) {
  test::TempDir dir;
  // A folder by the target's name: the rename fails, the folder stays.
  std::filesystem::create_directories(dir.File("taken/inside"));
  // The target is a non-empty folder, so it cannot be replaced by a file.
  const FileResult taken = Write(dir.File("taken"), "x");
  EXPECT_FALSE(taken.ok());
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("taken/inside")));
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"taken"});
  // A folder that does not exist: nothing can be created at all.
  const FileResult missing = Write(dir.File("no/such/folder/file.cfg"), "x");
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error.find(std::strerror(ENOENT)), std::string::npos) << missing.error;
}

}  // namespace
}  // namespace rz
