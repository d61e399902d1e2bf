// The sensor library reader on any file: every entry it keeps must be of a
// known family.
#include <cstddef>
#include <cstdint>

#include "cardcfg/sensor_library.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rz::fuzz::InstallQuietUi();
  const std::string path = rz::fuzz::WriteScratchFile("sens_rz.txt", data, size);
  rz::SensorLibrary library;
  library.LoadFile(path);
  for (const auto& entry : library.Entries()) {
    if (entry.family < rz::kFamilyAc || entry.family > rz::kFamilySpeed) __builtin_trap();
  }
  return 0;
}
