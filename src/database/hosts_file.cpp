// Reading the host names of a hosts file.
#include "database/hosts_file.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <unordered_set>

#include "database/rack_settings.h"

namespace rz {
namespace {

// Hosts files are small; more than this is not one.
constexpr size_t kMaxHostsFileSize = 4 * 1024 * 1024;

// Blank space inside one line. '\n' is not needed here because ParseHostNames has already split
// the text at it. '\r' counts as blank, so the '\r' of a "\r\n" line ending closes the name
// instead of joining it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Reads one address number at `at` (1 to 3 digits, at most 255).
bool ReadNumber(std::string_view line, size_t& at) {
  // The loop reads at most four digits so that a fourth digit makes the number fail instead of
  // being left behind. For example, "1234" gives digits = 4 and is refused, "256" is refused as
  // over 255, and "010" is accepted as 10. The value never goes above 9999, so the int cannot
  // overflow.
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
  // find returns npos on a line with no '#', and the min then keeps the whole line.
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
  // Only the first name is taken; any further names on the line are ignored.
  size_t end = at;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  const std::string_view name = line.substr(at, end - at);
  // Because the test is >=, the longest name accepted is kHostNameSize - 1 characters.
  if (name.size() >= kHostNameSize) return {};
  for (char c : name) {
    // The cast makes bytes of 0x80 and above compare as large values, so they pass. Only bytes
    // below 0x20 and 0x7f are refused.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return {};
  }
  return name;
}

// This lowers ASCII letters only and does not depend on the locale. All other bytes stay as they
// are.
std::string Lowered(std::string_view name) {
  std::string lowered(name);
  for (char& c : lowered) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return lowered;
}

}  // namespace

std::vector<std::string> ParseHostNames(std::string_view text) {
  std::vector<std::string> names;
  std::unordered_set<std::string> known;  // lowered, so that case makes no second name
  size_t start = 0;
  while (start < text.size()) {
    // A last line without '\n' ends at the end of the text. Setting start = end + 1 then passes
    // the size and the loop stops, and nothing after a final '\n' is visited.
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view name = NameOfLine(text.substr(start, end - start));
    // insert reports false for a name already seen, so only the first spelling is kept. For
    // example, "Alpha" followed by "ALPHA" keeps "Alpha".
    if (!name.empty() && known.insert(Lowered(name)).second) names.emplace_back(name);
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
  // A file that cannot be opened gives the same empty list as a file with no names.
  if (!in) return {};
  std::string text;
  char chunk[8192];
  // The loop tests gcount rather than the stream state, so the final partial chunk is still
  // appended. The text can pass the limit by less than one chunk, and the substr below trims that.
  while (text.size() < kMaxHostsFileSize && in.read(chunk, sizeof chunk).gcount() > 0) {
    text.append(chunk, static_cast<size_t>(in.gcount()));
  }
  return ParseHostNames(std::string_view(text).substr(0, kMaxHostsFileSize));
}

}  // namespace rz
