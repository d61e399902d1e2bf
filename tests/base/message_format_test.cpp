// Formatting of untrusted message texts: fitting values are formatted,
// anything else gives the raw text.
#include <gtest/gtest.h>

#include <string>

#include "base/messages.h"

namespace rz {
namespace {

// Positional conversions such as %2$s pick values by number, %% prints one percent sign, and a
// value with no conversion for it is simply unused.
TEST(FormatMessage, FormatsTextsWhoseConversionsFitTheValues) {
  EXPECT_EQ(FormatMessage("Line %d: unknown key \"%s\" in %s", 12, "FOO:", std::string("a.hdr")),
            "Line 12: unknown key \"FOO:\" in a.hdr");
  EXPECT_EQ(FormatMessage("format %d revision %d to %d.%d", 1, 13, 2, 9),
            "format 1 revision 13 to 2.9");
  EXPECT_EQ(FormatMessage("%5.1f%% of %c", 12.345, 'x'), " 12.3% of x");
  EXPECT_EQ(FormatMessage("%2$s before %1$s", "one", "two"), "two before one");
  EXPECT_EQ(FormatMessage("%04X %ld", 255, 7L), "00FF 7");
  // A translation may leave a value out.
  EXPECT_EQ(FormatMessage("The file could not be read.", std::string("x.cfg")),
            "The file could not be read.");
}

// Each case is formatted when the array is built and must return its text unchanged. The cases
// cover a value of the wrong type, too few values, an unknown or trailing "%", %n, a width too
// large to print, a width taken from a value, and numbered and plain conversions mixed.
TEST(FormatMessage, ReturnsTheRawTextWhenTextAndValuesDoNotFit) {
  struct Case {
    const char* what;
    std::string text;
    std::string formatted;
  };
  const Case cases[] = {
      {"more conversions than values", "%s and %s", FormatMessage("%s and %s", "a")},
      {"%s given an int", "value %s", FormatMessage("value %s", 5)},
      {"%d given a string", "value %d", FormatMessage("value %d", "five")},
      {"%f given an int", "value %f", FormatMessage("value %f", 5)},
      {"stray % at the end", "100%", FormatMessage("100%", 1)},
      {"unknown conversion", "%y", FormatMessage("%y", 1)},
      {"%n never writes", "%n", FormatMessage("%n", 1)},
      {"huge width", "%999999999d", FormatMessage("%999999999d", 1)},
      {"width from a value", "%*d", FormatMessage("%*d", 3, 4)},
      {"numbered value missing", "%3$d", FormatMessage("%3$d", 1, 2)},
      {"numbered and plain mixed", "%1$d %d", FormatMessage("%1$d %d", 1, 2)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.formatted, c.text) << c.what;
  }
}

// With no values the text is not formatted at all, so "%%" stays doubled and "%s" stays literal,
// unlike the single "%" produced when values are given.
TEST(FormatMessage, WithoutValuesTheTextIsLeftAsItIs) {
  EXPECT_EQ(FormatMessage("100%% sure, %s"), "100%% sure, %s");
}

}  // namespace
}  // namespace rz
