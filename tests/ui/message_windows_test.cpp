// The Qt message windows, the status line from other threads, bringing a
// window to the front.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <thread>

#include "ui/gui_support.h"
#include "ui/qt_user_interface.h"
#include "ui/window_front.h"

namespace rz {
namespace {

TEST(QtUserInterface, ErrorWindowHasOneAcknowledgeButton) {
  QtUserInterface ui;
  QString title, text;
  int buttons = 0;
  // The handler runs inside the error window's own event loop, so the fields are filled there and
  // only checked after ShowError returns.
  test::OnModal("ErrorWindow", [&](QWidget* window) {
    auto* box = qobject_cast<QMessageBox*>(window);
    title = box->windowTitle();
    text = box->text();
    // buttons() lists every button of the box; one means only the acknowledge button is offered.
    buttons = static_cast<int>(box->buttons().size());
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  ui.ShowError("Unable to find file: \"x\"", "Error", WindowKind::kError);
  EXPECT_EQ(title, "Error");
  EXPECT_EQ(text, "Unable to find file: \"x\"");
  EXPECT_EQ(buttons, 1);
}

TEST(QtUserInterface, PromptAnswersTheButtonPressed) {
  struct Case {
    ButtonSet set;
    QMessageBox::StandardButton click;  // NoButton: closed with Escape
    Button expected;
  };
  const Case cases[] = {
      {ButtonSet::kYesNo, QMessageBox::No, Button::kNo},
      {ButtonSet::kYesNo, QMessageBox::Yes, Button::kYes},
      {ButtonSet::kYesNoCancel, QMessageBox::Cancel, Button::kCancel},
      {ButtonSet::kRetryCancel, QMessageBox::Retry, Button::kRetry},
      {ButtonSet::kOkCancel, QMessageBox::NoButton, Button::kCancel},
  };
  QtUserInterface ui;
  for (const Case& c : cases) {
    // Each case arms a fresh OnModal, because the handler stops and deletes its timer after the
    // first match.
    test::OnModal("PromptWindow", [&](QWidget* window) {
      auto* box = qobject_cast<QMessageBox*>(window);
      if (c.click == QMessageBox::NoButton)
        QTest::keyClick(box, Qt::Key_Escape);
      else
        QTest::mouseClick(box->button(c.click), Qt::LeftButton);
    });
    // Prompt returns only when the window closes and gives the mapped Button; in the last case,
    // Escape on an OK/Cancel set maps to kCancel.
    EXPECT_EQ(ui.Prompt("Save the changes?", "Prompt Window", c.set, Button::kYes),
              c.expected);
  }
}

TEST(QtUserInterface, StatusLineFromAnotherThreadArrivesOnTheUserInterfaceThread) {
  QtUserInterface ui;
  std::string shown;
  bool on_ui_thread = false;
  ui.SetStatusSink([&](const std::string& text) {
    shown = text;
    on_ui_thread = QThread::currentThread() == qApp->thread();
  });
  // The worker is joined before any event is processed, so the sink cannot have run yet.
  std::thread worker([&] { ui.SetStatusLine("Rack 2 connected"); });
  worker.join();
  // Still empty after the join shows the text travels through the event loop rather than a direct
  // call from the worker.
  EXPECT_TRUE(shown.empty()) << "delivered only by the event loop";
  // The macro turns the event loop for up to five seconds until the posted text arrives.
  QTRY_COMPARE_WITH_TIMEOUT(shown, std::string("Rack 2 connected"), 5000);
  EXPECT_TRUE(on_ui_thread);
}

TEST(BringWindowToFront, RestoresAMinimisedWindowAndFindsOnlyOpenOnes) {
  // With no widget of this name yet, the lookup gives nullptr.
  EXPECT_EQ(BringWindowToFront("AlarmWindow"), nullptr);
  QWidget window;
  window.setObjectName("AlarmWindow");
  window.showMinimized();
  QWidget* found = BringWindowToFront("AlarmWindow");
  EXPECT_EQ(found, &window);
  // Bringing the window to the front clears its minimised state.
  EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
  window.hide();
  // A hidden window is no longer found, so only open ones count.
  EXPECT_EQ(BringWindowToFront("AlarmWindow"), nullptr);
}

}  // namespace
}  // namespace rz
