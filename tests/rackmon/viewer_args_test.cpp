// The chart viewers' command line as the main window writes it.
#include "rackmon/viewer_args.h"

#include <gtest/gtest.h>

namespace rz {
namespace {

// Each viewer passes the views it shows. A known view outside its list is refused the same way as
// an unknown one.
const std::vector<ChartView> kStackViews{ChartView::kStrip, ChartView::kBar};
const std::vector<ChartView> kCurveViews{ChartView::kTrend, ChartView::kAverage};

// The argument vector after the program name, quotes inside the text.
std::vector<std::string> MainWindowArgs(const std::string& view) {
  // Options holding blanks are single arguments wrapped in double quotes. The parser drops the
  // quotes and keeps the blanks inside the value.
  return {"-lde", view, "\"-mPump 1\"", "\"-sStation North\"", "\"-dPlant A\"",
          "\"-p/data/config area\""};
}

// Each option's value is the text right after its two letters, so -lde gives "de" and -tavg
// selects the average view.
TEST(ViewerArgsTest, ParsesEachViewWithNamesHoldingBlanks) {
  struct Case {
    std::string option;
    std::vector<ChartView> allowed;
    ChartView view;
  };
  const Case cases[] = {{"-tstrip", kStackViews, ChartView::kStrip},
                        {"-tbar", kStackViews, ChartView::kBar},
                        {"-ttrend", kCurveViews, ChartView::kTrend},
                        {"-tavg", kCurveViews, ChartView::kAverage}};
  for (const Case& c : cases) {
    std::string error;
    const auto args = ParseChartViewerArgs(MainWindowArgs(c.option), c.allowed, error);
    ASSERT_TRUE(args) << c.option << ": " << error;
    EXPECT_EQ(*args, (ChartViewerArgs{"de", c.view, "Pump 1", "Station North", "Plant A",
                                      "/data/config area"}))
        << c.option;
  }
}

// Options may come in any order, and unquoted values are taken as they stand.
TEST(ViewerArgsTest, ArgumentsWithoutQuotesInAnyOrder) {
  std::string error;
  const auto args = ParseChartViewerArgs(
      {"-p/area", "-mM", "-ttrend", "-sS", "-lfr", "-dD"}, kCurveViews, error);
  ASSERT_TRUE(args) << error;
  EXPECT_EQ(*args, (ChartViewerArgs{"fr", ChartView::kTrend, "M", "S", "D", "/area"}));
}

// Each unusable line must fail with exactly one message. With no arguments at all, the option
// reported missing is -l. A quoted option with nothing after its letters counts as having no
// value. A word without a leading dash is an unexpected argument.
TEST(ViewerArgsTest, RefusesUnusableCommandLines) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const Case cases[] = {
      {{"-len", "-tbar", "-mM", "-sS", "-dD"}, "option -p missing"},
      {{}, "option -l missing"},
      {{"-len", "-tbar", "-mM", "-sS", "-dD", "-pP", "-xY"}, "unknown option -xY"},
      {{"-len", "-tbar", "-mM", "-sS", "-dD", "-pP", "-mN"}, "option -m given twice"},
      {{"-len", "-tbar", "\"-m\"", "-sS", "-dD", "-pP"}, "option -m without a value"},
      {{"-len", "-ttrend", "-mM", "-sS", "-dD", "-pP"},
       "view -ttrend is not shown by this program"},
      {{"-len", "-tpie", "-mM", "-sS", "-dD", "-pP"}, "view -tpie is not shown by this program"},
      {{"-len", "-tbar", "Pump", "-sS", "-dD", "-pP"}, "unexpected argument Pump"},
  };
  for (const Case& c : cases) {
    std::string error;
    // Failure gives an empty result, and the reason is written into error as the exact text
    // compared next.
    EXPECT_FALSE(ParseChartViewerArgs(c.arguments, kStackViews, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}


}  // namespace
}  // namespace rz
