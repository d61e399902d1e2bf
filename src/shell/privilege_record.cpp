// The privilege record "ldx.inf": defaults, reading and writing its file.
#include "shell/privilege_record.h"

#include <cstring>
#include <fstream>
#include <vector>

#include "base/fixed_text.h"
#include "base/messages.h"
#include "base/privilege_level.h"
#include "base/search_path.h"
#include "platform/file_system.h"

namespace rz {
namespace {

char* PasswordField(PrivilegeRecord& record, int level) {
  switch (level) {
    case 1: return record.user_password;
    case 2: return record.master_password;
    case 3: return record.super_password;
    default: return nullptr;
  }
}

// Values the program indexes tables with, and texts it reads up to a zero
// byte, are made safe whatever the file held.
void MakeSafe(PrivilegeRecord& record) {
  TerminateText(record.user_password);
  TerminateText(record.master_password);
  TerminateText(record.super_password);
  if (record.language_index < 0 || record.language_index > 2) {
    record.language_index = 0;
  }
  if (record.serial_port < 0 || record.serial_port > 4) record.serial_port = 0;
}

}  // namespace

PrivilegeRecord DefaultPrivilegeRecord() {
  PrivilegeRecord record;
  std::memset(&record, 0, sizeof record);
  record.header = MakeRecordHeader(RecordKind::kPrivilege);
  SetText(record.user_password, kDefaultUserPassword);
  SetText(record.master_password, kDefaultMasterPassword);
  SetText(record.super_password, kDefaultSuperPassword);
  record.generate_coefficients = 1;
  record.reserved_double = 1.0;
  return record;
}

std::string StoredPassword(const PrivilegeRecord& record, int level) {
  switch (level) {
    case 1: return GetText(record.user_password);
    case 2: return GetText(record.master_password);
    case 3: return GetText(record.super_password);
    default: return {};
  }
}

void SetStoredPassword(PrivilegeRecord& record, int level,
                       const std::string& password) {
  switch (level) {
    case 1: SetText(record.user_password, password, kMaxPasswordLength); break;
    case 2: SetText(record.master_password, password, kMaxPasswordLength); break;
    case 3: SetText(record.super_password, password, kMaxPasswordLength); break;
    default: break;
  }
}

void ScramblePasswords(PrivilegeRecord& record) {
  for (int level = 1; level <= 3; ++level) {
    char* field = PasswordField(record, level);
    for (size_t i = 0; i < kPasswordFieldSize; ++i) {
      field[i] = static_cast<char>(static_cast<uint8_t>(field[i]) ^
                                   kPasswordScramble);
    }
  }
}

PrivilegeFileResult ReadPrivilegeFile() {
  PrivilegeFileResult result{DefaultPrivilegeRecord(),
                             PrivilegeFileStatus::kMissing};
  const auto path = FindFile(kPrivilegeFileName, false);
  if (!path) return result;

  std::vector<uint8_t> bytes;
  const FileResult read = ReadWholeFile(*path, bytes);
  RecordHeader header{};
  const bool header_read = read.ok() && bytes.size() >= sizeof header;
  if (header_read) std::memcpy(&header, bytes.data(), sizeof header);
  if (!header_read || !HasRecordHeader(header, RecordKind::kPrivilege)) {
    ShowMessage(kCpucMessages, 289);
    // The file that was read goes, not blindly "./ldx.inf": when the damaged
    // file lies along the search path, a sound file in the current directory
    // must not be lost for it.
    RemoveFile(*path);
    result.status = PrivilegeFileStatus::kBadHeader;
    return result;
  }
  if (bytes.size() < sizeof(PrivilegeRecord)) {
    // Defaults rather than a half-read record with scrambled passwords.
    ShowMessage(kCpucMessages, 288);
    result.status = PrivilegeFileStatus::kShort;
    return result;
  }
  std::memcpy(&result.record, bytes.data(), sizeof(PrivilegeRecord));
  ScramblePasswords(result.record);
  MakeSafe(result.record);
  result.status = PrivilegeFileStatus::kRead;
  return result;
}

bool WritePrivilegeFile(const PrivilegeRecord& record) {
  const std::string path =
      FindFile(kPrivilegeFileName, false).value_or(kPrivilegeFileName);
  PrivilegeRecord on_disk = record;
  on_disk.header = MakeRecordHeader(RecordKind::kPrivilege);
  // The file keeps the level in force when it was written; no run starts
  // from it, every run begins read only.
  on_disk.privilege_level = CurrentPrivilegeLevel();
  ScramblePasswords(on_disk);
  // Owner only: the file holds the passwords, scrambled but not secret.
  return WriteFileAtomically(path, &on_disk, sizeof on_disk, FileAccess::kOwnerOnly).ok();
}

}  // namespace rz
