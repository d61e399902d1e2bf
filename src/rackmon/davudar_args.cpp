// Parsing of the outputs viewer's command line.
#include "rackmon/davudar_args.h"

#include <charconv>

namespace rz {
namespace {

constexpr size_t kArgumentCount = 6;  // program name and five values

// Takes off one pair of enclosing double quotes.
std::string Unquoted(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

// The whole text as a decimal number within [low, high]; "3x" and "" are not.
std::optional<int> NumberIn(const std::string& text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

bool KnownLanguage(const std::string& code) {
  return code == "en" || code == "de" || code == "fr";
}

DavudarArgsResult Refused(std::string argument) {
  return DavudarArgsResult{std::nullopt, std::move(argument)};
}

}  // namespace

DavudarArgsResult ParseDavudarArgs(const std::vector<std::string>& arguments) {
  if (arguments.size() != kArgumentCount) {
    return Refused(arguments.size() < kArgumentCount ? "(missing)" : arguments[kArgumentCount]);
  }
  DavudarArgs args;
  args.host = Unquoted(arguments[1]);
  args.rack_name = Unquoted(arguments[2]);
  const auto port = NumberIn(arguments[3], 0, kLastSerialPort);
  if (!port) return Refused(arguments[3]);
  args.serial_port = *port;
  const auto slot = NumberIn(arguments[4], kFirstCardSlot, kLastCardSlot);
  if (!slot) return Refused(arguments[4]);
  args.slot = *slot;
  if (!KnownLanguage(arguments[5])) return Refused(arguments[5]);
  args.language = arguments[5];
  return DavudarArgsResult{args, {}};
}

}  // namespace rz
