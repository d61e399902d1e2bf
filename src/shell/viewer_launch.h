// Command lines of the chart viewer programs and starting them without waiting.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rz {

// A viewer program and its argument vector; arguments[0] is the name the
// program is shown with ("StackView"), the rest exactly as the viewer
// expects them, quotes included.
struct ViewerLaunch {
  std::string program;  // "stackview.exe", looked for along the search path
  std::vector<std::string> arguments;
  bool operator==(const ViewerLaunch&) const = default;
};

// What the bar-chart and trend viewers are told.
struct ChartViewerRequest {
  std::string language;            // "en"
  std::string machine;             // selected machine
  std::string station;             // its station
  std::string database;            // its database
  std::string configuration_area;  // full path
};

// 11041 -tstrip, 11042 -tbar (stackview.exe, "StackView"); 11043 -ttrend,
// 11044 -tavg (Curvora.exe, "Curvora"). Arguments: "-l<code>", the view,
// "\"-m<machine>\"", "\"-s<station>\"", "\"-d<database>\"",
// "\"-p<area>\"". nullopt for any other command.
std::optional<ViewerLaunch> ChartViewerCommand(int command,
                                               const ChartViewerRequest& request);

// What the outputs viewer (10024) is told.
struct OutputsViewerRequest {
  bool rack_networked = false;
  std::string network_address;  // used only when networked
  std::string rack_name;
  int serial_port = 0;
  int slot_number = 0;
  std::string language;
};

// Davudar.exe, "Davudar": "\"<address>\"" (or "\"\"" when the rack is not
// on the network), "\"<rack>\"", "<port>", "<slot>", "<code>".
ViewerLaunch OutputsViewerCommand(const OutputsViewerRequest& request);

// The path of the viewer program along the search path, or nullopt. The
// name is tried as given and then without its ".exe", the form the
// programs take on this platform.
std::optional<std::string> FindViewerProgram(const std::string& program);

// Starts the viewer without waiting for it; a missing program is silently
// not started. Returns whether it was started.
bool StartViewer(const ViewerLaunch& launch);

}  // namespace rz
