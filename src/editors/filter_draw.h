// FilterDraw: the band shape of a filtering function, sketched from its
// cutoffs and, when the coefficient generator is at hand, the gain the card
// will run, with the -3 dB line and both cutoffs marked.
#pragma once

#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

#include "cardcfg/card_config.h"
#include "editors/filter_shape.h"

class QChart;
class QChartView;

namespace rz {

class FilterDraw : public QWidget {
  Q_OBJECT
 public:
  explicit FilterDraw(QWidget* parent = nullptr);
  ~FilterDraw() override;

  // Draws the function's band (BABB, BBP, EC); other kinds clear the chart.
  // A generator run still going for an older band is stopped.
  void Show(const VibProcessing& function);

  // The curve the generator reported for the band shown; empty until it
  // answered (or when it is missing or failed).
  const std::optional<ResponseCurve>& Response() const { return response_; }
  QChart* Chart() const;

 signals:
  // The generator's answer was drawn (or it failed: Response() is empty).
  void ResponseFinished();

 private:
  void StartResponse(const VibProcessing& function, double low_hz, double high_hz);
  void ResponseDone();
  void DrawResponse(const ResponseCurve& curve);
  void StopRun();

  QChartView* view_;
  std::unique_ptr<QTemporaryDir> run_dir_;
  QPointer<QProcess> run_;
  std::optional<ResponseCurve> response_;
  double low_hz_ = 0, high_hz_ = 0;
};

}  // namespace rz
