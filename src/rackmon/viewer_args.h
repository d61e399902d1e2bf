// The command line the main window gives the chart viewers (strip, bar,
// trend and average charts), parsed without Qt.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rz {

enum class ChartView { kStrip, kBar, kTrend, kAverage };

struct ChartViewerArgs {
  std::string language;  // "en"
  ChartView view = ChartView::kStrip;
  std::string machine;
  std::string station;
  std::string database;
  std::string configuration_area;
  bool operator==(const ChartViewerArgs&) const = default;
};

// The usage line shown when the command line cannot be used.
std::string ChartViewerUsage(const std::string& program);

// Parses the arguments after the program name: "-l<code>", "-t<view>",
// "-m<machine>", "-s<station>", "-d<database>", "-p<area>", in any order.
// An argument may be wrapped in double quotes as a whole ("\"-mPump 1\"");
// the quotes are taken off, blanks inside stay. A view outside `allowed`,
// an unknown or repeated option, an empty value or a missing option gives
// nullopt and `error` says which.
std::optional<ChartViewerArgs> ParseChartViewerArgs(
    const std::vector<std::string>& arguments, const std::vector<ChartView>& allowed,
    std::string& error);

}  // namespace rz
