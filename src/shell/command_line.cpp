// The program's command line: splitting a raw command line and applying the options.
#include "shell/command_line.h"

#include "base/messages.h"
#include "base/text_rules.h"
#include "shell/language_table.h"

namespace rz {
namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

bool IsLanguageOption(const std::string& argument) {
  return argument.size() >= 2 && argument[0] == '-' &&
         (argument[1] == 'l' || argument[1] == 'L');
}

}  // namespace

// Argument 0 is always the cut program name, so the result is never empty, even when `arguments`
// is empty.
std::vector<std::string> SplitCommandLine(std::string_view program,
                                          std::string_view arguments) {
  std::vector<std::string> result;
  result.emplace_back(CutUtf8(program, kMaxProgramNameLength));
  size_t i = 0;
  const size_t n = arguments.size();
  while (i < n) {
    if (IsSeparator(arguments[i])) {
      ++i;
      continue;
    }
    // For `a "b c` the result holds "a" and then "b c", because the missing closing quote lets the
    // argument take the rest of the line. For `""`, `end` is i+1, which gives an argument of
    // length zero.
    if (arguments[i] == '"') {
      // Runs to the next quote, or takes the rest of the line whole.
      const size_t close = arguments.find('"', i + 1);
      const size_t end = close == std::string_view::npos ? n : close;
      result.emplace_back(arguments.substr(i + 1, end - i - 1));
      i = close == std::string_view::npos ? n : close + 1;
      continue;
    }
    size_t end = i;
    // Stopping at a quote splits `ab"cd"` into "ab" and "cd".
    while (end < n && !IsSeparator(arguments[end]) && arguments[end] != '"') {
      ++end;
    }
    result.emplace_back(arguments.substr(i, end - i));
    i = end;  // a quote here starts the next argument
  }
  return result;
}

// Each bad argument is only reported, so one wrong option never stops the ones after it.
CommandLineOptions ProcessOptions(const std::vector<std::string>& arguments) {
  CommandLineOptions options;
  for (const std::string& argument : arguments) {
    // Either access code sets top_level: the exact code matches with case, the other in any case.
    if (argument == kAccessCodeExact ||
        EqualsIgnoringCase(argument, kAccessCodeAnyCase)) {
      options.top_level = true;
    } else if (IsLanguageOption(argument)) {
      // The code is everything after the two option letters. A later valid option overwrites
      // language_index, and a failed lookup leaves the earlier value in place.
      const std::string code = argument.substr(2);
      if (auto index = FindLanguage(code)) {
        options.language_index = *index;
      } else {
        ShowError(FormatMessage(std::string("Language not found: \"%s\""),
                                code));
      }
    } else {
      ShowError(FormatMessage(std::string("Unknown command line option: %s"),
                              argument));
    }
  }
  return options;
}

}  // namespace rz
