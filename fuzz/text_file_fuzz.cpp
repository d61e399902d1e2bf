// The shared text-file reader (version line, comments, scrambling) on any
// bytes, with both treatments of over-long lines; the first input byte picks
// the line length so that cuts fall everywhere.
#include <cstddef>
#include <cstdint>

#include "base/text_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  rz::fuzz::InstallQuietUi();
  const size_t max_length = 1 + data[0] % 64;
  const std::string path = rz::fuzz::WriteScratchFile("text.txt", data + 1, size - 1);
  for (const auto mode : {rz::TextFile::LongLine::kSplit, rz::TextFile::LongLine::kDiscard}) {
    rz::TextFile file(path);
    if (!file.IsOpen()) __builtin_trap();
    while (const auto line = file.ReadLine(max_length, mode)) {
      if (line->size() > max_length) __builtin_trap();
    }
  }
  return 0;
}
