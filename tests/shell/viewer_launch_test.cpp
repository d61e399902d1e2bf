// Command lines of the chart viewers and starting them along the search path.
#include "shell/viewer_launch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "base/search_path.h"
#include "shell/command_codes.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

using Args = std::vector<std::string>;

TEST(ViewerLaunch, ChartViewerCommandLines) {
  const ChartViewerRequest request{"de", "Pump 1", "North", "Plant A",
                                   "/opt/rz/configuration"};
  const struct {
    int command;
    const char* program;
    const char* name;
    const char* view;
  } cases[] = {
      {kCmdStripChart, "stackview.exe", "StackView", "-tstrip"},
      {kCmdBarChart, "stackview.exe", "StackView", "-tbar"},
      {kCmdTrendChart, "Curvora.exe", "Curvora", "-ttrend"},
      {kCmdAverageChart, "Curvora.exe", "Curvora", "-tavg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Argument 0 is the program name without ".exe"; -l carries the language and -t the view. Each
    // text option is quoted together with its letter, so "Pump 1" stays one argument.
    const auto launch = ChartViewerCommand(c.command, request);
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->program, c.program);
    EXPECT_EQ(launch->arguments,
              (Args{c.name, "-lde", c.view, "\"-mPump 1\"", "\"-sNorth\"",
                    "\"-dPlant A\"", "\"-p/opt/rz/configuration\""}));
  }
  // Not a chart command, so no command line is built.
  EXPECT_FALSE(ChartViewerCommand(kCmdDavudar, request));
}

TEST(ViewerLaunch, OutputsViewerCommandLines) {
  OutputsViewerRequest request{false, "10.0.0.7", "Rack 2", 3, 5, "fr"};
  // A rack that is not networked passes an empty quoted address. The rack name is quoted; the
  // numbers and the language are not.
  EXPECT_EQ(OutputsViewerCommand(request),
            (ViewerLaunch{"Davudar.exe",
                          {"Davudar", "\"\"", "\"Rack 2\"", "3", "5", "fr"}}));
  request.rack_networked = true;
  request.serial_port = 0;
  // A networked rack passes its address, quoted.
  EXPECT_EQ(OutputsViewerCommand(request).arguments,
            (Args{"Davudar", "\"10.0.0.7\"", "\"Rack 2\"", "0", "5", "fr"}));
}

class ViewerStartTest : public ::testing::Test {
 protected:
  ViewerStartTest() { SearchPath::Instance().Clear(); }
  ~ViewerStartTest() override { SearchPath::Instance().Clear(); }
  test::TempDir dir_;
};

TEST_F(ViewerStartTest, MissingViewerIsSilentlyNotStarted) {
  // With the viewer not found along the search path, the call returns false.
  EXPECT_FALSE(StartViewer({"Davudar.exe", {"Davudar"}}));
}

TEST_F(ViewerStartTest, ViewerFoundAlongTheSearchPathGetsItsArguments) {
  std::filesystem::create_directory("Image");
  SearchPath::Instance().Add(dir_.File("Image"));
  // The viewer reports its arguments through a pipe, so the test waits for
  // the started program without a timer.
  const std::string pipe = dir_.File("args.fifo");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // The program of this platform carries no ".exe".
  const std::string script = dir_.Write(
      "Image/Davudar", "#!/bin/sh\nprintf '%s|' \"$@\" > " + pipe + "\n");
  // The script is made executable so StartViewer can run it from Image under the bare name.
  // Opening the fifo for reading then blocks until the script opens it to write.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  const ViewerLaunch launch =
      OutputsViewerCommand({false, "", "Rack 2", 1, 4, "en"});
  ASSERT_TRUE(StartViewer(launch));
  std::ifstream in(pipe);
  std::string text;
  std::getline(in, text);
  // "$@" leaves out argument 0, so "Davudar" does not appear. The quotes reach the program as
  // literal characters, and each argument is followed by "|".
  EXPECT_EQ(text, "\"\"|\"Rack 2\"|1|4|en|");
}

}  // namespace
}  // namespace rz
