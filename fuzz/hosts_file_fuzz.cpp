// The hosts file on any bytes, read as the rack window reads it: every name
// offered must fit a rack's host name field, hold no blank, control
// character or comment, and be offered once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "database/hosts_file.h"
#include "database/rack_settings.h"
#include "fuzz_support.h"

namespace {

bool Acceptable(const std::string& name) {
  if (name.empty() || name.size() >= rz::kHostNameSize) return false;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f || c == '#') return false;
  }
  return true;
}

std::string Lower(std::string text) {
  for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rz::fuzz::InstallQuietUi();
  const std::string path = rz::fuzz::WriteScratchFile("hosts", data, size);
  static const bool named = (setenv(rz::kHostsFileVariable, path.c_str(), 1) == 0);
  if (!named) __builtin_trap();
  const std::vector<std::string> names = rz::ReadHostNames();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (names != rz::ParseHostNames(text)) __builtin_trap();
  for (size_t i = 0; i < names.size(); ++i) {
    if (!Acceptable(names[i])) __builtin_trap();
    for (size_t j = 0; j < i; ++j) {
      if (Lower(names[i]) == Lower(names[j])) __builtin_trap();
    }
  }
  return 0;
}
