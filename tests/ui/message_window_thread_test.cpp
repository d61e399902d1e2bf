// Message windows asked for from a worker thread open on the user-interface
// thread, and the worker gets the user's answer.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <thread>

#include "ui/gui_support.h"
#include "ui/qt_user_interface.h"

namespace rz {
namespace {

// Keeps the event loop of the user-interface thread turning until `done`,
// at most ten seconds.
void ProcessEventsUntil(const std::atomic<bool>& done) {
  // The deadline bounds the wait, so a worker that never finishes ends the loop after ten seconds
  // instead of hanging the test; that case then fails at EXPECT_TRUE(done) below.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done && std::chrono::steady_clock::now() < deadline) {
    // The window the worker asks for can only be opened while this thread processes events; here
    // it runs in 20 ms slices and checks `done` between them.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

TEST(QtUserInterface, WindowsAskedForByAWorkerOpenOnTheUiThread) {
  QtUserInterface ui;
  struct Case { const char* window; QMessageBox::StandardButton click; };
  const Case cases[] = {{"ErrorWindow", QMessageBox::Ok},
                        {"InformationWindow", QMessageBox::Ok},
                        {"PromptWindow", QMessageBox::No}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    bool made_on_ui_thread = false;
    // OnModal is armed before the worker starts, so its timer is already polling when the window
    // appears. The check records both the thread that owns the window and the thread running this
    // callback.
    test::OnModal(c.window, [&](QWidget* window) {
      made_on_ui_thread = window->thread() == qApp->thread() &&
                          QThread::currentThread() == qApp->thread();
      QTest::mouseClick(qobject_cast<QMessageBox*>(window)->button(c.click), Qt::LeftButton);
    });
    std::atomic<bool> done{false};
    Button answer = Button::kOk;
    // The worker captures `answer` and `c` by reference; both outlive it because join below runs
    // before the iteration ends.
    std::thread worker([&] {
      const std::string window = c.window;
      if (window == "ErrorWindow") ui.ShowError("Card silent", "Error", WindowKind::kError);
      if (window == "InformationWindow") ui.ShowInformation("Sent", "Card");
      if (window == "PromptWindow") {
        answer = ui.Prompt("Save first?", "Prompt", ButtonSet::kYesNo, Button::kYes);
      }
      done = true;
    });
    // Events are turned before joining: joining first would keep this thread out of its event
    // loop, so the window asked for could not open.
    ProcessEventsUntil(done);
    worker.join();
    EXPECT_TRUE(done);
    EXPECT_TRUE(made_on_ui_thread);
    if (std::string(c.window) == "PromptWindow") EXPECT_EQ(answer, Button::kNo);
  }
}

}  // namespace
}  // namespace rz
