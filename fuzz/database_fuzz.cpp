// Fuzz harness of the plant database readers: the bytes of a rack file
// (current and older layout) and of a machine file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "database/rack_conversion.h"
#include "database/rack_file.h"
#include "database/record_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  auto record = std::make_unique<rz::RackRecord>();
  auto blocks = std::make_unique<rz::SlotBlocks>();
  rz::ParseRackBytes(bytes, *record, *blocks);
  if (const auto converted = rz::ConvertOldRack(bytes)) {
    rz::ParseRackBytes(*converted, *record, *blocks);
  }
  rz::ParseMachine(bytes);
  rz::ParseStationRecord(bytes);
  return 0;
}
