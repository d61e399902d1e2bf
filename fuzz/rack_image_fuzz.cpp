// Fuzz harness of what a rack CPU sends back for an upload: the rack image
// turned into the serial upload answer, and a download message of any
// length turned into a rack image.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "rackmon/rack_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<int16_t> shorts(size / 2);
  if (!shorts.empty()) std::memcpy(shorts.data(), data, shorts.size() * 2);
  rz::UploadAnswerFromRackImage(shorts);
  std::vector<uint16_t> message(shorts.begin(), shorts.end());
  rz::RackImageFromDownload(message);
  return 0;
}
