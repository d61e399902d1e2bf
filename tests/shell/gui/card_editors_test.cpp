// The card editors reached from the main window: the tree's editor entries
// open the input editors, the processing menu one processing editor at a
// time; the editors follow level changes, close before their card is left,
// and a filter edited in the processing editor reaches a card on a serial
// line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "base/message_table.h"
#include "base/messages.h"
#include "database/rack_file.h"
#include "mkdemo/demo_cards.h"
#include "editors/config_window.h"
#include "editors/editor_notebook.h"
#include "editors/vibration_window.h"
#include "shell/card_level.h"
#include "support/cardsim_process.h"
#include "tree_fixture.h"

namespace rz {
namespace {

using test::TreeFixture;

std::string Zduc(int number) { return MessageOr(kZducMessages, number, ""); }

// "Plant1" with rack R1 holding a configured card in slot 3 and a new card
// in slot 5, and an empty rack R2.
struct EditorTreeFixture : TreeFixture {
  EditorTreeFixture() {
    plant.Database("Plant1", "Main plant");
    rack_path = plant.Rack("Plant1", "R1");
    DemoCardPlan plan;
    plan.slot = 3;
    plan.rack = "R1";
    plan.tag_prefix = "T1";
    auto card = std::make_unique<CardConfig>(MakeDemoCard(plan));
    SlotEntry entry{};
    entry.board_kind = kBoardZdu4;
    EXPECT_TRUE(WriteSlotBlock(rack_path, 3, card.get(), sizeof(CardConfig), &entry));
    plant.Card(rack_path, 5);
    plant.Rack("Plant1", "R2");
    Begin();
    Level(kSuper);
  }
  std::unique_ptr<CardConfig> OnFile(int slot) {
    auto config = std::make_unique<CardConfig>();
    EXPECT_TRUE(ReadSlotBlock(rack_path, slot, config.get(), sizeof(CardConfig)));
    return config;
  }
  void SelectEntry(int group, int entry) {
    const std::string group_text = Zduc(group);
    const std::string entry_text = Zduc(entry);
    Select(Item({"Plant1", "R1", "Slot 3", group_text.c_str(), entry_text.c_str()}));
  }
  CardConfig& Config() { return Main().Card().Session().Config(); }
  ConfigWindow* Inputs(ConfigMode mode) {
    return Main().Card().Editors().Inputs(mode == ConfigMode::kSpeed ? 1 : 0);
  }
  int Prompts() const {
    int prompts = 0;
    for (const auto& window : ui.Windows())
      prompts += window.type == test::RecordedWindow::Type::kPrompt ? 1 : 0;
    return prompts;
  }

  std::string rack_path;
};

// Types `text` into the line edit `id` below `root` and commits it.
void Type(QWidget* root, const char* id, const QString& text) {
  auto* edit = root->findChild<QLineEdit*>(id);
  ASSERT_TRUE(edit) << id;
  ASSERT_TRUE(edit->isEnabled()) << id;
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
}

TEST(CardEditors, TreeEntriesOpenTheInputEditorsAtTheirPage) {
  EditorTreeFixture f;
  f.SelectEntry(22, 211);  // vibration channels
  ConfigWindow* vibration = f.Inputs(ConfigMode::kVibration);
  ASSERT_TRUE(vibration);
  EXPECT_TRUE(vibration->isVisible());
  EXPECT_EQ(vibration->Notebook()->count(), kVibChannels);

  f.SelectEntry(134, 233);  // speed input 2
  ConfigWindow* speed = f.Inputs(ConfigMode::kSpeed);
  ASSERT_TRUE(speed);
  EXPECT_EQ(speed->Notebook()->count(), kSpeedChannels);
  EXPECT_EQ(speed->Notebook()->currentIndex(), 1);
  // Vibration input 3 turns the open vibration editor to its page.
  f.SelectEntry(134, 228);
  EXPECT_EQ(f.Inputs(ConfigMode::kVibration), vibration);
  EXPECT_EQ(vibration->Notebook()->currentIndex(), 2);
  EXPECT_TRUE(f.ui.Errors().empty()) << f.ui.Errors().front();
}

TEST(CardEditors, OneProcessingEditorAtATimeFollowingTheLevel) {
  EditorTreeFixture f;
  f.Select(f.Item({"Plant1", "R1", "Slot 3"}));
  f.Menu(kCmdProcessing1 + 1);
  VibrationWindow* window = VibrationWindow::Current();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->Function(), 1);
  EXPECT_FALSE(window->Dual());
  // A second processing editor is refused: the open one stays.
  f.Menu(kCmdDualProcessing1);
  EXPECT_EQ(VibrationWindow::Current(), window);
  EXPECT_EQ(window->Function(), 1);

  auto* kind = window->findChild<QComboBox*>("E_FUNCTION");
  ASSERT_TRUE(kind);
  EXPECT_TRUE(kind->isEnabled());
  f.Level(kMaster);  // below super the function page is read only
  EXPECT_FALSE(kind->isEnabled());
  f.Level(kSuper);
  EXPECT_TRUE(kind->isEnabled());
}

// A changed editor is asked about before the card's own leaving check; a
// cancel keeps both where they are, keeping the change stores it with the
// card.
TEST(CardEditors, LeavingTheCardClosesItsEditorsFirst) {
  EditorTreeFixture f;
  f.SelectEntry(22, 211);
  ConfigWindow* vibration = f.Inputs(ConfigMode::kVibration);
  ASSERT_TRUE(vibration);
  QWidget* page = vibration->Notebook()->currentWidget();
  Type(page, "E_SENSOR_LABEL", "PUMP-A");

  f.ui.QueueAnswer(Button::kCancel);  // the editor's question
  f.Select(f.Item({"Plant1", "R2"}));
  EXPECT_EQ(f.Prompts(), 1);
  EXPECT_TRUE(f.Main().Card().IsOpen());
  EXPECT_TRUE(f.Inputs(ConfigMode::kVibration));
  EXPECT_EQ(f.SelectedText().toStdString(), Zduc(211));

  f.ui.QueueAnswer(Button::kYes);  // keep the editor's changes
  f.ui.QueueAnswer(Button::kYes);  // store the changed card
  f.Select(f.Item({"Plant1", "R2"}));
  EXPECT_EQ(f.Prompts(), 3);
  EXPECT_FALSE(f.Main().Card().IsOpen());
  EXPECT_FALSE(f.Inputs(ConfigMode::kVibration));
  EXPECT_STREQ(f.OnFile(3)->vib_text[0].tag, "PUMP-A");
}

// The high cutoff of function 1 typed into the processing editor is what
// the card on COM1 holds after a send: reading the card back brings it
// into a record that had lost it.
TEST(CardEditors, AFilterEditedInTheWindowIsDownloadedToTheCard) {
  test::CardsimProcess card({"--slot", "3", "--slot-assignment", "3"});
  ASSERT_TRUE(card.Ok()) << card.Error();
  setenv("RZ_COM1", card.DevicePath().c_str(), 1);
  EditorTreeFixture f;
  // The download makes the filter's coefficients with the staged generator.
  std::filesystem::create_symlink(test::StageBin() + "/coefmill", f.tree.Root() + "/bin/coefmill");
  f.Select(f.Item({"Plant1", "R1", "Slot 3"}));
  f.Main().Dispatch(kCmdSerialCom1);
  const int old_high = f.Config().vib_proc[0].filter[1];
  f.Menu(kCmdProcessing1);
  VibrationWindow* window = VibrationWindow::Current();
  ASSERT_TRUE(window);
  Type(window, "E_PROC_FILTER_REG2", "800.0");
  QTest::mouseClick(window->findChild<QPushButton*>("B_OK"), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(VibrationWindow::Current());
  ASSERT_NE(old_high, 4000);
  EXPECT_EQ(f.Config().vib_proc[0].filter[1], 4000);  // 800.0 Hz in 0.2 Hz units
  EXPECT_NE(f.Config().coef_stale[0], 0);

  f.Menu(kCmdSendCfg);
  EXPECT_TRUE(f.ui.Errors().empty()) << f.ui.Errors().front();
  f.Config().vib_proc[0].filter[1] = old_high;
  f.ui.QueueAnswer(Button::kNo);  // the unsaved changes are not stored first
  f.Menu(kCmdReadCfg);
  EXPECT_TRUE(f.ui.Errors().empty()) << f.ui.Errors().front();
  EXPECT_EQ(f.Config().vib_proc[0].filter[1], 4000);
  unsetenv("RZ_COM1");
}

}  // namespace
}  // namespace rz
