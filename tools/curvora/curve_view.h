// A chart view that zooms with a rubber band and the wheel, pans when
// dragged with the right button and reports the mouse position in time.
#pragma once

#include <QChartView>
#include <functional>

namespace rz {

class CurveView : public QChartView {
 public:
  explicit CurveView(QChart* chart, QWidget* parent = nullptr);
  // Receives the chart x value (milliseconds since 1970) under the mouse.
  std::function<void(double)> on_cursor;

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool panning_ = false;
  QPointF last_;
};

}  // namespace rz
