// The privilege file "ldx.inf" on any bytes, found along the search path as
// the program finds it: whatever it holds, the record given back must index
// safely (language, serial port) and hold terminated passwords.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/search_path.h"
#include "fuzz_support.h"
#include "shell/privilege_record.h"

namespace {

bool Terminated(const char* field, size_t size) {
  return std::memchr(field, 0, size) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rz::fuzz::InstallQuietUi();
  static const bool searched = (rz::SearchPath::Instance().Add(rz::fuzz::ScratchDir()), true);
  (void)searched;
  rz::fuzz::WriteScratchFile("ldx.inf", data, size);
  const rz::PrivilegeFileResult result = rz::ReadPrivilegeFile();
  const rz::PrivilegeRecord& record = result.record;
  if (record.serial_port < 0 || record.serial_port > 4) __builtin_trap();
  if (record.language_index < 0) __builtin_trap();
  if (!Terminated(record.user_password, sizeof record.user_password) ||
      !Terminated(record.master_password, sizeof record.master_password) ||
      !Terminated(record.super_password, sizeof record.super_password))
    __builtin_trap();
  return 0;
}
