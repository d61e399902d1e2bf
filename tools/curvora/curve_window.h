// The trend (-ttrend, the ".dat" ring) and average (-tavg, the ".avg"
// averages with their min-max band) chart window: points chosen from a
// list, a local-time axis, zoom and pan, a cursor reading the values, and
// export of the span shown as CSV and PNG.
#pragma once

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <utility>

#include "rackmon/curve_data.h"
#include "rackmon/viewer_args.h"

class QChart;
class QDateTimeAxis;
class QLabel;
class QListWidget;
class QValueAxis;

namespace rz {

class CurveView;

class CurveWindow : public QMainWindow {
 public:
  explicit CurveWindow(ChartViewerArgs args, QWidget* parent = nullptr);

  // Reads the file and draws the whole span again.
  void Reload();
  // The span shown, seconds since 1970.
  std::pair<int64_t, int64_t> Span() const;
  void ShowSpan(int64_t from, int64_t to);
  // The cursor at `seconds`: the label gives the values nearest in time.
  void CursorAt(int64_t seconds);
  bool ExportCsv(const QString& path);
  bool ExportPng(const QString& path);

  const CurveData& Data() const { return data_; }
  QString StatusText() const;
  QString CursorText() const;
  QChart* Chart() const { return chart_; }
  QListWidget* PointList() const { return points_; }

 private:
  std::vector<size_t> Chosen() const;
  void Redraw();
  void ShowProblem(const QString& text);
  void AskExport(bool png);

  ChartViewerArgs args_;
  uint32_t marker_;
  std::string path_;
  CurveData data_;
  QChart* chart_ = nullptr;
  CurveView* view_ = nullptr;
  QDateTimeAxis* time_axis_ = nullptr;
  QValueAxis* value_axis_ = nullptr;
  QListWidget* points_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* cursor_ = nullptr;
  bool redrawing_ = false;
};

}  // namespace rz
