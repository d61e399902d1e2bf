// The privilege record "ldx.inf": passwords, language, serial port choice; its layout and file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/record_header.h"

namespace rz {

inline constexpr const char* kPrivilegeFileName = "ldx.inf";
inline constexpr size_t kPasswordFieldSize = 32;
inline constexpr size_t kMaxPasswordLength = kPasswordFieldSize - 1;  // 31
inline constexpr uint8_t kPasswordScramble = 0xA7;

// The built-in passwords of a fresh installation, kept in this one place.
inline constexpr const char* kDefaultUserPassword = "lark";      // level 1
inline constexpr const char* kDefaultMasterPassword = "beacon";  // level 2
inline constexpr const char* kDefaultSuperPassword = "anvil";    // level 3

#pragma pack(push, 1)
// In memory the passwords are plain; only the file holds them scrambled.
struct PrivilegeRecord {
  RecordHeader header;             // kind marker 0x07070707
  int32_t tree_view;               // 0 architectural, 1 plant; the main window starts in it
  int32_t language_index;          // row of the language table
  int32_t privilege_level;         // written, but every run starts at 0
  char user_password[kPasswordFieldSize];
  char master_password[kPasswordFieldSize];
  char super_password[kPasswordFieldSize];
  uint8_t generate_coefficients;   // 1 by default; read by the download
  uint8_t padding1[3];
  double reserved_double;          // 1.0 by default
  int32_t serial_port;             // 0 none, 1..4 COM1..COM4
  uint8_t reserved;                // 0
  uint8_t padding2[3];
};
#pragma pack(pop)
static_assert(sizeof(PrivilegeRecord) == 152);
static_assert(offsetof(PrivilegeRecord, header) == 0);
static_assert(offsetof(PrivilegeRecord, tree_view) == 24);
static_assert(offsetof(PrivilegeRecord, language_index) == 28);
static_assert(offsetof(PrivilegeRecord, privilege_level) == 32);
static_assert(offsetof(PrivilegeRecord, user_password) == 36);
static_assert(offsetof(PrivilegeRecord, master_password) == 68);
static_assert(offsetof(PrivilegeRecord, super_password) == 100);
static_assert(offsetof(PrivilegeRecord, generate_coefficients) == 132);
static_assert(offsetof(PrivilegeRecord, padding1) == 133);
static_assert(offsetof(PrivilegeRecord, reserved_double) == 136);
static_assert(offsetof(PrivilegeRecord, serial_port) == 144);
static_assert(offsetof(PrivilegeRecord, reserved) == 148);
static_assert(offsetof(PrivilegeRecord, padding2) == 149);

// All zero except the header, the three default passwords, the coefficient
// flag (1) and the reserved double (1.0).
PrivilegeRecord DefaultPrivilegeRecord();

// The stored password of level 1, 2 or 3 (empty for any other level).
std::string StoredPassword(const PrivilegeRecord& record, int level);
// Replaces the password of level 1, 2 or 3, keeping at most 31 characters.
void SetStoredPassword(PrivilegeRecord& record, int level,
                       const std::string& password);

enum class PrivilegeFileStatus {
  kRead,       // the file was read
  kMissing,    // no file along the search path: defaults, no message
  kBadHeader,  // message 289 of CPUCMessages, the file read deleted, defaults
  kShort,      // message 288 of CPUCMessages, defaults
};

struct PrivilegeFileResult {
  PrivilegeRecord record;
  PrivilegeFileStatus status;
};

// Reads "ldx.inf" found along the search path (a missing file is not
// reported). A short record after a valid header is reported with message
// 288 and gives the defaults: a half-read record would hold scrambled
// passwords. Values the program would index with are put in range: a
// language index outside the table becomes 0, a serial port outside 0..4
// becomes 0, and each password field is terminated.
PrivilegeFileResult ReadPrivilegeFile();

// Writes the record to the path found along the search path, else to
// "ldx.inf" in the current directory, with the header rebuilt and the
// passwords scrambled, replacing the file as a whole. On failure nothing is
// written and nothing shown; the result says whether it was written.
bool WritePrivilegeFile(const PrivilegeRecord& record);

// The record as its file bytes (header rebuilt, passwords scrambled) and
// back; exposed for the tests that check the bytes on disk.
void ScramblePasswords(PrivilegeRecord& record);

}  // namespace rz
