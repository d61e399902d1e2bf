// The message text files on any bytes, plain or scrambled: every text kept
// must respect the reader's length cut.
#include <cstddef>
#include <cstdint>

#include "base/message_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rz::fuzz::InstallQuietUi();
  const std::string path = rz::fuzz::WriteScratchFile("msg_en.txt", data, size);
  const rz::MessageFileResult result = rz::ReadMessageFileAt(path, false);
  if (!result.ok() && !result.entries.empty()) __builtin_trap();
  for (const auto& entry : result.entries) {
    if (entry.text.size() > 511) __builtin_trap();
  }
  return 0;
}
