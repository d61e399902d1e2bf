// The card level reached through the main window's tree: a card item opens
// the card into the work area, its commands go to it, and moving away from
// a changed card runs the leaving check before anything else happens.
#include <gtest/gtest.h>

#include <QTabWidget>

#include <memory>

#include "base/fixed_text.h"
#include "base/privilege_level.h"
#include "database/rack_file.h"
#include "shell/card_level.h"
#include "shell/command_codes.h"
#include "shell/main_window.h"
#include "shell/menu_binder.h"
#include "tree_fixture.h"

namespace rz {
namespace {

using test::TreeFixture;

int PromptCount(const TreeFixture& f) {
  int prompts = 0;
  for (const auto& window : f.ui.Windows())
    prompts += window.type == test::RecordedWindow::Type::kPrompt ? 1 : 0;
  return prompts;
}

// "Plant1" with rack R1 holding cards in slots 3 and 5, and rack R2 empty.
struct CardTreeFixture : TreeFixture {
  CardTreeFixture() {
    plant.Database("Plant1", "Main plant");
    rack_path = plant.Rack("Plant1", "R1");
    plant.Card(rack_path, 3);
    plant.Card(rack_path, 5);
    plant.Rack("Plant1", "R2");
    Begin();
  }
  QTabWidget* CardArea() { return Main().Window()->findChild<QTabWidget*>(kCardWorkAreaName); }
  std::unique_ptr<CardConfig> OnFile(int slot) {
    auto config = std::make_unique<CardConfig>();
    EXPECT_TRUE(ReadSlotBlock(rack_path, slot, config.get(), sizeof(CardConfig)));
    return config;
  }
  // Changes the open card as an editor would.
  void ChangeLocation(const char* text) { SetText(Main().Card().Session().Config().location, text); }

  std::string rack_path;
};

TEST(MainWindowCard, ACardItemOpensItsCardAndItsEntriesKeepIt) {
  CardTreeFixture f;
  f.Select(f.Item({"Plant1", "R1", "Slot 3"}));
  ASSERT_TRUE(f.Main().Card().IsOpen());
  EXPECT_EQ(f.Main().Card().Session().Slot(), 3);
  EXPECT_TRUE(f.CardArea());
  EXPECT_EQ(f.Main().HelpContext(), "HELP_MAIN");
  // An editor entry of the same card keeps it open with its changes.
  f.ChangeLocation("Hall 9");
  f.Select(f.Item({"Plant1", "R1", "Slot 3", "Inputs"}));
  ASSERT_TRUE(f.Main().Card().IsOpen());
  EXPECT_STREQ(f.Main().Card().Session().Config().location, "Hall 9");
  EXPECT_TRUE(PromptCount(f) == 0);
}

TEST(MainWindowCard, LeavingAChangedCardAsksAndStoresOnYes) {
  struct Case {
    Button answer;
    const char* selected_after;
    const char* on_file;
    bool still_open;
  };
  const Case cases[] = {
      {Button::kYes, "R2", "Hall 9", false},
      {Button::kNo, "R2", "", false},
      {Button::kCancel, "Slot 3", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    CardTreeFixture f;
    f.Select(f.Item({"Plant1", "R1", "Slot 3"}));
    f.ChangeLocation("Hall 9");
    f.ui.QueueAnswer(c.answer);
    f.Select(f.Item({"Plant1", "R2"}));
    EXPECT_EQ(PromptCount(f), 1);
    EXPECT_EQ(f.SelectedText().toStdString(), c.selected_after);
    EXPECT_STREQ(f.OnFile(3)->location, c.on_file);
    EXPECT_EQ(f.Main().Card().IsOpen(), c.still_open);
    EXPECT_EQ(f.CardArea() != nullptr, c.still_open);
  }
}

TEST(MainWindowCard, EscapeFromACardRunsTheCheckAndGoesToItsRack) {
  CardTreeFixture f;
  f.Select(f.Item({"Plant1", "R1", "Slot 5", "Inputs"}));
  f.ChangeLocation("Pump house");
  f.ui.QueueAnswer(Button::kYes);
  QTest::keyClick(f.Main().Window(), Qt::Key_Escape);
  EXPECT_EQ(f.SelectedText(), "R1");
  EXPECT_STREQ(f.OnFile(5)->location, "Pump house");
  EXPECT_FALSE(f.Main().Card().IsOpen());
}

TEST(MainWindowCard, CardMenusFollowTheLevelAndSendReachesTheSimulatedCard) {
  CardTreeFixture f;
  f.Select(f.Item({"Plant1", "R1", "Slot 3"}));
  // Read only: no send button; from the user level on it is there.
  EXPECT_FALSE(f.Main().Binder().ToolAction(kCmdSendCfg));
  f.Level(kUser);
  ASSERT_TRUE(f.Main().Binder().ToolAction(kCmdSendCfg));
  f.Main().Dispatch(kCmdSerialNone);  // the simulated card on port 0
  f.Main().Binder().ToolAction(kCmdSendCfg)->trigger();
  EXPECT_TRUE(f.ui.Errors().empty()) << f.ui.Errors().front();
  EXPECT_NE(f.Main().Card().Session().Config().download_time, 0);  // stamped by the download
  // The database level's menus come back with the database.
  f.Select(f.Item({"Plant1"}));
  EXPECT_FALSE(f.Main().Binder().ToolAction(kCmdSendCfg));
}

TEST(MainWindowCard, DeletingTheOpenCardClosesItWithoutAsking) {
  CardTreeFixture f;
  f.Level(kMaster);
  f.Select(f.Item({"Plant1", "R1", "Slot 3"}));
  f.ChangeLocation("Hall 9");
  f.ui.QueueAnswer(Button::kYes);  // the deletion's own question
  f.Main().Dispatch(kCmdDeleteCard);
  EXPECT_EQ(f.SelectedText(), "R1");
  EXPECT_FALSE(f.Main().Card().IsOpen());
  EXPECT_FALSE(f.CardArea());
  EXPECT_FALSE(f.Item({"Plant1", "R1", "Slot 3"}));
  EXPECT_EQ(PromptCount(f), 1);
}

}  // namespace
}  // namespace rz
