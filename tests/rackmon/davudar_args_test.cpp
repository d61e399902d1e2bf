// The outputs viewer's command line exactly as the main window writes it
// (quotes inside the names), names with blanks, and the arguments refused.
#include "rackmon/davudar_args.h"

#include <gtest/gtest.h>

namespace rz {
namespace {

struct Accepted {
  std::vector<std::string> argv;
  DavudarArgs expected;
};

TEST(DavudarArgsTest, TakesTheMainWindowsCommandLine) {
  const Accepted cases[] = {
      // A networked rack: the address and the rack name in quotes.
      {{"Davudar", "\"10.1.2.3\"", "\"Turbine hall B\"", "2", "7", "de"},
       {"10.1.2.3", "Turbine hall B", 2, 7, "de"}},
      // A serial rack: the main window writes "" for the address.
      {{"Davudar", "\"\"", "\"Rack 1\"", "0", "3", "en"}, {"", "Rack 1", 0, 3, "en"}},
      // Started by hand from a shell, which took the quotes off.
      {{"Davudar", "", "Pump", "4", "18", "fr"}, {"", "Pump", 4, 18, "fr"}},
      // A lone quote is part of the name, not a pair to strip.
      {{"Davudar", "\"", "\"\"", "1", "10", "en"}, {"\"", "", 1, 10, "en"}},
  };
  for (const Accepted& c : cases) {
    const DavudarArgsResult result = ParseDavudarArgs(c.argv);
    ASSERT_TRUE(result.args) << c.argv[2] << " refused at " << result.refused;
    EXPECT_EQ(*result.args, c.expected) << c.argv[2];
    EXPECT_EQ(result.args->Networked(), !c.expected.host.empty());
  }
}

struct Refusal {
  std::vector<std::string> argv;
  std::string refused;
};

TEST(DavudarArgsTest, RefusesWhatTheMainWindowNeverWrites) {
  const Refusal cases[] = {
      {{"Davudar", "\"h\"", "\"r\"", "1", "5"}, "(missing)"},
      {{"Davudar"}, "(missing)"},
      {{"Davudar", "\"h\"", "\"r\"", "1", "5", "en", "extra"}, "extra"},
      {{"Davudar", "\"h\"", "\"r\"", "5", "5", "en"}, "5"},      // port past 4
      {{"Davudar", "\"h\"", "\"r\"", "-1", "5", "en"}, "-1"},
      {{"Davudar", "\"h\"", "\"r\"", "1x", "5", "en"}, "1x"},    // trailing text
      {{"Davudar", "\"h\"", "\"r\"", "", "5", "en"}, ""},
      {{"Davudar", "\"h\"", "\"r\"", "1", "2", "en"}, "2"},      // before the first card slot
      {{"Davudar", "\"h\"", "\"r\"", "1", "19", "en"}, "19"},    // after the last
      {{"Davudar", "\"h\"", "\"r\"", "1", "5", "EN"}, "EN"},     // codes are lower case
      {{"Davudar", "\"h\"", "\"r\"", "1", "5", "it"}, "it"},
  };
  for (const Refusal& c : cases) {
    const DavudarArgsResult result = ParseDavudarArgs(c.argv);
    EXPECT_FALSE(result.args) << c.refused;
    EXPECT_EQ(result.refused, c.refused);
  }
}

}  // namespace
}  // namespace rz
