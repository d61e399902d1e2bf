// The trend and average charts' columns, thinning, cursor and CSV.
#include "rackmon/curve_data.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "support/storage_fixture.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

// Records at 1000, 1010, 1020, ... with `levels` as the first value.
CurveData Trend(const std::vector<double>& levels) {
  // Builds one column, tagged "Pump DE" with full scale 100, and times 1000, 1010, and so on, 10
  // apart.
  CurveData data;
  CurveColumn column;
  column.value.tag = "Pump DE";
  column.value.full_scale = 100;
  for (size_t i = 0; i < levels.size(); ++i) {
    data.times.push_back(1000 + 10 * static_cast<int64_t>(i));
    column.level.push_back(levels[i]);
  }
  data.columns.push_back(column);
  return data;
}

TEST(CurveDataTest, ThinningKeepsEveryPeakOfTheSpan) {
  std::vector<double> levels(10000, 1.0);
  levels[4321] = 99;  // a single spike
  levels[7777] = -5;  // a single dip
  const CurveData data = Trend(levels);
  // 10000 records within a span covering them all, with 100 as the last argument. The test allows
  // at most four indices per unit of it, which is 400.
  const std::vector<size_t> drawn = PointsToDraw(data, 0, 0, 1'000'000, 100);
  EXPECT_LE(drawn.size(), 400u);
  EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end()));
  // The first and last records, the spike and the dip must all survive thinning.
  for (size_t must : {size_t{0}, size_t{4321}, size_t{7777}, size_t{9999}})
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), must), drawn.end()) << must;
}

TEST(CurveDataTest, SpanLimitsTheRecordsDrawn) {
  const CurveData data = Trend({1, 2, 3, 4, 5, 6});
  struct Case {
    int64_t from;
    int64_t to;
    std::vector<size_t> drawn;
  };
  // Spans include both ends over times 1000 to 1050: 1005 to 1015 holds only 1010 (index 1). Spans
  // wholly before 1000 or after 1050 draw nothing.
  const Case cases[] = {{1010, 1030, {1, 2, 3}},
                        {1005, 1015, {1}},
                        {0, 999, {}},
                        {1051, 2000, {}},
                        {0, 5000, {0, 1, 2, 3, 4, 5}}};
  for (const Case& c : cases)
    EXPECT_EQ(PointsToDraw(data, 0, c.from, c.to, 100), c.drawn) << c.from << ".." << c.to;
}

TEST(CurveDataTest, CursorTakesTheNearestRecord) {
  const CurveData data = Trend({1, 2, 3});
  // 1004 lies 4 from 1000 and 6 from 1010, so it takes index 0. Times outside the range take the
  // nearest end.
  const std::pair<int64_t, size_t> cases[] = {{0, 0}, {1004, 0}, {1006, 1}, {1020, 2}, {9999, 2}};
  for (const auto& [time, record] : cases) EXPECT_EQ(NearestRecord(data, time), record) << time;
}

TEST(CurveDataTest, AveragesGiveMeanAndBandInTheCsvOfTheSpan) {
  test::TempDir dir;
  const std::string path = dir.File("m.avg");
  const auto points = test::ThreePoints();
  ASSERT_TRUE(InitializeFile(path, kAvgMarker, points, 0, nullptr));
  for (int k = 0; k < 3; ++k) {
    std::vector<AverageOfValue> averages(3);
    // The first field divided by the count 3 gives the mean level: for k = 1, 60 / 3 = 20. The
    // minimum is k and the maximum is 20 + k.
    averages[0] = {30.0 * (k + 1), 1.0f * k, 20.0f + k, 3};
    // An average of no sample keeps its minimum as the level.
    averages[1] = {0, 7.5f, 7.5f, 0};
    // Records are stamped at 0, 3600 and 7200 seconds.
    ASSERT_TRUE(AppendRecord(path, kAvgMarker, AvgRecord(3600 * k, averages), kAvgMessages,
                             nullptr));
  }
  StorageContents contents;
  ASSERT_EQ(ReadChartFile(dir.Path(), path, kAvgMarker, std::nullopt, contents), "");
  const CurveData data = MakeCurveData(contents);
  ASSERT_TRUE(data.averages);
  EXPECT_DOUBLE_EQ(data.columns[0].level[1], 20.0);
  // The CSV span 3600 to 7200 covers records 1 and 2, giving means 20 and 30 with bands 1 to 21
  // and 2 to 22. Each value has mean, min and max columns separated by semicolons.
  EXPECT_DOUBLE_EQ(data.columns[1].level[2], 7.5);
  // TZ=UTC: local time is UTC.
  EXPECT_EQ(CurveCsv(data, {0, 1}, 3600, 7200),
            "time;Pump DE;Pump DE min;Pump DE max;Pump NDE;Pump NDE min;Pump NDE max\n"
            "1970-01-01 01:00:00;20;1;21;7.5;7.5;7.5\n"
            "1970-01-01 02:00:00;30;2;22;7.5;7.5;7.5\n");
}

}  // namespace
}  // namespace rz
