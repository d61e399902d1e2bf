// The chart window of the adaptive factor against the speed.
#include "editors/adaptive_chart.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

#include "base/message_table.h"
#include "base/messages.h"

namespace rz {
namespace {
// Message numbers in kZducMessages; each use also passes an English text to MessageOr.
constexpr int kMsgCaption = 596, kMsgFactorAxis = 615, kMsgSpeedAxis = 288;
// The light grey of the chart background.
const QColor kBackground(200, 200, 200);
}  // namespace

// Qt::Window keeps this a top-level window even with a parent. The chart made here is handed to
// the QChartView, which is parented to this widget.
AdaptiveDisplay::AdaptiveDisplay(QWidget* parent) : QWidget(parent, Qt::Window), chart_(new QChart) {
  setObjectName(QStringLiteral("AdaptiveDisplay"));
  setWindowTitle(QString::fromStdString(MessageOr(kZducMessages, kMsgCaption, "Speed-dependent factor")));
  chart_->setBackgroundBrush(kBackground);
  chart_->legend()->hide();
  auto* view = new QChartView(chart_, this);
  view->setObjectName(QStringLiteral("Chart"));
  view->setRenderHint(QPainter::Antialiasing);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view);
  resize(520, 360);
}

void AdaptiveDisplay::Draw(const ChartPoints& points, const std::string& speed_unit) {
  // Each draw starts from an empty chart. removeAllSeries deletes the series, but removeAxis
  // passes ownership to the caller, so the axes are deleted here.
  chart_->removeAllSeries();
  for (QAbstractAxis* axis : chart_->axes()) {
    chart_->removeAxis(axis);
    delete axis;
  }
  auto* x_axis = new QValueAxis;
  const std::string speed = MessageOr(kZducMessages, kMsgSpeedAxis, "Speed");
  x_axis->setTitleText(QString::fromStdString(FormatMessage(std::string("%s (%s)"), speed, speed_unit)));
  // The speed axis runs from 0 to the largest x; with no points or a largest x of 0 or less it
  // runs 0 to 1, so the range is never empty.
  const double x_max = points.x.empty() ? 1.0 : *std::max_element(points.x.begin(), points.x.end());
  x_axis->setRange(0.0, x_max > 0 ? x_max : 1.0);
  auto* y_axis = new QValueAxis;
  y_axis->setTitleText(QString::fromStdString(MessageOr(kZducMessages, kMsgFactorAxis, "Factor")));
  // The factor axis runs from 0 to the y_max supplied in `points`.
  y_axis->setRange(0.0, points.y_max);
  chart_->addAxis(x_axis, Qt::AlignBottom);
  chart_->addAxis(y_axis, Qt::AlignLeft);
  // A point at the hole height ends one line; the next point starts another.
  QLineSeries* series = nullptr;
  for (size_t i = 0; i < points.x.size(); ++i) {
    // `points.y` is indexed by the positions of `points.x`, so it needs at least as many entries.
    // For example, y values 0.5, 0.7, hole, 0.9 give two lines: one of two points and one of a
    // single point.
    if (points.y[i] >= kChartHole) {
      series = nullptr;
      continue;
    }
    if (!series) {
      // A new series starts after each hole or at the first point; once added, it belongs to the
      // chart and is freed by the next removeAllSeries.
      series = new QLineSeries;
      chart_->addSeries(series);
      series->attachAxis(x_axis);
      series->attachAxis(y_axis);
    }
    series->append(points.x[i], points.y[i]);
  }
}

}  // namespace rz
