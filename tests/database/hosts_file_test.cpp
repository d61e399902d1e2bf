// The host names offered from the hosts file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "database/hosts_file.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

using Names = std::vector<std::string>;

// A line offers its first name only when it starts with four dot-separated numbers of at most 255,
// followed by a blank. Comments, IPv6, a missing blank, a missing name and an overlong name offer
// nothing. A repeated name, compared without regard to case, keeps its first spelling.
TEST(HostsFile, LinesOfferTheirFirstNameAfterFourNumbers) {
  const struct {
    const char* what;
    const char* text;
    Names names;
  } cases[] = {
      {"address, name and a trailing comment", "10.1.2.3  rack1   # hall 2\n", {"rack1"}},
      {"aliases after the first name", "10.1.2.4\track2 r2 second\n", {"rack2"}},
      {"comment line", "# 10.1.2.5 rack3\n", {}},
      {"comment right after the address", "10.1.2.6 #rack4\n", {}},
      {"three numbers", "10.1.2 rack5\n", {}},
      {"IPv6 address", "::1 localhost ip6-localhost\n", {}},
      {"number above 255", "10.1.2.256 rack6\n", {}},
      {"no blank before the name", "10.1.2.7rack7\n", {}},
      {"address without a name", "10.1.2.8\n10.1.2.9   \n", {}},
      {"leading blanks and a CRLF ending", "  127.0.0.1 localhost\r\n", {"localhost"}},
      {"last line without a line break", "1.2.3.4 a\n5.6.7.8 b", {"a", "b"}},
      {"a name once, whatever its case", "1.2.3.4 Rack\n1.2.3.5 rack\n", {"Rack"}},
      {"name too long for the host name field", "1.2.3.4 "
       "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh\n", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseHostNames(c.text), c.names) << c.what;
  }
}

TEST(HostsFile, LongLinesStayOneLine) {
  // A reader of fixed-size pieces would take the tail as a line of its own.
  const std::string text = "1.2.3.4 first " + std::string(300, 'x') + " 9.9.9.9 ghost\n";
  // The second address and name sit on the same long line after the first name, so only "first" is
  // offered.
  EXPECT_EQ(ParseHostNames(text), Names{"first"});
}

// kHostsFileVariable chooses the file. If it is empty or unset, /etc/hosts is used. A missing file
// offers no names, and reading leaves the file's text unchanged.
TEST(HostsFile, TheEnvironmentNamesTheFileAndAMissingFileOffersNothing) {
  test::TempDir dir;
  const std::string path = dir.File("hosts");
  const std::string text = "# test hosts\n192.168.10.20 rackcpu\n";
  std::ofstream(path) << text;
  ASSERT_EQ(setenv(kHostsFileVariable, path.c_str(), 1), 0);
  EXPECT_EQ(HostsFilePath(), path);
  EXPECT_EQ(ReadHostNames(), Names{"rackcpu"});
  std::ifstream in(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);

  ASSERT_EQ(setenv(kHostsFileVariable, dir.File("none").c_str(), 1), 0);
  EXPECT_TRUE(ReadHostNames().empty());
  ASSERT_EQ(setenv(kHostsFileVariable, "", 1), 0);
  EXPECT_EQ(HostsFilePath(), "/etc/hosts");
  // Unset here, so later tests see the default path.
  unsetenv(kHostsFileVariable);
  EXPECT_EQ(HostsFilePath(), "/etc/hosts");
}

}  // namespace
}  // namespace rz
