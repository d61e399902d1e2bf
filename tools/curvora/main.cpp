// Curvora: the trend (-ttrend) and average (-tavg) charts of a monitored
// machine, started by the main window.
#include <QApplication>

#include "curve_window.h"
#include "viewer_session.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  rz::ViewerSession session(argv[0], rz::LanguageOption(arguments));
  const auto args = rz::ParseOrShowUsage("Curvora", arguments,
                                         {rz::ChartView::kTrend, rz::ChartView::kAverage});
  if (!args) return 2;
  rz::CurveWindow window(*args);
  window.show();
  return application.exec();
}
