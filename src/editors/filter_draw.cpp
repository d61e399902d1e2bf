// FilterDraw: sketch of the band and the gain the card will run.
#include "editors/filter_draw.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QScatterSeries>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "base/message_table.h"
#include "base/messages.h"
#include "base/search_path.h"
#include "cardcfg/code_tables.h"
#include "comms/filter_request.h"

namespace rz {
namespace {

// This is the number of frequencies the generator is asked for.
constexpr int kResponsePoints = 121;
constexpr int kResponseTimeLimitMs = 5000;  // a drawing never waits longer
// Raw cutoffs count steps of 0.2 Hz, so a raw 500 gives 100 Hz.
constexpr double kStepHz = 0.2;

QString Text(int number, const char* fallback) {
  return QString::fromStdString(MessageOr(kZducMessages, number, fallback));
}

// The series keeps the points in the order given. The chart that receives it in addSeries becomes
// its owner.
QLineSeries* Series(const std::vector<CurvePoint>& points, const QString& name) {
  auto* series = new QLineSeries;
  series->setName(name);
  for (const CurvePoint& p : points) series->append(p.hz, p.gain_db);
  return series;
}

}  // namespace

// view_ is created without a parent; adding it to the layout makes it a child of this widget.
FilterDraw::FilterDraw(QWidget* parent) : QWidget(parent), view_(new QChartView) {
  setObjectName("FilterDrawChart");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  view_->setRenderHint(QPainter::Antialiasing);
  view_->setMinimumSize(320, 300);
}

// The destructor stops a generator still running so that it cannot signal a widget that is gone.
FilterDraw::~FilterDraw() { StopRun(); }

QChart* FilterDraw::Chart() const { return view_->chart(); }

// Disconnecting first keeps the finished signal caused by kill from reaching ResponseDone. The
// temporary directory is removed only after the process has had up to a second to end.
void FilterDraw::StopRun() {
  if (run_) {
    run_->disconnect(this);
    run_->kill();
    run_->waitForFinished(1000);
    delete run_.data();
  }
  run_dir_.reset();
}

// Show stops any old run, clears the old response and installs a fresh chart before anything else.
// Kinds that are not drawn leave the chart empty.
void FilterDraw::Show(const VibProcessing& function) {
  StopRun();
  response_.reset();
  auto* chart = new QChart;
  chart->legend()->setAlignment(Qt::AlignBottom);
  view_->setChart(chart);  // the view deletes the previous chart
  const int kind = KindIndexOfSingle(function.kind);
  if (kind != kKindBABB && kind != kKindBBP && kind != kKindEC) return;
  // EC has no low cutoff, so low is 0 and BandOfCutoffs treats the band as a low-pass. The raw
  // values are read as unsigned 16-bit step counts.
  const double low = kind == kKindEC ? 0 : static_cast<uint16_t>(function.filter[0]) * kStepHz;
  const double high = static_cast<uint16_t>(function.filter[1]) * kStepHz;
  low_hz_ = low;
  high_hz_ = high;
  // filter[2] and filter[3] are the low and high slopes in dB per octave.
  const auto sketch = BandSketch(BandOfCutoffs(low, high), low, high, function.filter[2],
                                 function.filter[3]);
  // Without a sketch there are no axes, and the generator is not started.
  if (sketch.empty()) return;
  auto* series = Series(sketch, Text(1146, "Band shape"));
  chart->addSeries(series);
  auto* x = new QLogValueAxis;
  x->setTitleText(Text(1144, "Frequency (Hz)"));
  x->setLabelFormat("%g");
  // The x range covers the sketch; DrawResponse widens it to cover the reported curve.
  x->setRange(sketch.front().hz, sketch.back().hz);
  auto* y = new QValueAxis;
  y->setTitleText(Text(1145, "Gain (dB)"));
  y->setRange(-80, 6);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(x);
  series->attachAxis(y);
  // The response starts only after the axes exist, because DrawResponse attaches its series to
  // them.
  StartResponse(function, low, high);
}

void FilterDraw::StartResponse(const VibProcessing& function, double low_hz, double high_hz) {
  // When the generator is not found only the sketch is shown, and ResponseFinished is not emitted
  // for this band.
  const std::optional<std::string> program = FindFile(kCoefficientProgram, false);
  if (!program) return;
  FilterRequest request;
  if (KindIndexOfSingle(function.kind) == kKindEC) {
    // EC is asked for as a DC-coupled low-pass that has only a high edge.
    request.dc_coupled = true;
    request.has_low_edge = false;
    request.high_hz = high_hz;
    request.high_slope = function.filter[3];
  } else {
    // A low-pass without slope cannot be designed; the sketch stays alone.
    if (low_hz == 0 && function.filter[3] == 0) return;
    // A zero low cutoff means a low-pass with no low edge.
    request.has_low_edge = low_hz != 0;
    request.low_hz = low_hz;
    request.low_slope = function.filter[2];
    request.high_hz = high_hz;
    request.high_slope = function.filter[3];
  }
  // The parameter file is written into this directory and the generator runs in it. The directory
  // lives until ResponseDone or StopRun.
  run_dir_ = std::make_unique<QTemporaryDir>();
  if (!run_dir_->isValid()) return;
  const std::string dir = run_dir_->path().toStdString();
  if (!WriteFilterParameters(dir + "/" + kFilterParameterFile, request)) return;
  QStringList arguments;
  for (const std::string& a : CoefficientProgramArguments(request)) arguments << QString::fromStdString(a);
  arguments << "--response"
            << QString::fromStdString(ResponseArgument(ResponseFrequencies(low_hz, high_hz, kResponsePoints)));
  // run_ is a QPointer, so it turns null if the process object is deleted.
  run_ = new QProcess(this);
  run_->setWorkingDirectory(run_dir_->path());
  connect(run_, &QProcess::finished, this, &FilterDraw::ResponseDone);
  // A process that fails to start emits no finished signal. ResponseDone is called by hand so that
  // the run is cleared and ResponseFinished is still emitted.
  connect(run_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) ResponseDone();
  });
  // The generator runs beside the UI; one that hangs is stopped.
  QPointer<QProcess> watched = run_;
  // Comparing with run_ stops the timer of an earlier run from killing a later one. A killed run
  // ends with a crash exit, which ResponseDone treats as failure.
  QTimer::singleShot(kResponseTimeLimitMs, this, [this, watched] {
    if (watched && watched == run_ && watched->state() != QProcess::NotRunning) {
      watched->kill();
    }
  });
  // The path is made absolute because the working directory is now the temporary one.
  run_->start(QString::fromStdString(std::filesystem::absolute(*program).string()), arguments);
}

void FilterDraw::ResponseDone() {
  // Once run_ has been cleared, any further signal for the same run does nothing.
  if (!run_) return;
  const bool ok = run_->exitStatus() == QProcess::NormalExit && run_->exitCode() == 0;
  const std::string output = run_->readAllStandardOutput().toStdString();
  // deleteLater is used because this code runs inside the process's own signal.
  run_->deleteLater();
  run_ = nullptr;
  run_dir_.reset();
  // response_ was reset in Show, so it stays empty when the run failed or its output did not
  // parse.
  if (ok) response_ = ParseResponse(output);
  if (response_) DrawResponse(*response_);
  emit ResponseFinished();
}

void FilterDraw::DrawResponse(const ResponseCurve& curve) {
  QChart* chart = view_->chart();
  const auto axes_x = chart->axes(Qt::Horizontal);
  const auto axes_y = chart->axes(Qt::Vertical);
  if (axes_x.isEmpty() || axes_y.isEmpty()) return;
  const auto attach = [&](QAbstractSeries* series) {
    chart->addSeries(series);
    series->attachAxis(axes_x.first());
    series->attachAxis(axes_y.first());
  };
  attach(Series(curve.points, Text(1147, "Gain the card runs")));
  // The level is taken from the curve's peak: a peak of 0.5 dB gives a line at -2.5 dB.
  const double level = curve.peak_db - 3.0;
  attach(Series({{curve.points.front().hz, level}, {curve.points.back().hz, level}},
                Text(1148, "-3 dB")));
  // One marker per cutoff, each named with its frequency in the legend.
  for (double hz : {low_hz_, high_hz_}) {
    // A zero cutoff, such as EC's low one, gets no marker.
    if (hz <= 0) continue;
    auto* cutoff = new QScatterSeries;
    cutoff->setName(
        QString::fromStdString(MessageOr(kZducMessages, 1149, "Cutoff %.1lf Hz", hz)));
    // The marker sits at the cutoff that was set, on the -3 dB line, not at the crossing measured
    // on the curve.
    cutoff->append(hz, level);
    attach(cutoff);
  }
  // The log axis is only widened, never narrowed, so both the sketch and the curve stay in view.
  if (auto* x = qobject_cast<QLogValueAxis*>(axes_x.first())) {
    x->setRange(std::min(x->min(), curve.points.front().hz), std::max(x->max(), curve.points.back().hz));
  }
}

}  // namespace rz
