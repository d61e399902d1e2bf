// coefmill's command line.
#include "command_line.h"

#include <cmath>
#include <cstdlib>

namespace rz::coefmill {
namespace {

// "0.2,1,10": finite, non-negative frequencies separated by commas.
bool ParseFrequencies(const std::string& text, std::vector<double>& out) {
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    // With no comma the length npos takes the rest of the text; otherwise the item runs up to the
    // comma, so "0.2,1" gives "0.2" and then "1".
    const std::string item = text.substr(start, comma == std::string::npos ? comma : comma - start);
    char* end = nullptr;
    const double hz = std::strtod(item.c_str(), &end);
    // An empty item (from ",," or a trailing comma), trailing text such as "1x", an infinity or
    // NaN that strtod accepts, or a negative value fails the whole list.
    if (item.empty() || end != item.c_str() + item.size() || !std::isfinite(hz) || hz < 0) {
      return false;
    }
    // Items parsed before a failing one stay in out.
    out.push_back(hz);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& arguments, CommandLine& line,
                      std::string* error) {
  size_t i = 0;
  // NO_MR counts only as the first argument; anywhere later it is an unknown argument.
  if (i < arguments.size() && arguments[i] == "NO_MR") {
    line.no_low_edge = true;
    ++i;
  }
  for (; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--poles") {
      line.poles = true;
    } else if (argument == "--response") {
      // The list is the next argument, and a repeated --response appends to the same response_hz.
      if (i + 1 >= arguments.size() || !ParseFrequencies(arguments[i + 1], line.response_hz)) {
        *error = "--response needs a list of frequencies in Hz such as 0.2,1,10";
        return false;
      }
      line.response = true;
      ++i;
    } else {
      *error = "unknown argument \"" + argument +
               "\" (usage: coefmill [NO_MR] [--response F1,F2,...] [--poles])";
      return false;
    }
  }
  return true;
}

}  // namespace rz::coefmill
