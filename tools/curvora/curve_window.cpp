// The trend and average chart window.
#include "curve_window.h"

#include <QAreaSeries>
#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <fmt/format.h>

#include "base/messages.h"
#include "curve_view.h"
#include "viewer_session.h"

namespace rz {
namespace {

// Buckets of the thinning per line: four points each, about two pixel
// columns of a wide chart; more points only slow the drawing down.
constexpr int kBuckets = 500;
// Values chosen when the chart opens.
constexpr int kFirstChosen = 8;

// Turns record seconds into the milliseconds that the chart's x values use, so 90 s becomes
// 90000.0; `on_cursor` divides by 1000 to go back.
double Ms(int64_t seconds) { return static_cast<double>(seconds) * 1000.0; }

// Builds one series from only the records listed in `indices`. Each point's x is the record time
// in milliseconds and its y is `column[i] * scale`. The series has no parent when it is returned,
// and Redraw hands it to the chart or to an area series.
QLineSeries* Line(const CurveData& data, const std::vector<double>& column,
                  const std::vector<size_t>& indices, double scale) {
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(indices.size()));
  for (size_t i : indices) points.append(QPointF(Ms(data.times[i]), column[i] * scale));
  auto* line = new QLineSeries;
  // Sets all points in one `replace` call instead of one append per point.
  line->replace(points);
  return line;
}

}  // namespace

// Sets up the marker and path before building the widgets, and wires the signals before the final
// Reload, so the first read already fills the list and the chart.
CurveWindow::CurveWindow(ChartViewerArgs args, QWidget* parent)
    : QMainWindow(parent), args_(std::move(args)) {
  setObjectName("Curvora");
  // The marker picks the average or the trend storage; it is used both for the path and for the
  // check in ReadChartFile.
  marker_ = args_.view == ChartView::kAverage ? kAvgMarker : kDatMarker;
  path_ = StoragePath(args_.configuration_area, args_.database, args_.station, args_.machine,
                      marker_);
  setWindowTitle(QString::fromStdString(
      fmt::format("Curvora - {} / {}", args_.station, args_.machine)));

  auto* central = new QWidget(this);
  auto* columns = new QHBoxLayout(central);
  auto* side = new QVBoxLayout;
  side->addWidget(new QLabel(QString::fromStdString(
      MessageOr(kCpucMessages, kMsgPointList, "Points")), central));
  // Each row of this list has the same index as its column in `data_.columns`, because Reload adds
  // one item per column in order and Chosen returns row numbers.
  points_ = new QListWidget(central);
  points_->setObjectName("pointList");
  side->addWidget(points_, 1);
  auto* reset = new QPushButton(
      QString::fromStdString(MessageOr(kCpucMessages, kMsgReset, "Reset")), central);
  reset->setObjectName("resetButton");
  auto* csv = new QPushButton(
      QString::fromStdString(MessageOr(kCpucMessages, kMsgExportCsv, "Export CSV")), central);
  csv->setObjectName("csvButton");
  auto* png = new QPushButton(
      QString::fromStdString(MessageOr(kCpucMessages, kMsgExportPng, "Export PNG")), central);
  png->setObjectName("pngButton");
  side->addWidget(reset);
  side->addWidget(csv);
  side->addWidget(png);
  columns->addLayout(side);

  auto* main = new QVBoxLayout;
  status_ = new QLabel(central);
  status_->setObjectName("statusLabel");
  status_->setWordWrap(true);
  status_->hide();
  cursor_ = new QLabel(central);
  cursor_->setObjectName("cursorLabel");
  // The chart is created without a parent; the CurveView made from it below takes ownership of it.
  chart_ = new QChart;
  time_axis_ = new QDateTimeAxis;
  time_axis_->setFormat("dd.MM.yy hh:mm:ss");
  time_axis_->setTitleText(QString::fromStdString(MessageOr(kCpucMessages, kMsgTimeAxis, "Time")));
  value_axis_ = new QValueAxis;
  // Both axes exist before any series, so Redraw can attach every series it adds to them.
  chart_->addAxis(time_axis_, Qt::AlignBottom);
  chart_->addAxis(value_axis_, Qt::AlignLeft);
  view_ = new CurveView(chart_, central);
  view_->setObjectName("chartView");
  // Cuts the chart's milliseconds to whole seconds before looking up the nearest record.
  view_->on_cursor = [this](double ms) { CursorAt(static_cast<int64_t>(ms / 1000.0)); };
  main->addWidget(status_);
  main->addWidget(view_, 1);
  main->addWidget(cursor_);
  columns->addLayout(main, 1);
  setCentralWidget(central);
  resize(1000, 600);
  ViewerSession::AddHelp(this, "HELP_CURVORA");

  // Checking or unchecking a point redraws the chart. Reload blocks this signal while it rebuilds
  // the list.
  QObject::connect(points_, &QListWidget::itemChanged, this, [this] { Redraw(); });
  QObject::connect(reset, &QPushButton::clicked, this, [this] {
    // Reset goes back to the first to the last record and does nothing while there are none.
    if (!data_.times.empty()) ShowSpan(data_.times.front(), data_.times.back());
  });
  QObject::connect(csv, &QPushButton::clicked, this, [this] { AskExport(false); });
  QObject::connect(png, &QPushButton::clicked, this, [this] { AskExport(true); });
  // A zoom or pan thins the records of the new span again.
  QObject::connect(time_axis_, &QDateTimeAxis::rangeChanged, this, [this] {
    // `redrawing_` is true while ShowSpan sets the range and while Redraw runs. Those range
    // changes therefore start no second Redraw; ShowSpan calls Redraw itself once.
    if (!redrawing_) Redraw();
  });
  Reload();
}

QString CurveWindow::StatusText() const {
  // A hidden label keeps its last text, so the hidden state decides whether a problem is still
  // reported.
  return status_->isHidden() ? QString() : status_->text();
}

QString CurveWindow::CursorText() const { return cursor_->text(); }

void CurveWindow::ShowProblem(const QString& text) {
  status_->setText(text);
  status_->show();
}

// On a read error, only the problem is shown, and the previous data, list and chart stay as they
// were.
void CurveWindow::Reload() {
  StorageContents contents;
  const std::string error =
      ReadChartFile(args_.configuration_area, path_, marker_, std::nullopt, contents);
  if (!error.empty()) {
    ShowProblem(QString::fromStdString(
        ViewerMessage(kMsgStorageNotShown, "The storage file cannot be shown: %s", error)));
    return;
  }
  data_ = MakeCurveData(contents);
  if (data_.times.empty()) {
    ShowProblem(QString::fromStdString(
        ViewerMessage(kMsgNoRecordYet, "No record has been stored yet in %s", path_)));
  } else {
    status_->hide();
  }
  // While the blocker lives, clearing and refilling the list emits no `itemChanged`, so the chart
  // is not redrawn with a half-built list.
  const QSignalBlocker block(points_);
  points_->clear();
  for (size_t c = 0; c < data_.columns.size(); ++c) {
    auto* item = new QListWidgetItem(QString::fromStdString(data_.columns[c].value.tag), points_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Only columns 0 to 7 start checked.
    item->setCheckState(c < kFirstChosen ? Qt::Checked : Qt::Unchecked);
  }
  // With no records, ShowSpan is not called, so the chart is not redrawn here.
  if (!data_.times.empty()) ShowSpan(data_.times.front(), data_.times.back());
}

// Returns the row numbers of the checked items, which are column indices into `data_`.
std::vector<size_t> CurveWindow::Chosen() const {
  std::vector<size_t> chosen;
  for (int row = 0; row < points_->count(); ++row)
    if (points_->item(row)->checkState() == Qt::Checked) chosen.push_back(static_cast<size_t>(row));
  return chosen;
}

std::pair<int64_t, int64_t> CurveWindow::Span() const {
  // Both ends are cut to whole seconds.
  return {time_axis_->min().toSecsSinceEpoch(), time_axis_->max().toSecsSinceEpoch()};
}

void CurveWindow::ShowSpan(int64_t from, int64_t to) {
  // An empty or reversed span is widened to one second; a single record at t shows t to t + 1.
  if (to <= from) to = from + 1;
  redrawing_ = true;
  time_axis_->setRange(QDateTime::fromSecsSinceEpoch(from), QDateTime::fromSecsSinceEpoch(to));
  redrawing_ = false;
  Redraw();
}

// Removes every series, which QChart deletes, and builds them again for the span the time axis
// shows now.
void CurveWindow::Redraw() {
  redrawing_ = true;
  chart_->removeAllSeries();
  const auto [from, to] = Span();
  // Each value in percent of its full scale, so that values of different
  // units share the axis.
  double low = 0;
  double high = 100;
  for (size_t c : Chosen()) {
    const CurveColumn& column = data_.columns[c];
    // With a full scale of 50, the scale is 2, and a value of 25 is drawn at 50 %.
    const double scale = 100.0 / column.value.full_scale;
    const std::vector<size_t> indices = PointsToDraw(data_, c, from, to, kBuckets);
    const QString name = QString::fromStdString(column.value.tag);
    if (data_.averages) {
      // The band between minimum and maximum, the mean drawn over it.
      QLineSeries* upper = Line(data_, column.maximum, indices, scale);
      QLineSeries* lower = Line(data_, column.minimum, indices, scale);
      auto* band = new QAreaSeries(upper, lower);
      band->setName(name + " min-max");
      band->setOpacity(0.3);
      chart_->addSeries(band);
      band->attachAxis(time_axis_);
      band->attachAxis(value_axis_);
      // The band's extremes also widen the axis, so the band is never cut off at its edge.
      for (size_t i : indices) {
        low = std::min(low, column.minimum[i] * scale);
        high = std::max(high, column.maximum[i] * scale);
      }
    }
    QLineSeries* line = Line(data_, column.level, indices, scale);
    line->setName(name);
    chart_->addSeries(line);
    line->attachAxis(time_axis_);
    line->attachAxis(value_axis_);
    for (size_t i : indices) {
      low = std::min(low, column.level[i] * scale);
      high = std::max(high, column.level[i] * scale);
    }
  }
  // Adds 5 % headroom above the highest value: a highest value of 120 gives an axis that ends at
  // 126, and 100 gives 105.
  value_axis_->setRange(low, high * 1.05);
  value_axis_->setTitleText("% FSD");
  redrawing_ = false;
}

// Reads the record nearest in time, with each chosen point's level in its own unit rather than in
// percent, plus min..max for averages.
void CurveWindow::CursorAt(int64_t seconds) {
  if (data_.times.empty()) return;
  const size_t at = NearestRecord(data_, seconds);
  std::string text = LocalTimeText(data_.times[at]);
  for (size_t c : Chosen()) {
    const CurveColumn& column = data_.columns[c];
    // `{:.4g}` keeps four significant digits: 1234.56 gives 1235, and 0.012345 gives 0.01235.
    text += fmt::format("   {} {:.4g} {}", column.value.tag, column.level[at], column.value.unit);
    if (data_.averages)
      text += fmt::format(" ({:.4g}..{:.4g})", column.minimum[at], column.maximum[at]);
  }
  cursor_->setText(QString::fromStdString(
      MessageOr(kCpucMessages, kMsgCursor, "Cursor: %s", text)));
}

// Writes only the checked points over the span shown and replaces any existing file. The result is
// false if the open fails, the write is short or the flush fails. A failed open skips the write.
bool CurveWindow::ExportCsv(const QString& path) {
  const auto [from, to] = Span();
  const std::string csv = CurveCsv(data_, Chosen(), from, to);
  QFile file(path);
  const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                       file.write(csv.data(), static_cast<qint64>(csv.size())) ==
                           static_cast<qint64>(csv.size()) &&
                       file.flush();
  if (!written)
    ShowError(ViewerMessage(kMsgFileNotWritten, "The file %s cannot be written", path.toStdString()));
  return written;
}

bool CurveWindow::ExportPng(const QString& path) {
  // Saves the view as it is drawn now, axes included.
  const bool written = view_->grab().save(path, "PNG");
  if (!written)
    ShowError(ViewerMessage(kMsgFileNotWritten, "The file %s cannot be written", path.toStdString()));
  return written;
}

void CurveWindow::AskExport(bool png) {
  const QString path = QFileDialog::getSaveFileName(
      this, QString(), QString(), png ? "PNG (*.png)" : "CSV (*.csv)");
  // An empty path means the dialog was cancelled, and nothing is written.
  if (path.isEmpty()) return;
  if (png) ExportPng(path);
  else ExportCsv(path);
}

}  // namespace rz
