// Saves a PNG of every window shown, for reviewing the windows of a test run.
#pragma once

#include <QObject>
#include <QHash>
#include <QString>

namespace rz {

// An application-wide event filter: each window that is shown is saved as
// DIR/<pid>_<nnn>_<objectName>.png, once the event loop has run after its showing
// or, for a window that a test closes at once, when it is hidden.
class ScreenshotRecorder : public QObject {
  Q_OBJECT
 public:
  explicit ScreenshotRecorder(QString folder, QObject* parent = nullptr);
  // Installs a recorder on the application when RZ_SCREENSHOTS names a
  // folder; nullptr otherwise.
  static ScreenshotRecorder* InstallFromEnvironment();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Save(QWidget* widget);
  QString folder_;
  int count_ = 0;
  QHash<QWidget*, QString> pending_;  // shown, not yet saved
};

}  // namespace rz
