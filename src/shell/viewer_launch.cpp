// Command lines of the chart viewer programs and starting them without waiting.
#include "shell/viewer_launch.h"

#include "base/messages.h"
#include "base/search_path.h"
#include "platform/process.h"
#include "shell/command_codes.h"

namespace rz {
namespace {

struct ChartViewer {
  int command;
  const char* program;
  const char* display_name;
  const char* view;
};

constexpr ChartViewer kChartViewers[] = {
    {kCmdStripChart, "stackview.exe", "StackView", "-tstrip"},
    {kCmdBarChart, "stackview.exe", "StackView", "-tbar"},
    {kCmdTrendChart, "Curvora.exe", "Curvora", "-ttrend"},
    {kCmdAverageChart, "Curvora.exe", "Curvora", "-tavg"},
};

// The viewers parse their own command line, so the quotes are part of the
// argument text: "\"-mPump 1\"".
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::optional<ViewerLaunch> ChartViewerCommand(
    int command, const ChartViewerRequest& request) {
  for (const ChartViewer& viewer : kChartViewers) {
    if (viewer.command != command) continue;
    return ViewerLaunch{viewer.program,
                        {viewer.display_name, "-l" + request.language,
                         viewer.view, Quoted("-m" + request.machine),
                         Quoted("-s" + request.station),
                         Quoted("-d" + request.database),
                         Quoted("-p" + request.configuration_area)}};
  }
  return std::nullopt;
}

ViewerLaunch OutputsViewerCommand(const OutputsViewerRequest& request) {
  return ViewerLaunch{
      "Davudar.exe",
      {"Davudar",
       Quoted(request.rack_networked ? request.network_address : std::string()),
       Quoted(request.rack_name), std::to_string(request.serial_port),
       std::to_string(request.slot_number), request.language}};
}

std::optional<std::string> FindViewerProgram(const std::string& program) {
  if (auto path = FindFile(program, false)) return path;
  const std::string suffix = ".exe";
  if (program.size() > suffix.size() &&
      program.compare(program.size() - suffix.size(), suffix.size(), suffix) == 0) {
    return FindFile(program.substr(0, program.size() - suffix.size()), false);
  }
  return std::nullopt;
}

bool StartViewer(const ViewerLaunch& launch) {
  const auto path = FindViewerProgram(launch.program);
  if (!path) return false;
  // A path without a folder would be looked up nowhere by the spawn; make
  // it name the file in the current directory.
  const std::string program =
      path->find('/') == std::string::npos ? "./" + *path : *path;
  return StartDetached(program, launch.arguments).started;
}

}  // namespace rz
