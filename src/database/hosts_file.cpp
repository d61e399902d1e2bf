// Reading the host names of a hosts file.
#include "database/hosts_file.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "database/rack_settings.h"

namespace rz {
namespace {

// Hosts files are small; more than this is not one.
constexpr size_t kMaxHostsFileSize = 4 * 1024 * 1024;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Reads one address number at `at` (1 to 3 digits, at most 255).
bool ReadNumber(std::string_view line, size_t& at) {
  int value = 0;
  size_t digits = 0;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9' && digits < 4) {
    value = value * 10 + (line[at] - '0');
    ++at;
    ++digits;
  }
  return digits >= 1 && digits <= 3 && value <= 255;
}

// The name a line offers, empty when it offers none.
std::string_view NameOfLine(std::string_view line) {
  line = line.substr(0, std::min(line.find('#'), line.size()));
  size_t at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (at >= line.size() || line[at] != '.') return {};
      ++at;
    }
    if (!ReadNumber(line, at)) return {};
  }
  if (at >= line.size() || !IsBlank(line[at])) return {};
  while (at < line.size() && IsBlank(line[at])) ++at;
  size_t end = at;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  const std::string_view name = line.substr(at, end - at);
  if (name.size() >= kHostNameSize) return {};
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return {};
  }
  return name;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

}  // namespace

std::vector<std::string> ParseHostNames(std::string_view text) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view name = NameOfLine(text.substr(start, end - start));
    const bool known = std::any_of(names.begin(), names.end(),
                                   [&](const std::string& other) { return SameName(other, name); });
    if (!name.empty() && !known) names.emplace_back(name);
    start = end + 1;
  }
  return names;
}

std::string HostsFilePath() {
  const char* named = std::getenv(kHostsFileVariable);
  return named != nullptr && *named != '\0' ? named : kSystemHostsFile;
}

std::vector<std::string> ReadHostNames() { return ReadHostNames(HostsFilePath()); }

std::vector<std::string> ReadHostNames(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string text;
  text.resize(kMaxHostsFileSize);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  return ParseHostNames(text);
}

}  // namespace rz
