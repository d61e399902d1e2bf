// The program's command line: splitting a raw command line and applying the options.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rz {

// Longest program name kept as argument 0.
inline constexpr size_t kMaxProgramNameLength = 256;

// Splits a command line given as one string. Argument 0 is `program` (cut
// to 256 characters); `arguments` is the rest of the line. Blanks and tabs
// separate arguments; a double quote starts an argument that runs to the
// next double quote or the end of the line, both quotes removed and blanks
// kept; an unquoted argument ends at a blank, a tab, a double quote (which
// starts the next, quoted argument) or the end. There are no escapes. A
// pair of quotes with nothing between gives an empty argument.
std::vector<std::string> SplitCommandLine(std::string_view program,
                                          std::string_view arguments);

// The two access codes that give the hidden top level 4.
inline constexpr const char* kAccessCodeExact = "-ctdot lwa ixfn";  // case-sensitive
inline constexpr const char* kAccessCodeAnyCase = "-pfenwick9";     // any case

struct CommandLineOptions {
  // The language of the last valid -l/-L option, if any.
  std::optional<int> language_index;
  // An access code was given: the caller sets privilege level 4.
  bool top_level = false;
};

// Processes the arguments after the program name from left to right:
// -l/-L plus a language code (exact match; a later one overrides an
// earlier one), the two access codes. An unknown code shows
// "Language not found: \"%s\"" with the text after the option letters, any
// other argument "Unknown command line option: %s"; both through ShowError,
// and processing goes on with the next argument.
CommandLineOptions ProcessOptions(const std::vector<std::string>& arguments);

}  // namespace rz
