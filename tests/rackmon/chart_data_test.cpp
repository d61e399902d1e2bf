// The chart viewers' scales, alarm states and their reading of the storage
// files under the writer's lock.
#include "rackmon/chart_data.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/named_lock.h"
#include "support/storage_fixture.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

using std::chrono::milliseconds;

// Produces the three values of record k, for example k = 4 gives {4, 8, 0.4}. The same function
// feeds the file writer and the expected values.
std::vector<float> Readings(int k) { return {float(k), float(2 * k), float(k) / 10}; }

TEST(ChartDataTest, LevelsAndScalesInTheValuesUnit) {
  auto header = std::make_unique<StorageHeader>(NewStorageHeader(kDatMarker, test::ThreePoints()));
  const std::vector<ChartValue> values = ChartValues(*header);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[1].tag, "Pump NDE");
  // A full scale of 200 puts alert at half and danger at 80 percent. Both are compared within 0.02
  // rather than exactly.
  EXPECT_DOUBLE_EQ(values[1].full_scale, 200);
  ASSERT_TRUE(values[1].alert && values[1].danger);
  EXPECT_NEAR(*values[1].alert, 100, 0.02);
  EXPECT_NEAR(*values[1].danger, 160, 0.02);
}

TEST(ChartDataTest, StateByLevel) {
  ChartValue value;
  value.alert = 50;
  value.danger = 80;
  ChartValue without_levels;
  struct Case {
    const ChartValue& value;
    double reading;
    AlarmState state;
  };
  // The bounds are exclusive: a reading equal to alert (50) is still normal, and one equal to
  // danger (80) is still alert. Without levels even 1e9 stays normal.
  const Case cases[] = {{value, 10, AlarmState::kNormal},  {value, 50, AlarmState::kNormal},
                        {value, 50.5, AlarmState::kAlert}, {value, 80, AlarmState::kAlert},
                        {value, 81, AlarmState::kDanger},  {without_levels, 1e9, AlarmState::kNormal}};
  for (const Case& c : cases) EXPECT_EQ(StateOf(c.value, c.reading), c.state) << c.reading;
}

TEST(ChartDataTest, ReadsTheLastRecordsWritten) {
  test::TempDir dir;
  const std::string path = dir.File("m.dat");
  // Five records are written starting at time 1000; the last one, k = 4, is stamped 1004.
  ASSERT_TRUE(test::WriteDatRing(path, test::ThreePoints(), 5, 1000, Readings));
  StorageContents contents;
  // An empty string means success. A count of 2 keeps only the last two records, k = 3 and k = 4.
  ASSERT_EQ(ReadChartFile(dir.Path(), path, kDatMarker, 2, contents), "");
  ASSERT_EQ(contents.records.size(), 2u);
  EXPECT_EQ(contents.records[1].time, 1004);
  EXPECT_EQ(contents.records[1].values, Readings(4));
}

TEST(ChartDataTest, UnusableFilesGiveATextAndKeepWhatWasRead) {
  test::TempDir dir;
  const std::string dat = dir.File("m.dat");
  ASSERT_TRUE(test::WriteDatRing(dat, test::ThreePoints(), 3, 1000, Readings));
  const std::string avg = dir.File("m.avg");
  ASSERT_TRUE(InitializeFile(avg, kAvgMarker, test::ThreePoints(), 0, nullptr));
  const std::string short_header = dir.File("short.dat");
  std::filesystem::copy_file(dat, short_header);
  // Cut to 1000 bytes, the file is too short to hold the header, as the expected "header shorter"
  // text shows.
  std::filesystem::resize_file(short_header, 1000);
  // The header counts three records, the file holds one and a half.
  const std::string cut = dir.File("cut.dat");
  std::filesystem::copy_file(dat, cut);
  // The header plus one and a half records: for example, if a record were 16 bytes, the file would
  // keep the header plus 24 bytes.
  std::filesystem::resize_file(cut, kStorageHeaderSize + DatRecordSize(3) * 3 / 2);
  // 20000 bytes of text are long enough for a header but carry no storage marker.
  const std::string text = dir.Write("text.dat", std::string(20000, 'x'));

  struct Case {
    std::string path;
    std::string error_part;
  };
  const Case cases[] = {{dir.File("missing.dat"), "cannot open"},
                        {avg, "other kind"},
                        {short_header, "header shorter"},
                        {cut, "cannot be read"},
                        {text, "not a storage file"}};
  for (const Case& c : cases) {
    StorageContents contents;
    // Seven placeholder records show that a failed read leaves the output exactly as it was.
    contents.records.resize(7);
    const std::string error = ReadChartFile(dir.Path(), c.path, kDatMarker, std::nullopt, contents);
    EXPECT_NE(error.find(c.error_part), std::string::npos) << c.path << ": " << error;
    EXPECT_EQ(contents.records.size(), 7u) << c.path;
  }
}

TEST(ChartDataTest, NothingIsReadWhileTheWriterHoldsTheLock) {
  test::TempDir dir;
  const std::string path = dir.File("m.dat");
  ASSERT_TRUE(test::WriteDatRing(path, test::ThreePoints(), 2, 0, Readings));
  NamedLock writer(dir.Path(), kStorageLockName);
  // The 100 ms is how long Lock may wait to take the lock, which nothing else holds here.
  ASSERT_TRUE(writer.Lock(milliseconds(100)));
  // flock locks belong to the open file: a second open in this process
  // waits like another program would.
  StorageContents contents;
  // The reader gives up after 50 ms. The error names the storage lock and no record is filled in.
  const std::string error =
      ReadChartFile(dir.Path(), path, kDatMarker, std::nullopt, contents, milliseconds(50));
  EXPECT_NE(error.find("storage lock"), std::string::npos) << error;
  EXPECT_TRUE(contents.records.empty());
  writer.Unlock();
  // With the lock released, the default wait succeeds and both records are read.
  EXPECT_EQ(ReadChartFile(dir.Path(), path, kDatMarker, std::nullopt, contents), "");
  EXPECT_EQ(contents.records.size(), 2u);
}

}  // namespace
}  // namespace rz
