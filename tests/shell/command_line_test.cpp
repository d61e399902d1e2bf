// Splitting a raw command line and applying the language and access options.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include "support/recording_ui.h"

namespace rz {
namespace {

using Args = std::vector<std::string>;

struct SplitCase {
  const char* line;
  // These are the arguments after argument 0; the test puts the program name in front before
  // comparing.
  Args expected;  // after argument 0
};

TEST(SplitCommandLine, SplitsAsDocumented) {
  const SplitCase cases[] = {
      {"", {}},
      {"-lde -lfr", {"-lde", "-lfr"}},
      {" \t-len\t\t x  ", {"-len", "x"}},
      {"\"-ctdot lwa ixfn\" -len", {"-ctdot lwa ixfn", "-len"}},
      // A quote ends an unquoted argument and starts the next one.
      {"a\"b c\"d", {"a", "b c", "d"}},
      // Without a closing quote the rest of the line is taken whole.
      {"-len \"unterminated  quote here", {"-len", "unterminated  quote here"}},
      {"\"\"", {""}},
      // No escapes: a backslash is an ordinary character.
      {"a\\\"b\"", {"a\\", "b"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.line);
    Args expected = {"configurator"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(SplitCommandLine("configurator", c.line), expected);
  }
}

TEST(SplitCommandLine, ProgramNameKeepsAtMost256Characters) {
  const std::string long_name(300, 'p');
  // A 300-character name comes back cut to its first 256 characters.
  EXPECT_EQ(SplitCommandLine(long_name, "").front(), std::string(256, 'p'));
}

struct OptionsCase {
  Args arguments;
  std::optional<int> language;
  bool top_level;
  std::vector<std::string> errors;
};

TEST(ProcessOptions, AppliesOptionsLeftToRightAndReportsTheRest) {
  // The cases show that -l and -L both take a lowercase code while an uppercase code is not found,
  // that a later language wins, and that a failed one keeps the earlier choice; -PFENWICK9 works
  // in either case, while the spaced code works only in lower case and only as one argument, and
  // each failure adds one error in order.
  const OptionsCase cases[] = {
      {{}, std::nullopt, false, {}},
      {{"-lde", "-lfr"}, 2, false, {}},
      {{"-Lde"}, 1, false, {}},
      {{"-LDE"}, std::nullopt, false, {"Language not found: \"DE\""}},
      {{"-lde", "-lxx"}, 1, false, {"Language not found: \"xx\""}},
      {{"-l"}, std::nullopt, false, {"Language not found: \"\""}},
      {{"-PFENWICK9"}, std::nullopt, true, {}},
      {{"-pfenwick9"}, std::nullopt, true, {}},
      {{"-ctdot lwa ixfn"}, std::nullopt, true, {}},
      {{"-CTDOT LWA IXFN"},
       std::nullopt,
       false,
       {"Unknown command line option: -CTDOT LWA IXFN"}},
      {{"-ctdot", "lwa", "ixfn"},
       std::nullopt,
       false,
       {"Unknown command line option: -ctdot", "Unknown command line option: lwa",
        "Unknown command line option: ixfn"}},
      // Processing goes on after an unknown option.
      {{"-x%s", "-lfr", "-pfenwick9"}, 2, true, {"Unknown command line option: -x%s"}},
  };
  for (const OptionsCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    // ui records the errors reported while the options are processed.
    test::RecordingUi ui;
    const CommandLineOptions options = ProcessOptions(c.arguments);
    EXPECT_EQ(options.language_index, c.language);
    EXPECT_EQ(options.top_level, c.top_level);
    EXPECT_EQ(ui.Errors(), c.errors);
  }
}

TEST(ProcessOptions, QuotedAccessCodeFromARawCommandLine) {
  test::RecordingUi ui;
  // The quotes keep the access code as one argument, and argument 0 is dropped before
  // ProcessOptions.
  const Args split = SplitCommandLine("configurator", "-lfr \"-ctdot lwa ixfn\"");
  const CommandLineOptions options =
      ProcessOptions(Args(split.begin() + 1, split.end()));
  EXPECT_TRUE(options.top_level);
  EXPECT_EQ(options.language_index, 2);
  // Valid options open no window.
  EXPECT_TRUE(ui.Windows().empty());
}

}  // namespace
}  // namespace rz
