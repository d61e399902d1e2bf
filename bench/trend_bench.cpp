// Trend chart: time to the first drawn frame of a full ring against one
// read of its file, and the largest ring that opens in under a second.
#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QPixmap>

#include <filesystem>
#include <iostream>
#include <string>

#include <fmt/format.h>

#include "curve_window.h"
#include "rackmon/chart_data.h"
#include "rackmon/storage_file.h"

namespace {

// Record k is stamped kStart + k, so the records cover consecutive seconds.
constexpr int32_t kStart = 1'700'000'000;

std::vector<rz::ValueDefinition> Definitions(int count) {
  std::vector<rz::ValueDefinition> values(static_cast<size_t>(count));
  for (int v = 0; v < count; ++v) {
    rz::ValueDefinition& value = values[static_cast<size_t>(v)];
    value.kind = rz::kValueSingle;
    // Tags run "Point 1", "Point 2" and so on, cut to kValueTagSize by snprintf.
    std::snprintf(value.tag, rz::kValueTagSize, "Point %d", v + 1);
    value.fsd = 100;
  }
  return values;
}

// A full ring of `values` values in the file the viewer opens.
std::string WriteRing(const std::string& area, int values, int records) {
  // Every call writes the same path, the file that the viewer opened for Bench, Station and
  // Machine reads.
  const std::string path = rz::StoragePath(area, "Bench", "Station", "Machine", rz::kDatMarker);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The old file is removed so that each ring starts from a fresh InitializeFile.
  std::filesystem::remove(path);
  rz::InitializeFile(path, rz::kDatMarker, Definitions(values), kStart, nullptr);
  std::vector<float> readings(static_cast<size_t>(values));
  for (int k = 0; k < records; ++k) {
    for (int v = 0; v < values; ++v)
      readings[static_cast<size_t>(v)] = static_cast<float>((k * (v + 1)) % 97);
    rz::AppendRecord(path, rz::kDatMarker, rz::DatRecord(kStart + k, readings), rz::kDatMessages,
                     nullptr);
  }
  return path;
}

double ReadOnceMs(const std::string& area, const std::string& path) {
  QElapsedTimer timer;
  timer.start();
  rz::StorageContents contents;
  // A read error is printed, but the time is returned all the same.
  const std::string error = rz::ReadChartFile(area, path, rz::kDatMarker, std::nullopt, contents);
  if (!error.empty()) std::cerr << error << "\n";
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// From the command line's window to a frame of the chart drawn.
double FirstFrameMs(const std::string& area) {
  // One timer gives three cumulative marks: window constructed, shown after the event pass, and
  // chart grabbed into a pixmap.
  QElapsedTimer timer;
  timer.start();
  rz::CurveWindow window({"en", rz::ChartView::kTrend, "Machine", "Station", "Bench", area});
  const double opened = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  window.show();
  QApplication::processEvents();
  const double shown = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  auto* view = window.findChild<QChartView*>("chartView");
  const QPixmap frame = view->grab();
  const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  if (frame.isNull()) std::cerr << "no frame drawn\n";
  fmt::print("  (read and lines ready {:.1f} ms, shown {:.1f} ms, drawn {:.1f} ms)\n", opened,
             shown, ms);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  // An offscreen platform is used only when none is set, so a real display can still be chosen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const std::string area =
      (std::filesystem::temp_directory_path() / fmt::format("trend_bench_{}", ::getpid())).string();
  std::filesystem::create_directories(area);

  // 1000 more records than kStorageRingRecords are written, so the ring has wrapped and is full.
  const std::string path = WriteRing(area, 40, rz::kStorageRingRecords + 1000);
  const double read = ReadOnceMs(area, path);
  const double frame = FirstFrameMs(area);
  fmt::print("full ring, 50,000 records of 40 values: read once {:.1f} ms, first frame {:.1f} ms, "
             "ratio {:.2f} (aim <= 2)\n",
             read, frame, frame / read);

  // Rings of more values per record, each full.
  int largest = 0;
  // largest keeps the last count that opened in under 1000 ms, so a slow count earlier in the list
  // does not stop a later fast one from being reported.
  for (int values : {40, 80, 110, 144}) {
    WriteRing(area, values, rz::kStorageRingRecords);
    const double ms = FirstFrameMs(area);
    // The size shown is the header plus 50,000 records of DatRecordSize(values), in units of 10^6
    // bytes.
    fmt::print("full ring of {} values ({:.1f} MB): first frame {:.1f} ms\n", values,
               (rz::kStorageHeaderSize + 50000.0 * rz::DatRecordSize(values)) / 1e6, ms);
    if (ms < 1000) largest = values;
  }
  fmt::print("largest full ring opening in under one second: {} values\n", largest);
  std::filesystem::remove_all(area);
  return 0;
}
