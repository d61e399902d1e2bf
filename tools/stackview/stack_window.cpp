// The strip and bar chart window.
#include "stack_window.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <fmt/format.h>

#include "viewer_session.h"

namespace rz {
namespace {

// Timer period in milliseconds: the value file is read again once a second.
constexpr int kRefreshMs = 1000;

// Danger is red and alert is yellow; normal, and any state not listed, falls through to green.
QColor StateColour(AlarmState state) {
  switch (state) {
    case AlarmState::kDanger: return QColor(220, 30, 30);
    case AlarmState::kAlert: return QColor(240, 200, 0);
    case AlarmState::kNormal: break;
  }
  return QColor(40, 170, 60);
}

// Rectangle markers for the alert or danger levels of each value, drawn smaller when the bars run
// horizontally.
QScatterSeries* LevelMarks(const QString& name, const QColor& colour, bool horizontal) {
  auto* marks = new QScatterSeries;
  marks->setName(name);
  marks->setColor(colour);
  marks->setBorderColor(Qt::black);
  marks->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
  marks->setMarkerSize(horizontal ? 8 : 14);
  return marks;
}

}  // namespace

StackWindow::StackWindow(ChartViewerArgs args, QWidget* parent)
    : QMainWindow(parent), args_(std::move(args)) {
  setObjectName("StackView");
  // The storage path is computed once from the arguments and reused on every refresh.
  path_ = StoragePath(args_.configuration_area, args_.database, args_.station, args_.machine,
                      kDatMarker);
  setWindowTitle(QString::fromStdString(fmt::format("StackView - {} / {}", args_.station,
                                                    args_.machine)));
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  status_ = new QLabel(central);
  status_->setObjectName("statusLabel");
  status_->setWordWrap(true);
  status_->hide();
  chart_ = new QChart;
  chart_->legend()->hide();
  view_ = new QChartView(chart_, central);
  view_->setObjectName("chartView");
  view_->setRenderHint(QPainter::Antialiasing);
  layout->addWidget(status_);
  // The stretch of 1 gives the chart all spare height, and the status label sits above it.
  layout->addWidget(view_, 1);
  setCentralWidget(central);
  resize(800, 500);
  ViewerSession::AddHelp(this, "HELP_STACKVIEW");
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { Refresh(); });
  timer_.start(kRefreshMs);
  // Draws at once, so the first chart appears without waiting for the first timer tick.
  Refresh();
}

QString StackWindow::StatusText() const {
  // A hidden label counts as no message, even if it still holds the text of an earlier problem.
  return status_->isHidden() ? QString() : status_->text();
}

void StackWindow::ShowProblem(const QString& text) {
  status_->setText(text);
  status_->show();
}

void StackWindow::Refresh() {
  StorageContents contents;
  const std::string error =
      ReadChartFile(args_.configuration_area, path_, kDatMarker, 1, contents);
  if (!error.empty()) {
    // What was drawn stays when the writer only held the lock; a file
    // that cannot be read is said to be so and nothing of it is shown.
    ShowProblem(QString::fromStdString(ViewerMessage(
        kMsgStorageNotShown, "The storage file cannot be shown: %s", error)));
    // Only an error whose text contains "storage lock" keeps the last chart; any other error
    // clears both the series and shown_.
    if (error.find("storage lock") == std::string::npos) {
      chart_->removeAllSeries();
      shown_.clear();
    }
    return;
  }
  // The file was read but holds no record yet: the message is shown and the chart is emptied.
  if (contents.records.empty()) {
    ShowProblem(QString::fromStdString(
        ViewerMessage(kMsgNoRecordYet, "No record has been stored yet in %s", path_)));
    chart_->removeAllSeries();
    shown_.clear();
    return;
  }
  status_->hide();
  // Only the newest record is drawn, against the value descriptions in the header.
  Draw(ChartValues(contents.header), contents.records.back());
}

void StackWindow::Draw(const std::vector<ChartValue>& values,
                       const StorageContents::Record& record) {
  // The strip view draws horizontal bars; the bar view draws vertical ones.
  const bool horizontal = args_.view == ChartView::kStrip;
  shown_.clear();
  chart_->removeAllSeries();
  // Axes are removed and deleted too, since removeAxis hands ownership back. Otherwise each
  // refresh would stack new axes onto the old ones.
  for (QAbstractAxis* axis : chart_->axes()) {
    chart_->removeAxis(axis);
    delete axis;
  }
  // One set per colour, stacked, so that each value's bar is the colour of
  // its state while the bars keep their places.
  QBarSet* sets[3] = {new QBarSet("normal"), new QBarSet("alert"), new QBarSet("danger")};
  // Kept parallel to `sets` by index, so sets[s] holds the bars of states[s].
  const AlarmState states[3] = {AlarmState::kNormal, AlarmState::kAlert, AlarmState::kDanger};
  QScatterSeries* alert_marks = LevelMarks("alert", StateColour(AlarmState::kAlert), horizontal);
  QScatterSeries* danger_marks =
      LevelMarks("danger", StateColour(AlarmState::kDanger), horizontal);
  QStringList categories;
  double top = 100;
  // Stops at the shorter of the header's values and the record's values, so a short record draws
  // fewer bars.
  for (size_t v = 0; v < values.size() && v < record.values.size(); ++v) {
    const ChartValue& value = values[v];
    Shown shown;
    shown.tag = QString::fromStdString(value.tag);
    shown.reading = record.values[v];
    // Percent of full scale: a reading of 45 with a full scale of 150 gives 30.
    shown.percent = 100.0 * shown.reading / value.full_scale;
    shown.state = StateOf(value, shown.reading);
    // Each value appends to all three sets, its percent to the set of its state and 0 to the
    // others. Stacked, this shows one bar per category in the state's colour. An alert reading at
    // 30 appends 0, 30 and 0.
    for (int s = 0; s < 3; ++s) sets[s]->append(states[s] == shown.state ? shown.percent : 0);
    const auto mark = [&](QScatterSeries* marks, double level) {
      const double percent = 100.0 * level / value.full_scale;
      top = std::max(top, percent);
      // A mark sits at the value's index on the category axis; x and y swap with the orientation.
      if (horizontal) marks->append(percent, static_cast<double>(v));
      else marks->append(static_cast<double>(v), percent);
    };
    if (value.alert) mark(alert_marks, *value.alert);
    if (value.danger) mark(danger_marks, *value.danger);
    // `top` starts at 100 and grows to the largest reading or level percent. The axis then runs to
    // top × 1.05, so a danger level at 120 percent gives an axis up to 126.
    top = std::max(top, shown.percent);
    categories << QString::fromStdString(
        fmt::format("{}\n{:.4g} {}", value.tag, shown.reading, value.unit));
    shown_.push_back(shown);
  }
  QAbstractBarSeries* bars = horizontal ? static_cast<QAbstractBarSeries*>(
                                              new QHorizontalStackedBarSeries)
                                        : new QStackedBarSeries;
  for (int s = 0; s < 3; ++s) {
    sets[s]->setColor(StateColour(states[s]));
    bars->append(sets[s]);
  }
  bars->setBarWidth(0.6);
  chart_->addSeries(bars);
  chart_->addSeries(alert_marks);
  chart_->addSeries(danger_marks);
  auto* names = new QBarCategoryAxis;
  names->append(categories);
  auto* percent = new QValueAxis;
  percent->setRange(0, top * 1.05);
  percent->setTitleText("% FSD");
  // The names axis goes left for horizontal bars and bottom for vertical ones; the percent axis
  // takes the other side.
  chart_->addAxis(names, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
  chart_->addAxis(percent, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
  // Every series, the bars and both mark series, attaches to both axes, so the level marks line up
  // with their bars.
  for (QAbstractSeries* series : chart_->series()) {
    series->attachAxis(names);
    series->attachAxis(percent);
  }
}

}  // namespace rz
