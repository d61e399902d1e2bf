// The .cfg loader on any bytes: the current layout, every older binary
// layout it converts (chosen by the format and revision words), and text
// files that go through the text import.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "cardcfg/card_config.h"
#include "cardcfg/cfg_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rz::fuzz::InstallQuietUi();
  const std::string path = rz::fuzz::WriteScratchFile("card.cfg", data, size);
  auto record = std::make_unique<rz::CardConfig>();
  std::memset(record.get(), 0, sizeof *record);
  if (rz::LoadConfig(path, *record)) {
    // A loaded record must leave its texts terminated and its tacho ratios
    // usable as divisors, whatever the file held.
    for (const auto& input : record->speed_input) {
      if (input.wheel_number == 0 || input.ratio_numerator == 0 ||
          input.ratio_denominator == 0)
        __builtin_trap();
    }
  }
  return 0;
}
