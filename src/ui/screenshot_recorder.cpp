// Window screenshots on request of the environment.
#include "ui/screenshot_recorder.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace rz {

ScreenshotRecorder::ScreenshotRecorder(QString folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {
  // Creates the folder and any missing parents.
  QDir().mkpath(folder_);
}

ScreenshotRecorder* ScreenshotRecorder::InstallFromEnvironment() {
  const QString folder = qEnvironmentVariable("RZ_SCREENSHOTS");
  // Without the variable or an application object, nothing is recorded.
  if (folder.isEmpty() || !qApp) return nullptr;
  // Parented to the application, so the recorder lives as long as it does.
  auto* recorder = new ScreenshotRecorder(folder, qApp);
  qApp->installEventFilter(recorder);
  return recorder;
}

bool ScreenshotRecorder::eventFilter(QObject* watched, QEvent* event) {
  // Non-widget objects pass straight through.
  if (!watched->isWidgetType()) return QObject::eventFilter(watched, event);
  auto* widget = static_cast<QWidget*>(watched);
  // Only top-level windows are recorded; for folder "shots", pid 4711, the seventh window and
  // object name "PromptWindow" the file is "shots/4711_007_PromptWindow.png".
  if (event->type() == QEvent::Show && widget->isWindow()) {
    pending_.insert(widget,
                    // The process id keeps the windows of test programs run
                    // one test per process apart.
                    QStringLiteral("%1/%2_%3_%4.png")
                        .arg(folder_)
                        .arg(QCoreApplication::applicationPid())
                        .arg(++count_, 3, 10, QLatin1Char('0'))
                        .arg(widget->objectName().isEmpty()
                                 ? QString::fromLatin1(widget->metaObject()->className())
                                 : widget->objectName()));
    QPointer<QWidget> guard(widget);
    // The zero-delay timer saves once the event loop has run, after the window has been laid out;
    // the guard skips a window deleted meanwhile.
    QTimer::singleShot(0, this, [this, guard] {
      if (guard) Save(guard);
    });
  } else if ((event->type() == QEvent::Hide || event->type() == QEvent::Destroy) &&
             pending_.contains(widget)) {
    // A window hidden before its timer fired is saved now; a destroyed one is only dropped, as it
    // can no longer be grabbed.
    if (event->type() == QEvent::Hide) Save(widget);
    pending_.remove(widget);
  }
  return QObject::eventFilter(watched, event);
}

void ScreenshotRecorder::Save(QWidget* widget) {
  const auto found = pending_.find(widget);
  // Already saved (for example on Hide before the timer fired): nothing to do.
  if (found == pending_.end()) return;
  widget->grab().save(found.value());
  // Removed so each showing is saved at most once.
  pending_.erase(found);
}

}  // namespace rz
