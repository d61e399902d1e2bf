// Zoom, pan and cursor of the trend chart.
#include "curve_view.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace rz {

CurveView::CurveView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {
  setRubberBand(QChartView::HorizontalRubberBand);
  setMouseTracking(true);
  setRenderHint(QPainter::Antialiasing, false);
}

void CurveView::wheelEvent(QWheelEvent* event) {
  // Zooms about the mouse so that what is under it stays there.
  const double factor = event->angleDelta().y() > 0 ? 0.8 : 1.25;
  const QRectF area = chart()->plotArea();
  const QPointF at = event->position();
  QRectF rect = area;
  rect.setWidth(area.width() * factor);
  rect.moveLeft(at.x() - (at.x() - area.left()) * factor);
  chart()->zoomIn(rect);
  event->accept();
}

void CurveView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    panning_ = true;
    last_ = event->position();
    event->accept();
    return;
  }
  QChartView::mousePressEvent(event);
}

void CurveView::mouseMoveEvent(QMouseEvent* event) {
  if (panning_) {
    const QPointF delta = event->position() - last_;
    chart()->scroll(-delta.x(), 0);
    last_ = event->position();
  }
  if (on_cursor && chart()->plotArea().contains(event->position()))
    on_cursor(chart()->mapToValue(event->position()).x());
  QChartView::mouseMoveEvent(event);
}

void CurveView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && panning_) {
    panning_ = false;
    event->accept();
    return;
  }
  // The right button of the rubber band would zoom out; Reset does that.
  QChartView::mouseReleaseEvent(event);
}

}  // namespace rz
