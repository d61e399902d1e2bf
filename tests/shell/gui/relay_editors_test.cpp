// The relay editors reached from the card's tree entries: the discrete
// signal window and a relay logic editor open on the card's record, follow
// the level, and are closed before the card is left.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>

#include <memory>

#include "base/message_table.h"
#include "base/messages.h"
#include "database/rack_file.h"
#include "editors/editor_notebook.h"
#include "editors/relay_logic_window.h"
#include "editors/relay_window.h"
#include "mkdemo/demo_cards.h"
#include "shell/card_level.h"
#include "tree_fixture.h"

namespace rz {
namespace {

std::string Zduc(int number, int value = 0) {
  const std::string text = MessageOr(kZducMessages, number, "");
  return value == 0 ? text : FormatMessage(text, value);
}

struct RelayTreeFixture : test::TreeFixture {
  RelayTreeFixture() {
    plant.Database("Plant1", "Main plant");
    const std::string rack = plant.Rack("Plant1", "R1");
    DemoCardPlan plan;
    plan.slot = 3;
    plan.rack = "R1";
    auto card = std::make_unique<CardConfig>(MakeDemoCard(plan));
    SlotEntry entry{};
    entry.board_kind = kBoardZdu4;
    EXPECT_TRUE(WriteSlotBlock(rack, 3, card.get(), sizeof(CardConfig), &entry));
    plant.Rack("Plant1", "R2");
    Begin();
    Level(kSuper);
  }
  void SelectEntry(int group, const std::string& entry) {
    const std::string group_text = Zduc(group);
    Select(Item({"Plant1", "R1", "Slot 3", group_text.c_str(), entry.c_str()}));
  }
  CardEditors& Editors() { return Main().Card().Editors(); }
};

TEST(RelayEditors, TreeEntriesOpenBothWindowsOnTheCard) {
  RelayTreeFixture f;
  f.SelectEntry(281, Zduc(282));
  RelayWindow* discrete = f.Editors().Discrete();
  ASSERT_TRUE(discrete);
  EXPECT_TRUE(discrete->isVisible());
  auto* lines = discrete->findChild<QListWidget*>("E_LINES");
  ASSERT_TRUE(lines);
  EXPECT_TRUE(lines->isEnabled());

  f.SelectEntry(296, Zduc(320, 4));
  RelayLogicWindow* logic = f.Editors().RelayLogic(3);
  ASSERT_TRUE(logic);
  EXPECT_EQ(logic->RelayIndex(), 3);
  EXPECT_EQ(logic->Notebook()->count(), 4);
  auto* box = logic->Notebook()->Page(0)->Widget()->findChild<QCheckBox*>("E_STATUS_B1");
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->isEnabled());

  // Master may change the relay logic but not the bus lines.
  f.Level(kMaster);
  EXPECT_TRUE(box->isEnabled());
  EXPECT_FALSE(lines->isEnabled());
  f.Level(kUser);
  EXPECT_FALSE(box->isEnabled());

  // Leaving the card closes both (nothing changed, so nothing is asked).
  f.Select(f.Item({"Plant1", "R2"}));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(f.Editors().Discrete());
  EXPECT_FALSE(f.Editors().RelayLogic(3));
  EXPECT_TRUE(f.ui.Errors().empty()) << f.ui.Errors().front();
}

}  // namespace
}  // namespace rz
