// BringWindowToFront over the application's windows.
#include "ui/window_front.h"

#include <QApplication>
#include <QWidget>

namespace rz {

// The first visible widget found with the name is used, so when several share it only one is
// raised, and which one is not fixed here.
QWidget* BringWindowToFront(const std::string& name) {
  const QString wanted = QString::fromStdString(name);
  for (QWidget* widget : QApplication::allWidgets()) {
    if (!widget->isVisible() || widget->objectName() != wanted) continue;
    QWidget* window = widget->window();
    // Only the minimised bit is cleared, so state bits such as maximised stay as they were.
    if (window->isMinimized())
      window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
    return widget;
  }
  return nullptr;
}

}  // namespace rz
