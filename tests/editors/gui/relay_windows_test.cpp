// The relay logic editor and the discrete signal window offscreen: ticking
// boxes and storing them on OK, the drawing following the boxes, assigning
// a signal to a bus line, the keep-changes question and the levels below
// which they are read only.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <cstring>
#include <map>
#include <string>

#include "base/privilege_level.h"
#include "editors/editor_notebook.h"
#include "editors/relay_logic_draw.h"
#include "editors/relay_logic_window.h"
#include "editors/relay_window.h"
#include "support/recording_ui.h"
#include "ui/gui_support.h"
#include "ui/resource_file.h"

namespace rz {
namespace {

// Message texts for the windows. 320's %d gives the title "Relay 3" for relay index 2, and 1206
// gives gate texts such as "2 of 2".
const std::map<int, std::string> kTexts = {
    {155, "Keep?"}, {320, "Relay %d"}, {1200, "Majority 1..32767"}, {1206, "%d of %d"}};

class RelayWindowsTest : public ::testing::Test {
 protected:
  // Every discrete signal starts unassigned at -1 except signal 0. The snapshot in original is
  // used by Unchanged.
  RelayWindowsTest() : rz300_(ResourceFile::Open("Rz300.znc")), zduc_(kZducMessages, kTexts) {
    std::memset(&config, 0, sizeof config);
    for (int32_t& line : config.discrete) line = -1;
    config.discrete[0] = 2;  // MCR on JUC line 3
    std::memcpy(&original, &config, sizeof config);
    SetPrivilegeLevel(kSuper);
  }
  ~RelayWindowsTest() override {
    if (logic) logic->deleteLater();
    if (discrete) discrete->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetPrivilegeLevel(kReadOnly);
  }
  void OpenLogic(int relay) {
    ASSERT_TRUE(rz300_) << "Rz300.znc was not staged";
    logic = RelayLogicWindow::Open(config, relay, nullptr);
    ASSERT_TRUE(logic);
    Save(logic, "RelayLogicWindow");
  }
  void OpenDiscrete() {
    ASSERT_TRUE(rz300_) << "Rz300.znc was not staged";
    discrete = RelayWindow::Open(config, nullptr);
    ASSERT_TRUE(discrete);
    Save(discrete, "RelayWindow");
  }
  // Saves an image only when RZ_SCREENSHOTS names a folder.
  static void Save(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("RZ_SCREENSHOTS");
    if (!folder.isEmpty()) window->grab().save(folder + "/" + name + ".png");
  }
  QWidget* Page(int index) { return logic->Notebook()->Page(index)->Widget(); }
  QCheckBox* Box(int page, const char* id) {
    auto* box = Page(page)->findChild<QCheckBox*>(id);
    EXPECT_TRUE(box) << id;
    return box;
  }
  // The click is followed by a flush of deferred deletes, so a window closed by OK is gone at once
  // and its QPointer reads null.
  void Click(QWidget* window, const char* id) {
    auto* button = window->findChild<QPushButton*>(id);
    ASSERT_TRUE(button) << id;
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void Choose(QWidget* window, const char* id, int index) {
    auto* combo = window->findChild<QComboBox*>(id);
    ASSERT_TRUE(combo) << id;
    // A locked combo fails the test instead of being changed behind the lock.
    ASSERT_TRUE(combo->isEnabled()) << id;
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);  // as a user's choice reports it
  }
  bool Unchanged() const { return std::memcmp(&config, &original, sizeof config) == 0; }

  test::RunTree tree_;
  std::unique_ptr<ResourceFile> rz300_;
  test::FixtureTable zduc_;
  test::RecordingUi ui;
  CardConfig config;
  CardConfig original;
  QPointer<RelayLogicWindow> logic;
  QPointer<RelayWindow> discrete;
};

TEST_F(RelayWindowsTest, TickedBoxesAreDrawnAndStoredOnOk) {
  OpenLogic(2);
  EXPECT_EQ(logic->windowTitle(), "Relay 3");
  ASSERT_EQ(logic->Notebook()->count(), 4);
  auto* majority = Page(0)->findChild<QLineEdit*>("E_MAJORITY");
  ASSERT_TRUE(majority);
  EXPECT_TRUE(majority->isHidden()) << "the first logic has no majority";

  logic->Notebook()->setCurrentIndex(1);
  Box(1, "C2_B3")->click();  // V2 output 1 error
  logic->Notebook()->setCurrentIndex(2);
  Box(2, "S1_B1")->click();  // speed 1 channel OK
  // The drawing follows the ticked boxes at once, while the record waits for OK.
  EXPECT_EQ(logic->Drawing()->Drawing().signal_names,
            (std::vector<std::string>{"SOK1", "V21ERR"}));
  EXPECT_TRUE(Unchanged()) << "the record waits for OK";

  logic->Notebook()->setCurrentIndex(0);
  // Voting shows the majority field. Majority 2 over the two ticked signals draws "2 of 2".
  Choose(Page(0), "E_FUNCTION", kVoting);
  EXPECT_FALSE(majority->isHidden());
  majority->setText("2");
  Q_EMIT majority->editingFinished();
  EXPECT_EQ(logic->Drawing()->Drawing().gate_text, "2 of 2");
  Click(logic, "B_OK");
  EXPECT_FALSE(logic);
  const Relay& relay = config.relay[2];
  // The page 1 box sets bit 4 of vib_mask[1], and the speed box sets bit 3 of speed_mask.
  EXPECT_EQ(relay.vib_mask[1], 1 << 4);
  EXPECT_EQ(relay.vib_mask[0], 0);
  EXPECT_EQ(relay.speed_mask, 1 << 3);
  EXPECT_EQ(relay.vote, 2);
  EXPECT_TRUE(ui.Errors().empty());
}

TEST_F(RelayWindowsTest, AMajorityOutOfRangeKeepsTheEditorOpen) {
  OpenLogic(0);
  Choose(Page(0), "E_FUNCTION", kVoting);
  auto* majority = Page(0)->findChild<QLineEdit*>("E_MAJORITY");
  // 40000 is over the 32767 limit and is refused on OK even though the field was never left. The
  // record stays untouched.
  majority->setText("40000");  // typed, not left
  Click(logic, "B_OK");
  EXPECT_TRUE(logic);
  EXPECT_EQ(ui.Errors(), std::vector<std::string>{"Majority 1..32767"});
  EXPECT_TRUE(Unchanged());
}

struct CloseCase {
  const char* name;
  Button answer;
  bool open_after;
  bool stored;
};

TEST_F(RelayWindowsTest, ClosingWithChangesAsksWhetherToKeepThem) {
  const CloseCase cases[] = {{"yes", Button::kYes, false, true},
                             {"no", Button::kNo, false, false},
                             {"cancel", Button::kCancel, true, false}};
  for (const CloseCase& c : cases) {
    std::memcpy(&config, &original, sizeof config);
    OpenLogic(5);
    logic->Notebook()->setCurrentIndex(3);
    // This box sets bit 7 of card_mask, which is stored only on Yes.
    Box(3, "E_TRACK_B1")->click();  // card bit 7
    const size_t before = ui.Windows().size();
    ui.QueueAnswer(c.answer);
    logic->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(ui.Windows().size(), before + 1) << c.name;
    EXPECT_EQ(ui.Windows().back().text, "Keep?") << c.name;
    EXPECT_EQ(static_cast<bool>(logic), c.open_after) << c.name;
    EXPECT_EQ(config.relay[5].card_mask, c.stored ? 1 << 7 : 0) << c.name;
    if (logic) {
      // A Cancel leaves the window open, so it is deleted directly and the next case opens a fresh
      // one without a further question.
      delete logic.data();
    }
  }
  // Without a change there is nothing to ask.
  OpenLogic(5);
  const size_t before = ui.Windows().size();
  logic->close();
  EXPECT_EQ(ui.Windows().size(), before);
}

TEST_F(RelayWindowsTest, RelayLogicIsReadOnlyBelowMaster) {
  // kUser is below kMaster, so the boxes and the function combo are locked until
  // ApplyLevel(kMaster).
  SetPrivilegeLevel(kUser);
  OpenLogic(0);
  EXPECT_FALSE(Box(0, "E_STATUS_B1")->isEnabled());
  EXPECT_FALSE(Page(0)->findChild<QComboBox*>("E_FUNCTION")->isEnabled());
  logic->ApplyLevel(kMaster);
  EXPECT_TRUE(Box(0, "E_STATUS_B1")->isEnabled());
}

TEST_F(RelayWindowsTest, ASignalAssignedToALineIsStoredOnOk) {
  OpenDiscrete();
  auto* lines = discrete->findChild<QListWidget*>("E_LINES");
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->count(), kBusLines);
  lines->setCurrentRow(2);
  // The line's signal is what the choices show.
  EXPECT_EQ(discrete->findChild<QComboBox*>("E_CATEGORY")->currentIndex(), 1);
  lines->setCurrentRow(30);
  Choose(discrete, "E_CATEGORY", 10);  // relays and analog outputs
  Choose(discrete, "E_SUB", 1);        // analog outputs
  Choose(discrete, "E_ITEM", 2);       // AF3: signal 97
  Click(discrete, "B_ASSIGN");
  EXPECT_TRUE(Unchanged()) << "the window keeps its own table until OK";
  Click(discrete, "B_OK");
  EXPECT_FALSE(discrete);
  EXPECT_EQ(config.discrete[97], 30);
  EXPECT_EQ(config.discrete[0], 2);
}

TEST_F(RelayWindowsTest, DiscreteClosingAsksOnlyFromSuper) {
  // At kSuper a changed table asks on close. Yes stores -1 for signal 0, and No keeps 2.
  for (Button answer : {Button::kYes, Button::kNo}) {
    std::memcpy(&config, &original, sizeof config);
    OpenDiscrete();
    discrete->findChild<QListWidget*>("E_LINES")->setCurrentRow(2);
    Choose(discrete, "E_CATEGORY", 0);  // none: MCR leaves line 3
    Click(discrete, "B_ASSIGN");
    ui.QueueAnswer(answer);
    discrete->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(discrete);
    EXPECT_EQ(ui.Windows().back().text, "Keep?");
    EXPECT_EQ(config.discrete[0], answer == Button::kYes ? -1 : 2);
  }
  SetPrivilegeLevel(kMaster);
  OpenDiscrete();
  // At kMaster the list, the category combo and Assign are locked, and closing asks nothing.
  EXPECT_FALSE(discrete->findChild<QListWidget*>("E_LINES")->isEnabled());
  EXPECT_FALSE(discrete->findChild<QComboBox*>("E_CATEGORY")->isEnabled());
  EXPECT_FALSE(discrete->findChild<QPushButton*>("B_ASSIGN")->isEnabled());
  const size_t before = ui.Windows().size();
  discrete->close();
  EXPECT_EQ(ui.Windows().size(), before);
}

}  // namespace
}  // namespace rz
