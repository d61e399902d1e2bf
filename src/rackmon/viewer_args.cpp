// Parsing of the chart viewers' command line.
#include "rackmon/viewer_args.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

namespace rz {
namespace {

// The main window quotes names that may hold blanks; a shell that has
// already taken the quotes off leaves nothing to strip.
std::string Unquoted(const std::string& text) {
  // Both ends must be quotes and the text at least two characters long. A single quote character,
  // or a quote at one end only, stays in the text.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return text.substr(1, text.size() - 2);
  return text;
}

// Names must match exactly, case included. Any other name gives nullopt, which the caller reports
// with the same message as a view outside the allowed list.
std::optional<ChartView> ViewNamed(const std::string& name) {
  if (name == "strip") return ChartView::kStrip;
  if (name == "bar") return ChartView::kBar;
  if (name == "trend") return ChartView::kTrend;
  if (name == "avg") return ChartView::kAverage;
  return std::nullopt;
}

}  // namespace

std::string ChartViewerUsage(const std::string& program) {
  return fmt::format(
      "usage: {} -l<language> -t<strip|bar|trend|avg> \"-m<machine>\" \"-s<station>\" "
      "\"-d<database>\" \"-p<configuration area>\"",
      program);
}

std::optional<ChartViewerArgs> ParseChartViewerArgs(
    const std::vector<std::string>& arguments, const std::vector<ChartView>& allowed,
    std::string& error) {
  ChartViewerArgs args;
  // kLetters and seen are parallel: a letter's position in kLetters is its slot in seen. The final
  // loop also reports missing options in this order, so with no arguments the error names -l.
  constexpr std::array<char, 6> kLetters{'l', 't', 'm', 's', 'd', 'p'};
  std::array<bool, kLetters.size()> seen{};
  for (const std::string& raw : arguments) {
    const std::string argument = Unquoted(raw);
    if (argument.size() < 2 || argument[0] != '-') {
      error = fmt::format("unexpected argument {}", raw);
      return std::nullopt;
    }
    const auto letter = std::find(kLetters.begin(), kLetters.end(), argument[1]);
    if (letter == kLetters.end()) {
      error = fmt::format("unknown option {}", raw);
      return std::nullopt;
    }
    const size_t index = static_cast<size_t>(letter - kLetters.begin());
    // A repeat is refused even when both values match, and before its value is looked at.
    if (seen[index]) {
      error = fmt::format("option -{} given twice", *letter);
      return std::nullopt;
    }
    // The letter is marked before the empty-value check, so a bare "-m" is reported as without a
    // value rather than as missing.
    seen[index] = true;
    // Everything after the letter is the value, blanks included: "\"-mPump 1\"" unquoted gives
    // machine "Pump 1".
    const std::string value = argument.substr(2);
    if (value.empty()) {
      error = fmt::format("option -{} without a value", *letter);
      return std::nullopt;
    }
    // There is no default because the find above lets through only the six letters, and each has a
    // case.
    switch (*letter) {
      case 'l': args.language = value; break;
      case 'm': args.machine = value; break;
      case 's': args.station = value; break;
      case 'd': args.database = value; break;
      case 'p': args.configuration_area = value; break;
      case 't': {
        const auto view = ViewNamed(value);
        if (!view || std::find(allowed.begin(), allowed.end(), *view) == allowed.end()) {
          error = fmt::format("view -t{} is not shown by this program", value);
          return std::nullopt;
        }
        args.view = *view;
        break;
      }
    }
  }
  // This is reached only when every argument was accepted. The first letter not seen, in kLetters
  // order, is the one reported.
  for (size_t i = 0; i < kLetters.size(); ++i) {
    if (!seen[i]) {
      error = fmt::format("option -{} missing", kLetters[i]);
      return std::nullopt;
    }
  }
  return args;
}

}  // namespace rz
