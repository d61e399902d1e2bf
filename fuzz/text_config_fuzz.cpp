// The old text exchange: a text ".cfg" with its ".hdr" header file. The
// input holds both, the configuration first, split at the first zero byte
// (an input without one has no header file).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>

#include "cardcfg/old_layouts.h"
#include "cardcfg/text_config.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rz::fuzz::InstallQuietUi();
  const auto* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t cfg_size = split ? static_cast<size_t>(split - data) : size;
  const std::string path = rz::fuzz::WriteScratchFile("text.cfg", data, cfg_size);
  const std::string header = rz::HeaderPathOf(path);
  if (split) {
    rz::fuzz::WriteScratchFile("text.hdr", split + 1, size - cfg_size - 1);
  } else {
    std::error_code ignored;
    std::filesystem::remove(header, ignored);
  }
  auto record = std::make_unique<rz::Layout113>();
  rz::ImportTextConfig(path, *record);
  return 0;
}
