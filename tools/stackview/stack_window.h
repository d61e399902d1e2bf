// The strip and bar chart window: the machine's current values, each in
// percent of its full scale with its alert and danger levels, coloured by
// alarm state, following the value file once a second.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QTimer>
#include <vector>

#include "rackmon/chart_data.h"
#include "rackmon/viewer_args.h"

class QChart;
class QChartView;
class QLabel;

namespace rz {

class StackWindow : public QMainWindow {
 public:
  explicit StackWindow(ChartViewerArgs args, QWidget* parent = nullptr);

  // One value as drawn.
  struct Shown {
    QString tag;
    double reading = 0;
    double percent = 0;
    AlarmState state = AlarmState::kNormal;
  };
  // Reads the last record again and redraws (the timer calls it).
  void Refresh();
  const std::vector<Shown>& ShownValues() const { return shown_; }
  // The message above the chart; empty while the file is shown.
  QString StatusText() const;
  QChart* Chart() const { return chart_; }

 private:
  void Draw(const std::vector<ChartValue>& values, const StorageContents::Record& record);
  void ShowProblem(const QString& text);

  ChartViewerArgs args_;
  std::string path_;
  QChart* chart_ = nullptr;
  QChartView* view_ = nullptr;
  QLabel* status_ = nullptr;
  QTimer timer_;
  std::vector<Shown> shown_;
};

}  // namespace rz
