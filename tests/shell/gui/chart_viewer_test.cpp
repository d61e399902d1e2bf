// The chart viewers started from a machine of the plant view: the viewer
// found along the search path gets the machine, its station, database and
// the configuration area; a viewer that is not installed is not started and
// nothing is said.
#include <gtest/gtest.h>

#include <QtTest>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/command_codes.h"
#include "shell/main_window.h"
#include "tree_fixture.h"

namespace rz {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ChartViewer, AMachineStartsTheViewerWithItsPlace) {
  test::TreeFixture f;
  f.plant.Database("Plant1");
  f.plant.ChannelBoard(f.plant.Rack("Plant1", "R1"), 9, "FAN");
  f.plant.Station("Plant1", "S1");
  f.plant.Machine("Plant1", "S1", "M1");
  // A stand-in viewer along the search path that writes down its arguments;
  // it is renamed into place whole, so that a reader never sees half of it.
  const std::string arguments = f.tree.Root() + "/arguments.txt";
  const std::string viewer = f.tree.Write(
      "Database/stackview",
      "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + arguments + ".part' && mv '" + arguments +
          ".part' '" + arguments + "'\n");
  fs::permissions(viewer, fs::perms::owner_all);
  f.Begin();
  f.Main().Dispatch(kCmdPlantView);
  f.Select(f.Item({"Plant1", "S1", "M1"}));
  ASSERT_EQ(f.SelectedText(), "M1");

  f.Main().Dispatch(kCmdBarChart);
  ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(arguments); }, 10000));
  const std::vector<std::string> expected{"-len", "-tbar", "\"-mM1\"", "\"-sS1\"",
                                          "\"-dPlant1\"", "\"-p" + f.Area() + "\""};
  EXPECT_EQ(Lines(arguments), expected);

  // The trend viewer is not installed: nothing starts, nothing is shown.
  f.Main().Dispatch(kCmdTrendChart);
  EXPECT_TRUE(f.ui.Windows().empty());
}

}  // namespace
}  // namespace rz
