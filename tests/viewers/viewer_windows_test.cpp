// stackview and Curvora on a machine of three points whose files the
// monitoring writer made: the values shown, the file followed, the ring
// read across its wrap, zoom and export, and the message of a damaged file.
#include <QChart>
#include <QFile>
#include <QImage>
#include <QLineSeries>
#include <QAreaSeries>
#include <QListWidget>
#include <QTest>

#include <filesystem>

#include <gtest/gtest.h>

#include "base/message_table.h"
#include "curve_window.h"
#include "stack_window.h"
#include "support/message_fixture.h"
#include "support/storage_fixture.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

// The first record's time; record k is written at kStart + k, as the front and back times of the
// ring test show.
constexpr int32_t kStart = 1'700'000'000;

class ViewerWindowsTest : public ::testing::Test {
 protected:
  // cpuc_ registers entries_ under kCpucMessages for the lifetime of each test; the member order
  // builds entries_ first and destroys cpuc_ before it.
  ViewerWindowsTest()
      : entries_(test::NumberedMessages(
            {1333, 1334, 1335, 1336, 1339},
            {{1330, "M1330 %s"}, {1332, "M1332 %s"}, {1337, "M1337 %s"}})),
        cpuc_(kCpucMessages, &entries_) {}

  ChartViewerArgs Args(ChartView view) {
    return {"en", view, "Pump 1", "North Hall", "Plant A", dir_.Path()};
  }
  // The parent folders are created so that the writers can create the file at this path.
  std::string PathOf(uint32_t marker) {
    const std::string path = StoragePath(dir_.Path(), "Plant A", "North Hall", "Pump 1", marker);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return path;
  }
  // Record k: Pump DE k, Pump NDE 120 (alert), Motor 9 (danger) at the last.
  static std::vector<float> Readings(int k) { return {float(k), 120.0f, k == 2 ? 9.0f : 1.0f}; }

  // Declared first, the folder outlives the table and is removed last.
  test::TempDir dir_;
  MessageEntries entries_;
  MessageTableRef cpuc_;
};

TEST_F(ViewerWindowsTest, StripsAndBarsShowTheLastRecordByAlarmStateAndFollowTheFile) {
  const std::string path = PathOf(kDatMarker);
  // Three records k = 0, 1, 2, so the last one holds Pump DE 2, Pump NDE 120 and Motor 9.
  ASSERT_TRUE(test::WriteDatRing(path, test::ThreePoints(), 3, kStart, Readings));
  for (ChartView view : {ChartView::kStrip, ChartView::kBar}) {
    StackWindow window(Args(view));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.StatusText(), "");
    const auto& shown = window.ShownValues();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].tag, "Pump DE");
    EXPECT_DOUBLE_EQ(shown[0].reading, 2);
    EXPECT_EQ(shown[0].state, AlarmState::kNormal);
    // 120 shows as 60 percent, which puts the full scale of Pump NDE at 200.
    EXPECT_DOUBLE_EQ(shown[1].percent, 60);
    EXPECT_EQ(shown[1].state, AlarmState::kAlert);
    EXPECT_EQ(shown[2].state, AlarmState::kDanger);
    EXPECT_EQ(window.Chart()->series().size(), 3);  // bars, alert and danger marks
  }
  // A record written while the window is open is shown within two seconds.
  StackWindow window(Args(ChartView::kBar));
  window.show();
  // A fourth record, with Pump DE at 85, is appended after the window opened.
  ASSERT_TRUE(AppendRecord(path, kDatMarker, DatRecord(kStart + 3, {85.0f, 10.0f, 1.0f}),
                           kDatMessages, nullptr));
  // qWaitFor processes events until the predicate holds or 2000 ms pass, which gives the window
  // time to follow the file.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return !window.ShownValues().empty() && window.ShownValues()[0].reading == 85; },
      2000));
  EXPECT_EQ(window.ShownValues()[0].state, AlarmState::kDanger);
}

TEST_F(ViewerWindowsTest, UnusableFilesAreNamedAndNothingIsDrawn) {
  const std::string path = PathOf(kDatMarker);
  // An intact three-record file that the damaged cases copy from.
  const std::string sound = dir_.File("sound.dat");
  ASSERT_TRUE(test::WriteDatRing(sound, test::ThreePoints(), 3, kStart, Readings));
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string text_part;
  };
  const Case cases[] = {
      {"missing", [] {}, "M1330 cannot open"},
      {"short header",
       [&] {
         std::filesystem::copy_file(sound, path);
         // 500 bytes cut the file inside its header.
         std::filesystem::resize_file(path, 500);
       },
       "M1330"},
      {"records the file lacks",
       [&] {
         std::filesystem::copy_file(sound, path);
         // The header stays whole, but the file is cut below the records the header counts.
         std::filesystem::resize_file(path, kStorageHeaderSize + DatRecordSize(3));
       },
       "cannot be read"},
      {"average file in the value file's place",
       [&] { ASSERT_TRUE(InitializeFile(path, kAvgMarker, test::ThreePoints(), 0, nullptr)); },
       "other kind"},
      {"no record yet",
       [&] { ASSERT_TRUE(InitializeFile(path, kDatMarker, test::ThreePoints(), 0, nullptr)); },
       "M1332"},
  };
  for (const Case& c : cases) {
    // The path is removed before each case because copy_file fails when the target already exists.
    std::filesystem::remove(path);
    c.make();
    StackWindow stack(Args(ChartView::kStrip));
    stack.show();
    // Both windows get the same file and must show the same text part while drawing nothing.
    EXPECT_NE(stack.StatusText().toStdString().find(c.text_part), std::string::npos)
        << c.name << ": " << stack.StatusText().toStdString();
    EXPECT_TRUE(stack.ShownValues().empty()) << c.name;
    CurveWindow curve(Args(ChartView::kTrend));
    curve.show();
    EXPECT_NE(curve.StatusText().toStdString().find(c.text_part), std::string::npos)
        << c.name << ": " << curve.StatusText().toStdString();
    EXPECT_TRUE(curve.Chart()->series().isEmpty()) << c.name;
  }
}

TEST_F(ViewerWindowsTest, TrendReadsTheWrappedRingZoomsAndExportsTheSpanShown) {
  const std::string path = PathOf(kDatMarker);
  // Seven more records than the ring holds, so the ring wraps and the seven oldest are
  // overwritten.
  const int written = kStorageRingRecords + 7;
  ASSERT_TRUE(test::WriteDatRing(path, test::ThreePoints(), written, kStart, [](int k) {
    // Pump DE runs 0..99 as k mod 100; Motor is 9.5 only at k = 50,000 and 1 elsewhere.
    return std::vector<float>{float(k % 100), 50.0f, k == 50'000 ? 9.5f : 1.0f};
  }));
  CurveWindow window(Args(ChartView::kTrend));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.StatusText(), "");
  // The seven oldest records were overwritten.
  ASSERT_EQ(window.Data().times.size(), size_t(kStorageRingRecords));
  EXPECT_EQ(window.Data().times.front(), kStart + 7);
  EXPECT_EQ(window.Data().times.back(), kStart + written - 1);
  ASSERT_EQ(window.PointList()->count(), 3);
  EXPECT_EQ(window.PointList()->item(2)->text(), "Motor");
  EXPECT_EQ(window.Chart()->series().size(), 3);
  // The single peak of Motor survives the thinning of 50,000 records.
  auto* motor = qobject_cast<QLineSeries*>(window.Chart()->series()[2]);
  ASSERT_NE(motor, nullptr);
  double highest = 0;
  for (const QPointF& point : motor->points()) highest = std::max(highest, point.y());
  EXPECT_DOUBLE_EQ(highest, 95.0);  // 9.5 of 10 in percent

  // Choosing fewer points draws fewer lines.
  window.PointList()->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(window.Chart()->series().size(), 2);

  // The span holds the four records k = 50,000 to 50,003.
  window.ShowSpan(kStart + 50'000, kStart + 50'003);
  window.CursorAt(kStart + 50'001);
  // rfind with position 0 checks only that the cursor text starts with message 1337 and the
  // cursor's time.
  EXPECT_EQ(window.CursorText().toStdString().rfind("M1337 2023-11-15 12:06:41", 0), 0u)
      << window.CursorText().toStdString();
  // At k = 50,001, Pump DE is 50,001 mod 100 = 1 and Motor is 1.
  EXPECT_NE(window.CursorText().toStdString().find("Pump DE 1 "), std::string::npos)
      << window.CursorText().toStdString();
  EXPECT_NE(window.CursorText().toStdString().find("Motor 1 "), std::string::npos);
  const QString csv = QString::fromStdString(dir_.File("span.csv"));
  ASSERT_TRUE(window.ExportCsv(csv));
  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Only the checked points are exported, separated by semicolons: Pump DE 0 to 3, and Motor 9.5
  // at the peak and 1 after it.
  EXPECT_EQ(file.readAll().toStdString(),
            "time;Pump DE;Motor\n"
            "2023-11-15 12:06:40;0;9.5\n"
            "2023-11-15 12:06:41;1;1\n"
            "2023-11-15 12:06:42;2;1\n"
            "2023-11-15 12:06:43;3;1\n");
  const QString png = QString::fromStdString(dir_.File("span.png"));
  ASSERT_TRUE(window.ExportPng(png));
  // The exported file must load as an image.
  EXPECT_FALSE(QImage(png).isNull());
}

TEST_F(ViewerWindowsTest, AveragesDrawTheirMinMaxBand) {
  const std::string path = PathOf(kAvgMarker);
  ASSERT_TRUE(InitializeFile(path, kAvgMarker, test::ThreePoints(), 0, nullptr));
  for (int k = 0; k < 4; ++k) {
    // All four records carry the same average for each of the three points, one record every 600
    // seconds.
    std::vector<AverageOfValue> averages(3, AverageOfValue{10.0 * 2, 5, 15, 2});
    ASSERT_TRUE(AppendRecord(path, kAvgMarker, AvgRecord(kStart + 600 * k, averages),
                             kAvgMessages, nullptr));
  }
  CurveWindow window(Args(ChartView::kAverage));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.StatusText(), "");
  // 5..15 around the mean 10, in percent of the full scales 100, 200, 10.
  std::vector<std::pair<double, double>> bands;
  for (QAbstractSeries* series : window.Chart()->series()) {
    if (auto* band = qobject_cast<QAreaSeries*>(series))
      bands.emplace_back(band->lowerSeries()->at(0).y(), band->upperSeries()->at(0).y());
  }
  // Worked: 5..15 of full scale 100 is 5..15 percent; of 200 it is 2.5..7.5; of 10 it is 50..150.
  EXPECT_EQ(bands, (std::vector<std::pair<double, double>>{{5, 15}, {2.5, 7.5}, {50, 150}}));
}

}  // namespace
}  // namespace rz
