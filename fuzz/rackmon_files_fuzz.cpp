// Fuzz harness of the monitoring files other programs may have written or
// damaged: a storage file (".dat" or ".avg") and the event log.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "fuzz_support.h"
#include "rackmon/event_log.h"
#include "rackmon/storage_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rz::fuzz::InstallQuietUi();
  const std::string path = rz::fuzz::WriteScratchFile("machine.dat", data, size);
  rz::StorageContents contents;
  rz::ReadStorageFile(path, std::nullopt, contents);
  rz::ReadStorageFile(path, 3, contents);
  std::vector<rz::EventEntry> entries;
  rz::ReadEventLog(path, entries);
  return 0;
}
