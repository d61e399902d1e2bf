// A rack whose settings name a rack CPU on the network, against racksim:
// the card window sends and reads its card through the rack CPU without a
// serial port menu, and the rack window sends and receives every card of
// the rack through it.
#include <gtest/gtest.h>

#include <memory>

#include "base/fixed_text.h"
#include "base/message_table.h"
#include "base/messages.h"
#include "database/rack_file.h"
#include "database/rack_settings.h"
#include "mkdemo/demo_cards.h"
#include "rackmon/connection_table.h"
#include "shell/card_level.h"
#include "support/racksim_process.h"
#include "tree_fixture.h"

namespace rz {
namespace {

using test::TreeFixture;

// "Plant1" with rack R1, whose CPU is the racksim rack 127.0.0.2, holding
// configured cards in slots 3 and 5.
struct RackCpuFixture : TreeFixture {
  RackCpuFixture() {
    plant.Database("Plant1", "Main plant");
    rack_path = plant.Rack("Plant1", "R1");
    auto record = std::make_unique<RackRecord>();
    EXPECT_TRUE(ReadRackRecord(rack_path, *record));
    WriteRackGeneral(*record, {"hall", true, "127.0.0.2"});
    EXPECT_TRUE(WriteRackRecord(rack_path, *record));
    for (int slot : {3, 5}) {
      DemoCardPlan plan;
      plan.slot = slot;
      plan.rack = "R1";
      plan.tag_prefix = "P" + std::to_string(slot);
      auto card = std::make_unique<CardConfig>(MakeDemoCard(plan));
      SlotEntry entry{};
      entry.board_kind = kBoardZdu4;
      EXPECT_TRUE(WriteSlotBlock(rack_path, slot, card.get(), sizeof(CardConfig), &entry));
    }
    // The download makes the filters' coefficients with the staged generator.
    std::filesystem::create_symlink(test::StageBin() + "/coefmill", tree.Root() + "/bin/coefmill");
    Begin();
  }
  std::unique_ptr<CardConfig> OnFile(int slot) {
    auto config = std::make_unique<CardConfig>();
    EXPECT_TRUE(ReadSlotBlock(rack_path, slot, config.get(), sizeof(CardConfig)));
    return config;
  }
  CardConfig& Config() { return Main().Card().Session().Config(); }

  std::string rack_path;
};

class RackCpu : public ::testing::Test {
 protected:
  void SetUp() override {
    // A connection kept from another test leads to a racksim that is gone.
    ConnectionTable::Instance().CloseAllRacks();
    if (!test::EnsurePortMapper()) GTEST_SKIP() << "no port mapper: rpcbind is not running";
    rack_ = std::make_unique<test::RacksimProcess>(std::vector<std::string>{"--slots", "3,5"});
    ASSERT_TRUE(rack_->Ok()) << rack_->Error();
  }
  std::unique_ptr<test::RacksimProcess> rack_;
};

TEST_F(RackCpu, TheCardWindowSendsAndReadsThroughTheRackCpu) {
  RackCpuFixture f;
  f.Select(f.Item({"Plant1", "R1", "Slot 3"}));
  // Opening the card connects its rack CPU in the background; the outcome
  // reaches the status line through the command queue.
  const std::string connected = MessageOr(kCpucMessages, 168, "");
  EXPECT_TRUE(QTest::qWaitFor([&] {
    for (const auto& window : f.ui.Windows())
      if (window.type == test::RecordedWindow::Type::kStatus && window.text == connected) return true;
    return false;
  }, 5000));
  f.Level(kSuper);
  EXPECT_FALSE(f.Main().Binder().MenuAction(kCmdSerialCom1)) << "no serial port for a networked rack";
  f.Menu(kCmdSendCfg);
  EXPECT_TRUE(f.ui.Errors().empty()) << f.ui.Errors().front();
  EXPECT_NE(f.Config().download_time, 0);

  SetText(f.Config().location, "changed here only");
  f.ui.QueueAnswer(Button::kNo);  // the change is not stored before the read
  f.Menu(kCmdReadCfg);
  EXPECT_TRUE(f.ui.Errors().empty()) << f.ui.Errors().front();
  EXPECT_STREQ(f.Config().location, f.OnFile(3)->location);  // the card's copy
}

TEST_F(RackCpu, TheRackWindowSendsAndReceivesEveryCardThroughTheRackCpu) {
  RackCpuFixture f;
  f.Select(f.Item({"Plant1", "R1"}));
  f.Level(kMaster);
  f.Main().Dispatch(kCmdRackSendAll);
  EXPECT_TRUE(f.ui.Errors().empty()) << f.ui.Errors().front();
  auto sent5 = f.OnFile(5);
  EXPECT_NE(f.OnFile(3)->download_time, 0);
  EXPECT_NE(sent5->download_time, 0);

  // A change made on file only is undone by receiving the card's copy.
  SetText(sent5->location, "changed on file only");
  ASSERT_TRUE(WriteSlotBlock(f.rack_path, 5, sent5.get(), sizeof(CardConfig)));
  f.ui.QueueAnswer(Button::kYes);
  f.Main().Dispatch(kCmdRackReceiveAll);
  EXPECT_TRUE(f.ui.Errors().empty()) << f.ui.Errors().front();
  EXPECT_STRNE(f.OnFile(5)->location, "changed on file only");
  EXPECT_EQ(f.OnFile(5)->download_time, sent5->download_time);
}

}  // namespace
}  // namespace rz
