// The generator's result file "out.txt" on any bytes: a file read as good
// holds at most 1023 values per set.
#include <cstddef>
#include <cstdint>

#include "comms/filter_request.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rz::fuzz::InstallQuietUi();
  const std::string path = rz::fuzz::WriteScratchFile("out.txt", data, size);
  rz::Coefficients coefficients;
  if (rz::ReadCoefficientFile(path, coefficients)) {
    if (coefficients.first.size() > 1023 || coefficients.second.size() > 1023) __builtin_trap();
  }
  return 0;
}
