// stackview: the strip (-tstrip) and bar (-tbar) charts of a monitored
// machine's current values, started by the main window.
#include <QApplication>

#include "stack_window.h"
#include "viewer_session.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  rz::ViewerSession session(argv[0], rz::LanguageOption(arguments));
  const auto args = rz::ParseOrShowUsage("StackView", arguments,
                                         {rz::ChartView::kStrip, rz::ChartView::kBar});
  if (!args) return 2;
  rz::StackWindow window(*args);
  window.show();
  return application.exec();
}
