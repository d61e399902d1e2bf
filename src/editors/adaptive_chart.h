// AdaptiveDisplay: the window that plots the adaptive factor of an output
// against the speed.
#pragma once

#include <QWidget>

#include <string>

#include "editors/adaptive_rules.h"

class QChart;

namespace rz {

class AdaptiveDisplay : public QWidget {
  Q_OBJECT
 public:
  explicit AdaptiveDisplay(QWidget* parent = nullptr);
  // Draws `points` afresh, the speed axis titled in `speed_unit`.
  void Draw(const ChartPoints& points, const std::string& speed_unit);
  QChart* Chart() const { return chart_; }

 private:
  QChart* chart_;
};

}  // namespace rz
