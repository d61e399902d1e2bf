// The processing editor window, offscreen: its output pages follow the kind,
// only one is open at a time, and closing with changes asks whether to keep
// them.
#include "editors/vibration_window.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <cstring>
#include <memory>

#include "base/privilege_level.h"
#include "base/search_path.h"
#include "editors/editor_notebook.h"
#include "support/card_fixtures.h"
#include "support/recording_ui.h"
#include "ui/gui_support.h"
#include "ui/resource_file.h"

namespace rz::test {
namespace {

// Kind codes double as indices in the E_FUNCTION combo box: PickKind sets index 4, and the record
// then holds kind 4.
constexpr int kCodeBABB = 1;
constexpr int kCodePS = 4;

class VibrationWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The privilege level and both singletons are shared by the whole process, so SetUp saves the
    // level and empties the tables and search path before building this test's own. Message 155 is
    // the question asked on cancel, and 639 and 640 are the output tab captions.
    level_before_ = CurrentPrivilegeLevel();
    MessageTables::Instance().Clear();
    SearchPath::Instance().Clear();
    const MessageEntries entries = Entries({{155, "Keep?"}, {639, "Out 1"}, {640, "Out 2"}});
    table_ = MessageTables::Instance().Open(kZducMessages, &entries);
    resources_ = ResourceFile::Open("Rz300.znc");
    ASSERT_TRUE(resources_);
    config_ = std::make_unique<CardConfig>();
    // Zeroing the whole record gives every field a defined start. The first processing function is
    // then set to kind 1 with two filter words, so the editor opens with three tabs.
    std::memset(config_.get(), 0, sizeof(CardConfig));
    SetProximityProbe(config_->vib_input[0]);
    config_->vib_proc[0].kind = kCodeBABB;
    config_->vib_proc[0].filter[0] = 50;    // 10 Hz
    config_->vib_proc[0].filter[1] = 5000;  // 1000 Hz
  }
  void TearDown() override {
    // Only one editor may be open at once, so a window left open by a failed test is deleted here;
    // otherwise the next Open would return null.
    if (VibrationWindow* open = VibrationWindow::Current()) delete open;
    SetPrivilegeLevel(level_before_);
    resources_.reset();
    table_.reset();
    MessageTables::Instance().Clear();
    SearchPath::Instance().Clear();
  }
  // Picks a kind as the user does (the binder hears activations only).
  static void PickKind(QWidget* window, int code) {
    auto* kind = window->findChild<QComboBox*>("E_FUNCTION");
    ASSERT_TRUE(kind);
    // setCurrentIndex alone does not emit activated, so the signal is sent by hand with the same
    // index.
    kind->setCurrentIndex(code);
    emit kind->activated(code);
  }

  RunTree tree;
  RecordingUi ui;
  int level_before_ = 0;
  std::unique_ptr<CardConfig> config_;
  std::shared_ptr<const MessageTable> table_;
  std::unique_ptr<ResourceFile> resources_;
};

TEST_F(VibrationWindowTest, OutputPagesFollowTheKindAndOneEditorIsOpenAtATime) {
  SetPrivilegeLevel(kSuper);
  VibrationWindow* window = VibrationWindow::Open(*config_, 0, false, nullptr);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->Notebook()->count(), 3);  // function, output 1, output 2
  EXPECT_EQ(window->Notebook()->tabText(2), "Out 2");
  // A second Open, even for another function, is refused while a window is open, and Current still
  // names the first window.
  EXPECT_EQ(VibrationWindow::Open(*config_, 2, false, nullptr), nullptr);
  EXPECT_EQ(VibrationWindow::Current(), window);

  PickKind(window, kCodePS);  // one output
  // Picking a kind writes it to the record at once, before any OK, and rebuilds the notebook: one
  // output tab for kind 4, two for kind 1.
  EXPECT_EQ(config_->vib_proc[0].kind, kCodePS);
  EXPECT_EQ(window->Notebook()->count(), 2);
  PickKind(window, kCodeBABB);
  EXPECT_EQ(window->Notebook()->count(), 3);
  // The streamed front() is evaluated only when the check fails, so it never reads an empty list.
  EXPECT_TRUE(ui.Errors().empty()) << ui.Errors().front();
}

// Cancel after a change asks 155: cancel stays, no puts the record back as
// it was when the editor opened; without a change nothing is asked.
TEST_F(VibrationWindowTest, ClosingWithChangesAsksWhetherToKeepThem) {
  SetPrivilegeLevel(kSuper);
  // This is a copy of the record as opened; the No answer must restore the record to it byte for
  // byte.
  const auto before = std::make_unique<CardConfig>(*config_);
  VibrationWindow* window = VibrationWindow::Open(*config_, 0, false, nullptr);
  ASSERT_TRUE(window);
  PickKind(window, kCodePS);
  auto* cancel = window->findChild<QPushButton*>("B_CANCEL");
  // The answer is queued before the click because the question is asked during the click.
  ui.QueueAnswer(Button::kCancel);
  QTest::mouseClick(cancel, Qt::LeftButton);
  ASSERT_EQ(ui.Windows().size(), 1u);
  EXPECT_EQ(ui.Windows()[0].text, "Keep?");
  // Cancel as the answer keeps the editor open with its changes still in the record.
  EXPECT_EQ(VibrationWindow::Current(), window);

  ui.QueueAnswer(Button::kNo);
  QTest::mouseClick(cancel, Qt::LeftButton);
  // The window goes away through a deferred delete, so posted DeferredDelete events must run
  // before Current reports null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(VibrationWindow::Current());
  EXPECT_EQ(std::memcmp(config_.get(), before.get(), sizeof(CardConfig)), 0);

  // Clearing the recorded windows lets the last check see only what this unchanged open-and-cancel
  // produces.
  ui.Clear();
  window = VibrationWindow::Open(*config_, 0, false, nullptr);
  ASSERT_TRUE(window);
  QTest::mouseClick(window->findChild<QPushButton*>("B_CANCEL"), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(ui.Windows().empty());
  EXPECT_FALSE(VibrationWindow::Current());
}

}  // namespace
}  // namespace rz::test
