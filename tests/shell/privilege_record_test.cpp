// The privilege record: its defaults, the scrambled file, damaged and short files.
#include "shell/privilege_record.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/privilege_level.h"
#include "base/search_path.h"
#include "english_messages.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

// Expected error text for a failed header check. Errors are recorded as strings and compared
// whole, so this must match the English message table word for word.
const char* kMessage289 =
    "The privilege file is damaged and was deleted; defaults are used.";
// Expected error text when the header is sound but the file ends before the full 152-byte record.
const char* kMessage288 =
    "The privilege file is too short; the default settings are used.";

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Copies four bytes at offset into a word in host byte order, the same order the file was written
// in. The memcpy avoids an unaligned read; the caller must keep offset + 4 within the string.
uint32_t WordAt(const std::string& bytes, size_t offset) {
  uint32_t word;
  std::memcpy(&word, bytes.data() + offset, 4);
  return word;
}

// A file built from the documented offsets, independently of the struct.
std::string FileBytes(uint32_t kind, const std::string& user_password,
                      int32_t language, int32_t serial_port) {
  // The layout is a 24-byte header of six words, the language at 28, three 32-byte password fields
  // at 36, 68 and 100, a byte at 132 and the serial port at 144, 152 bytes in all. Bytes not set
  // stay zero.
  std::string bytes(152, '\0');
  // The sixth word is the record kind; tests pass other values here to make the header check fail.
  const uint32_t header[6] = {0x12181998, 0x08281956, 1, 4, 2, kind};
  std::memcpy(bytes.data(), header, sizeof header);
  std::memcpy(bytes.data() + 28, &language, 4);
  std::memcpy(bytes.data() + 144, &serial_port, 4);
  // Only the first password varies; the other two are fixed so a test can check that all three
  // fields come back.
  const std::string passwords[3] = {user_password, "ringo", "starr"};
  for (size_t field = 0; field < 3; ++field) {
    for (size_t i = 0; i < 32; ++i) {
      // Each field is padded with zeros to 32 bytes, so a 32-character password leaves no
      // terminator at all.
      const char plain = i < passwords[field].size() ? passwords[field][i] : '\0';
      // Every byte of the field, padding included, is XORed with 0xA7. For "paul", byte 36 holds
      // 'p' ^ 0xA7 and bytes 40 to 67 hold 0xA7.
      bytes[36 + 32 * field + i] = static_cast<char>(plain ^ 0xA7);
    }
  }
  // Byte 132 gets 1, the value the written file shows there for a default record.
  bytes[132] = 1;
  return bytes;
}

class PrivilegeRecordTest : public ::testing::Test {
 protected:
  // The search path is shared, so clearing it before and after keeps folders added by one test
  // from redirecting where another finds or writes the file.
  PrivilegeRecordTest() { SearchPath::Instance().Clear(); }
  ~PrivilegeRecordTest() override { SearchPath::Instance().Clear(); }
  // The tests name files such as "ldx.inf" by bare relative path, the same names dir_.Write
  // creates, so they run with this folder as the current one.
  test::TempDir dir_;
  test::EnglishMessages messages_;
  // Records the windows and error texts shown, so a test can check what a read reported or that
  // nothing was shown.
  test::RecordingUi ui_;
};

TEST_F(PrivilegeRecordTest, DefaultsHoldTheBuiltInPasswords) {
  const PrivilegeRecord record = DefaultPrivilegeRecord();
  EXPECT_TRUE(HasRecordHeader(record.header, RecordKind::kPrivilege));
  // The sizes check the built-in passwords without restating them: 4, 6 and 5 characters for
  // levels 1 to 3.
  EXPECT_EQ(StoredPassword(record, 1).size(), 4u);
  EXPECT_EQ(StoredPassword(record, 2).size(), 6u);
  EXPECT_EQ(StoredPassword(record, 3).size(), 5u);
  EXPECT_EQ(record.generate_coefficients, 1);
  EXPECT_EQ(record.reserved_double, 1.0);
  EXPECT_EQ(record.language_index, 0);
  EXPECT_EQ(record.serial_port, 0);
  EXPECT_EQ(record.tree_view, 0);
}

TEST_F(PrivilegeRecordTest, MissingFileGivesDefaultsSilently) {
  const PrivilegeFileResult result = ReadPrivilegeFile();
  EXPECT_EQ(result.status, PrivilegeFileStatus::kMissing);
  EXPECT_EQ(StoredPassword(result.record, 3), kDefaultSuperPassword);
  EXPECT_TRUE(ui_.Windows().empty());
}

TEST_F(PrivilegeRecordTest, FileKeepsTheLevelInForceWhenWritten) {
  // The level in force is written as the word at offset 32. It is set back to read-only before the
  // assertions, so a failed ASSERT cannot leave the master level set for later tests.
  SetPrivilegeLevel(kMaster);
  const bool written = WritePrivilegeFile(DefaultPrivilegeRecord());
  SetPrivilegeLevel(kReadOnly);
  ASSERT_TRUE(written);
  EXPECT_EQ(WordAt(ReadBytes("ldx.inf"), 32), 2u);
}

TEST_F(PrivilegeRecordTest, FileHoldsPasswordsScrambledAndRoundTrips) {
  PrivilegeRecord record = DefaultPrivilegeRecord();
  SetStoredPassword(record, 1, "abc");
  record.language_index = 2;
  record.serial_port = 3;
  record.tree_view = 1;
  ASSERT_TRUE(WritePrivilegeFile(record));
  EXPECT_EQ(StoredPassword(record, 1), "abc") << "memory stays plain";

  const std::string bytes = ReadBytes("ldx.inf");
  ASSERT_EQ(bytes.size(), 152u);
  EXPECT_EQ(WordAt(bytes, 0), 0x12181998u);
  EXPECT_EQ(WordAt(bytes, 4), 0x08281956u);
  // Offset 20 holds the kind word, the sixth header word.
  EXPECT_EQ(WordAt(bytes, 20), 0x07070707u);
  EXPECT_EQ(WordAt(bytes, 28), 2u);
  EXPECT_EQ(WordAt(bytes, 144), 3u);
  // Every one of the 96 bytes is scrambled, also those after the terminator.
  EXPECT_EQ(static_cast<uint8_t>(bytes[36]), 'a' ^ 0xA7);
  // "abc" takes bytes 36 to 38, so byte 39 is its terminator, 0 ^ 0xA7. Byte 67 is the last byte
  // of field one and 131 the last of field three.
  EXPECT_EQ(static_cast<uint8_t>(bytes[39]), 0xA7);
  EXPECT_EQ(static_cast<uint8_t>(bytes[67]), 0xA7);
  EXPECT_EQ(static_cast<uint8_t>(bytes[131]), 0xA7);
  EXPECT_EQ(static_cast<uint8_t>(bytes[132]), 1);

  const PrivilegeFileResult read = ReadPrivilegeFile();
  EXPECT_EQ(read.status, PrivilegeFileStatus::kRead);
  // Reading back restores the written record byte for byte, so descrambling undoes every scrambled
  // byte.
  EXPECT_EQ(std::memcmp(&read.record, &record, sizeof record), 0);
  EXPECT_TRUE(ui_.Windows().empty());
}

TEST_F(PrivilegeRecordTest, ReadsAFileBuiltFromTheDocumentedOffsets) {
  // The file is built from fixed offsets rather than by writing the struct, so a change in the
  // struct layout fails here.
  dir_.Write("ldx.inf", FileBytes(0x07070707, "paul", 1, 4));
  const PrivilegeFileResult read = ReadPrivilegeFile();
  ASSERT_EQ(read.status, PrivilegeFileStatus::kRead);
  EXPECT_EQ(StoredPassword(read.record, 1), "paul");
  EXPECT_EQ(StoredPassword(read.record, 2), "ringo");
  EXPECT_EQ(StoredPassword(read.record, 3), "starr");
  EXPECT_EQ(read.record.language_index, 1);
  EXPECT_EQ(read.record.serial_port, 4);
}

TEST_F(PrivilegeRecordTest, DamagedHeaderIsReportedAndTheFileDeleted) {
  std::string wrong_magic1 = FileBytes(0x07070707, "paul", 0, 0);
  // Zeroing the first byte of either leading word is enough to fail the header check.
  wrong_magic1[0] = 0;
  std::string wrong_magic2 = FileBytes(0x07070707, "paul", 0, 0);
  wrong_magic2[4] = 0;
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"sixth word", FileBytes(0x02020202, "paul", 1, 0)},
      {"first word", wrong_magic1},
      {"second word", wrong_magic2},
      {"shorter than a header", FileBytes(0x07070707, "paul", 1, 0).substr(0, 23)},
  };
  // The last case keeps 23 bytes, one less than the 24-byte header, and counts as a damaged
  // header, not a short record.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A failed read deletes the file, so each case writes it again; clearing the UI leaves only
    // this case's error to compare.
    ui_.Clear();
    dir_.Write("ldx.inf", c.bytes);
    const PrivilegeFileResult read = ReadPrivilegeFile();
    EXPECT_EQ(read.status, PrivilegeFileStatus::kBadHeader);
    EXPECT_EQ(ui_.Errors(), std::vector<std::string>{kMessage289});
    EXPECT_FALSE(std::filesystem::exists("ldx.inf"));
    const PrivilegeRecord defaults = DefaultPrivilegeRecord();
    // On a bad header, the record returned equals the default one byte for byte.
    EXPECT_EQ(std::memcmp(&read.record, &defaults, sizeof defaults), 0);
  }
}

TEST_F(PrivilegeRecordTest, ShortRecordIsReportedAndGivesTheDefaults) {
  // 100 bytes hold a whole header but not the 152-byte record. This is reported as short and the
  // defaults are used (language 0, not the 2 written). Unlike a bad header, the file is kept.
  dir_.Write("ldx.inf", FileBytes(0x07070707, "paul", 2, 1).substr(0, 100));
  const PrivilegeFileResult read = ReadPrivilegeFile();
  EXPECT_EQ(read.status, PrivilegeFileStatus::kShort);
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{kMessage288});
  EXPECT_EQ(StoredPassword(read.record, 1), kDefaultUserPassword);
  EXPECT_EQ(read.record.language_index, 0);
  EXPECT_TRUE(std::filesystem::exists("ldx.inf"));
}

TEST_F(PrivilegeRecordTest, ValuesThatWouldIndexOutOfRangeAreMadeSafe) {
  // The 32 'x' fill the field with no terminator, and language 7 and serial port 9 are out of
  // range; the read still succeeds.
  std::string bytes = FileBytes(0x07070707, std::string(32, 'x'), 7, 9);
  dir_.Write("ldx.inf", bytes);
  const PrivilegeFileResult read = ReadPrivilegeFile();
  ASSERT_EQ(read.status, PrivilegeFileStatus::kRead);
  EXPECT_EQ(read.record.language_index, 0);
  EXPECT_EQ(read.record.serial_port, 0);
  // Both out-of-range values came back as 0, and the unterminated field is cut to 31 characters.
  EXPECT_EQ(StoredPassword(read.record, 1), std::string(31, 'x'));
}

TEST_F(PrivilegeRecordTest, FileAlongTheSearchPathIsReadAndReplacedThere) {
  std::filesystem::create_directory("Database");
  SearchPath::Instance().Add(dir_.File("Database"));
  // Only the search-path copy exists. After the serial port is changed and written, that copy is
  // replaced in place and no file appears in the current folder.
  dir_.Write("Database/ldx.inf", FileBytes(0x07070707, "paul", 2, 0));
  PrivilegeFileResult read = ReadPrivilegeFile();
  ASSERT_EQ(read.status, PrivilegeFileStatus::kRead);
  read.record.serial_port = 2;
  ASSERT_TRUE(WritePrivilegeFile(read.record));
  EXPECT_FALSE(std::filesystem::exists("ldx.inf"));
  EXPECT_EQ(WordAt(ReadBytes("Database/ldx.inf"), 144), 2u);
}

TEST_F(PrivilegeRecordTest, DamagedFileAlongTheSearchPathSparesTheOneHere) {
  std::filesystem::create_directory("Database");
  SearchPath::Instance().Add(dir_.File("Database"));
  // This copy has a bad kind word. It is the one read even though a sound file sits in the current
  // folder, and only it is deleted.
  dir_.Write("Database/ldx.inf", FileBytes(0x01010101, "paul", 2, 0));
  const std::string sound = FileBytes(0x07070707, "john", 1, 0);
  dir_.Write("ldx.inf", sound);
  EXPECT_EQ(ReadPrivilegeFile().status, PrivilegeFileStatus::kBadHeader);
  EXPECT_FALSE(std::filesystem::exists("Database/ldx.inf"));
  EXPECT_EQ(ReadBytes("ldx.inf"), sound);
}

TEST_F(PrivilegeRecordTest, WriteFailureWritesNothingAndShowsNothing) {
  // A folder of that name cannot be replaced by the file.
  std::filesystem::create_directory("ldx.inf");
  // Writing fails because a directory holds the name.
  EXPECT_FALSE(WritePrivilegeFile(DefaultPrivilegeRecord()));
  EXPECT_TRUE(std::filesystem::is_directory("ldx.inf"));
  EXPECT_TRUE(ui_.Windows().empty());
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_.Path()))
    ++entries;
  // Counts the temp root: only the directory named ldx.inf may be there.
  EXPECT_EQ(entries, 1) << "no temporary file left behind";
}

TEST_F(PrivilegeRecordTest, FileIsReadableByItsOwnerOnly) {
  // Also when the file it replaces, or the umask, would let others read it.
  const mode_t previous_mask = ::umask(0);
  ASSERT_TRUE(WritePrivilegeFile(DefaultPrivilegeRecord()));
  EXPECT_EQ(std::filesystem::status("ldx.inf").permissions(), std::filesystem::perms(0600));
  std::filesystem::permissions("ldx.inf", std::filesystem::perms(0644));
  ASSERT_TRUE(WritePrivilegeFile(DefaultPrivilegeRecord()));
  ::umask(previous_mask);
  EXPECT_EQ(std::filesystem::status("ldx.inf").permissions(), std::filesystem::perms(0600));
}

TEST_F(PrivilegeRecordTest, PasswordsKeepAtMost31Characters) {
  PrivilegeRecord record = DefaultPrivilegeRecord();
  SetStoredPassword(record, 2, std::string(40, 'm'));
  EXPECT_EQ(StoredPassword(record, 2), std::string(31, 'm'));
  // 40 characters are cut to 31, and byte 31 of the field holds the terminator.
  EXPECT_EQ(record.master_password[31], '\0');

  // Sixteen "é" take 32 bytes: fifteen are kept whole, so that the password
  // stored is one the user can type.
  std::string sixteen;
  for (int i = 0; i < 16; ++i) sixteen += "\xC3\xA9";
  SetStoredPassword(record, 1, sixteen);
  // The 31-byte limit would end on the lead byte of the sixteenth "é", so that byte is dropped as
  // well, leaving 30 bytes.
  EXPECT_EQ(StoredPassword(record, 1), sixteen.substr(0, 30));
}

}  // namespace
}  // namespace rz
