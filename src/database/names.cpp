// Name rules of the plant database.
#include "database/names.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "base/messages.h"

namespace rz {
namespace {

// The cast to unsigned char keeps bytes above 0x7f from reaching tolower as negative values.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool IsDeviceName(std::string_view name) {
  // Device names stay device names whatever extension follows them.
  const std::string_view stem = name.substr(0, name.find('.'));
  static constexpr std::array<std::string_view, 4> kPlain = {"con", "prn", "aux", "nul"};
  for (std::string_view device : kPlain) {
    if (SameName(stem, device)) return true;
  }
  // This matches COM1 to COM9 and LPT1 to LPT9 in any case, so "lpt3.log" is refused. A 0 as the
  // fourth character is excluded, so "com0" passes.
  if (stem.size() == 4 && std::isdigit(static_cast<unsigned char>(stem[3])) && stem[3] != '0') {
    const std::string_view prefix = stem.substr(0, 3);
    return SameName(prefix, "com") || SameName(prefix, "lpt");
  }
  return false;
}

}  // namespace

// Names of different sizes never match. Otherwise each byte pair is compared after lowering.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool EndsWithName(std::string_view name, std::string_view suffix) {
  return name.size() >= suffix.size() && SameName(name.substr(name.size() - suffix.size()), suffix);
}

// A name of up to 63 bytes comes back unchanged.
std::string CutName(std::string_view name) { return std::string(name.substr(0, kMaxNameLength)); }

std::string UnsafeNameReason(std::string_view name) {
  for (unsigned char c : name) {
    // Characters are checked in order and the first offending one decides the reason. For example,
    // "a/b?" gives "a path separator".
    if (c < 0x20 || c == 0x7f) return "a control character";
    if (c == '/' || c == '\\') return "a path separator";
    if (std::string_view("<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos) {
      return std::string("the character ") + static_cast<char>(c);
    }
  }
  // ".." anywhere in the name is refused, so "a..b" fails as well.
  if (name.find("..") != std::string_view::npos) return "\"..\"";
  if (!name.empty() && name.front() == '.') return "a leading dot";
  if (!name.empty() && (name.back() == '.' || name.back() == ' ')) return "a trailing dot or blank";
  if (IsDeviceName(name)) return "a device name";
  return {};
}

bool CheckSafeName(const std::string& name) {
  if (name.empty()) {
    ShowMessage(kCpucMessages, kMsgEmptyName);
    return false;
  }
  // The reason text is not passed on; message 1120 receives only the name.
  if (!UnsafeNameReason(name).empty()) {
    ShowMessage(kCpucMessages, kMsgUnsafeName, name);
    return false;
  }
  return true;
}

bool CheckNewName(const std::string& name, const std::vector<std::string>& others) {
  if (!CheckSafeName(name)) return false;
  // The comparison ignores case, so "Pump" is taken when "PUMP" exists.
  for (const std::string& other : others) {
    if (SameName(name, other)) {
      ShowMessage(kCpucMessages, kMsgNameTaken);
      return false;
    }
  }
  return true;
}

}  // namespace rz
