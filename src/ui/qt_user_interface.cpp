// Message windows, status line and file dialogs for rz::UserInterface.
#include "ui/qt_user_interface.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include <cstdio>
#include <type_traits>

namespace rz {
namespace {

// Each window kind maps to its message box icon.
QMessageBox::Icon IconOf(WindowKind kind) {
  switch (kind) {
    case WindowKind::kError: return QMessageBox::Critical;
    case WindowKind::kWarning: return QMessageBox::Warning;
    case WindowKind::kInformation: return QMessageBox::Information;
    case WindowKind::kQuestion: return QMessageBox::Question;
  }
  // Reached only for a value outside the listed kinds.
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButton StandardOf(Button button) {
  switch (button) {
    case Button::kOk: return QMessageBox::Ok;
    case Button::kCancel: return QMessageBox::Cancel;
    case Button::kYes: return QMessageBox::Yes;
    case Button::kNo: return QMessageBox::No;
    case Button::kRetry: return QMessageBox::Retry;
  }
  // Reached only for a value outside the listed buttons.
  return QMessageBox::Ok;
}

QMessageBox::StandardButtons ButtonsOf(ButtonSet set) {
  switch (set) {
    case ButtonSet::kOk: return QMessageBox::Ok;
    case ButtonSet::kOkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case ButtonSet::kYesNo: return QMessageBox::Yes | QMessageBox::No;
    case ButtonSet::kYesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case ButtonSet::kRetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

// The button that closing the window (Escape, the frame) stands for.
Button EscapeAnswer(ButtonSet set) {
  switch (set) {
    case ButtonSet::kOk: return Button::kOk;
    // A Yes/No set has no Cancel, so closing the window counts as No.
    case ButtonSet::kYesNo: return Button::kNo;
    default: return Button::kCancel;
  }
}

int ShowBox(const char* name, QMessageBox::Icon icon, const std::string& text,
            const std::string& title, QMessageBox::StandardButtons buttons,
            QMessageBox::StandardButton default_button) {
  // Parented to the active window so it is modal to it; with no active window the box has no
  // parent.
  QMessageBox box(icon, QString::fromStdString(title),
                  QString::fromStdString(text), buttons,
                  QApplication::activeWindow());
  // The object name lets tests and the screenshot recorder find and name the box.
  box.setObjectName(QLatin1String(name));
  box.setDefaultButton(default_button);
  // exec blocks in a local event loop and returns the StandardButton value of the button pressed.
  return box.exec();
}

// Runs `show` on the user-interface thread and returns its answer. Called
// there, it runs at once; from any other thread it is posted and the caller
// blocks until the user has answered, so that a worker's question still
// gets its answer and no window is ever made off the user-interface thread.
// The user-interface thread must not be waiting for that worker meanwhile.
template <typename Show>
auto OnUiThread(Show show) -> decltype(show()) {
  QCoreApplication* app = QCoreApplication::instance();
  // With no application object there is no event loop to post to, so the window is made on the
  // calling thread.
  if (app == nullptr || QThread::currentThread() == app->thread()) return show();
  if constexpr (std::is_void_v<decltype(show())>) {
    QMetaObject::invokeMethod(app, show, Qt::BlockingQueuedConnection);
  } else {
    // Capturing `answer` and the caller's locals by reference holds only because
    // BlockingQueuedConnection returns after the lambda has finished.
    decltype(show()) answer{};
    QMetaObject::invokeMethod(
        app, [&] { answer = show(); }, Qt::BlockingQueuedConnection);
    return answer;
  }
}

}  // namespace

void QtUserInterface::ShowError(const std::string& text,
                                const std::string& title, WindowKind kind) {
  // By-reference capture of text and title holds because OnUiThread does not return before the box
  // has closed.
  OnUiThread([&] {
    ShowBox("ErrorWindow", IconOf(kind), text, title, QMessageBox::Ok,
            QMessageBox::Ok);
  });
}

void QtUserInterface::ShowInformation(const std::string& text,
                                      const std::string& title) {
  OnUiThread([&] {
    ShowBox("InformationWindow", QMessageBox::Information, text, title,
            QMessageBox::Ok, QMessageBox::Ok);
  });
}

Button QtUserInterface::Prompt(const std::string& text,
                               const std::string& title, ButtonSet buttons,
                               Button default_button) {
  return OnUiThread([&] { return PromptHere(text, title, buttons, default_button); });
}

Button QtUserInterface::PromptHere(const std::string& text,
                                   const std::string& title, ButtonSet buttons,
                                   Button default_button) {
  const int pressed =
      ShowBox("PromptWindow", QMessageBox::Question, text, title,
              ButtonsOf(buttons), StandardOf(default_button));
  // Maps Qt's answer back to a Button, accepting it only if that button was in the set that was
  // offered.
  for (Button b : {Button::kOk, Button::kCancel, Button::kYes, Button::kNo,
                   Button::kRetry})
    if (pressed == StandardOf(b) && (ButtonsOf(buttons) & StandardOf(b)))
      return b;
  // Any other result, such as closing the box without pressing a button, counts as the set's
  // escape answer.
  return EscapeAnswer(buttons);
}

void QtUserInterface::SetStatusLine(const std::string& text) {
  QCoreApplication* app = QCoreApplication::instance();
  // Unlike the windows, a status text is posted without waiting, so a worker never blocks on the
  // status line.
  if (app && QThread::currentThread() != app->thread()) {
    // `text` is captured by value because the caller's string may be gone when the queued call
    // runs; `this` must outlive it.
    QMetaObject::invokeMethod(
        app, [this, text] { DeliverStatus(text); }, Qt::QueuedConnection);
    return;
  }
  DeliverStatus(text);
}

void QtUserInterface::DeliverStatus(const std::string& text) {
  StatusSink sink;
  {
    // The sink is copied under the lock and called outside it, so a sink that calls SetStatusSink
    // cannot deadlock and a replacing thread does not wait on the display.
    std::lock_guard lock(sink_mutex_);
    sink = sink_;
  }
  // Before the main window exists there is no status line to write to.
  if (sink) sink(text);
  else std::fprintf(stderr, "%s\n", text.c_str());
}

void QtUserInterface::SetStatusSink(StatusSink sink) {
  std::lock_guard lock(sink_mutex_);
  sink_ = std::move(sink);
}

std::optional<std::string> QtUserInterface::ChooseFile(
    const FileChoice& request) {
  return OnUiThread([&] { return ChooseFileHere(request); });
}

std::optional<std::string> QtUserInterface::ChooseFileHere(
    const FileChoice& request) {
  QStringList patterns;
  // Patterns {"*.txt", "*.csv"} become the filter "*.txt *.csv"; no patterns give an empty filter,
  // showing every file.
  for (const auto& p : request.patterns) patterns << QString::fromStdString(p);
  const QString filter =
      patterns.isEmpty() ? QString() : patterns.join(QLatin1Char(' '));
  const QString title = QString::fromStdString(request.title);
  QString start = QString::fromStdString(request.folder);
  QString chosen;
  switch (request.mode) {
    case FileChoice::Mode::kOpen:
      chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(), title,
                                            start, filter);
      break;
    case FileChoice::Mode::kSave:
      // For saving, folder "data" and name "a.txt" give the start "data/a.txt"; with no folder the
      // start is just "a.txt".
      if (!request.name.empty())
        start = start.isEmpty() ? QString::fromStdString(request.name)
                                : start + QLatin1Char('/') +
                                      QString::fromStdString(request.name);
      chosen = QFileDialog::getSaveFileName(QApplication::activeWindow(), title,
                                            start, filter);
      break;
    case FileChoice::Mode::kFolder:
      // A folder choice takes no filter.
      chosen = QFileDialog::getExistingDirectory(QApplication::activeWindow(),
                                                 title, start);
      break;
  }
  // Qt returns an empty string when the user cancels, which becomes nullopt.
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

}  // namespace rz
