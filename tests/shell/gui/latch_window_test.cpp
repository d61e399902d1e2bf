// The card windows the card level opens from its commands: the latch words
// read from a card on COM1 into the status latch window, a failed read, the
// analog output and logic word editors on the card's record.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <cstdlib>

#include "base/messages.h"
#include "editors/analog_window.h"
#include "editors/logic_word_window.h"
#include "editors/status_latch_window.h"
#include "shell/card_level.h"
#include "support/cardsim_process.h"
#include "tree_fixture.h"

namespace rz {
namespace {

// "Plant1" with rack R1 holding a new card in slot 5, opened at the master
// level, from which the logic words are edited.
struct LatchTreeFixture : test::TreeFixture {
  LatchTreeFixture() {
    plant.Database("Plant1", "Main plant");
    plant.Card(plant.Rack("Plant1", "R1"), 5);
    Begin();
    Level(kMaster);
    Select(Item({"Plant1", "R1", "Slot 5"}));
  }
  CardLevel& Card() { return Main().Card(); }
};

int ColourOf(QWidget* window, const char* id) {
  auto* label = window->findChild<QLabel*>(id);
  return label ? label->property("rzColour").toInt() : -1;
}

TEST(LatchWindow, TheLatchesOfTheCardOnCom1OpenInTheirWindow) {
  // Channel 2 OK and in danger, card control bit 15.
  test::CardsimProcess card({"--slot", "5", "--slot-assignment", "5", "--latches",
                             "0,0x8004,0,0,0,0,0,0,0x8000"});
  ASSERT_TRUE(card.Ok()) << card.Error();
  setenv("RZ_COM1", card.DevicePath().c_str(), 1);
  LatchTreeFixture f;
  f.Main().Dispatch(kCmdSerialCom1);
  f.Main().Dispatch(kCmdFurtherStatus);
  StatusLatchWindow* window = f.Card().Editors().Latches();
  ASSERT_TRUE(window) << (f.ui.Errors().empty() ? "" : f.ui.Errors().front());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(ColourOf(window, "C1_B1"), kColourMagenta);
  EXPECT_EQ(ColourOf(window, "C1_B5"), kColourLightRed);
  EXPECT_EQ(ColourOf(window, "C1_B9"), kColourWhite);
  EXPECT_EQ(ColourOf(window, "C2_B1"), kColourWhite);
  EXPECT_EQ(ColourOf(window, "E_CONTROLS_B3"), kColourLightBlue);
  auto* counts = window->findChild<QListWidget*>("E_COUNTS");
  ASSERT_TRUE(counts);
  ASSERT_EQ(counts->count(), kLatchCounters);
  EXPECT_EQ(counts->item(0)->text(), "1");  // one sensor OK
  EXPECT_EQ(counts->item(1)->text(), "1");  // one danger
  EXPECT_EQ(counts->item(2)->text(), "0");  // no alert
  EXPECT_EQ(counts->item(4)->text(), "1");  // one card control
  EXPECT_TRUE(f.ui.Errors().empty());
  unsetenv("RZ_COM1");
}

TEST(LatchWindow, AFailedReadShows197AndNoWindow) {
  LatchTreeFixture f;
  setenv("RZ_COM1", (f.tree.Root() + "/no-such-device").c_str(), 1);
  f.Main().Dispatch(kCmdSerialCom1);
  f.ui.Clear();
  f.Main().Dispatch(kCmdFurtherStatus);
  EXPECT_FALSE(f.Card().Editors().Latches());
  EXPECT_EQ(f.ui.Errors(), (std::vector<std::string>{MessageOr(kZducMessages, 197, "")}));
  unsetenv("RZ_COM1");
}

TEST(LatchWindow, EditorCommandsOpenOneWindowEachOnTheRecord) {
  LatchTreeFixture f;
  f.Main().Dispatch(kCmdAnalogOutputs);
  QPointer<AnalogWindow> analog = f.Card().Editors().Analog();
  ASSERT_TRUE(analog);
  f.Main().Dispatch(kCmdAnalogOutputs);  // raised, not opened twice
  EXPECT_EQ(f.Card().Editors().Analog(), analog.data());

  f.Main().Dispatch(kCmdLogAlarm1 + 2);
  LogicWordWindow* logic = f.Card().Editors().LogicWord(2);
  ASSERT_TRUE(logic);
  logic->findChild<QCheckBox*>("E_BASIC_4")->click();
  logic->findChild<QPushButton*>("B_OK")->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(f.Card().Editors().LogicWord(2));
  EXPECT_EQ(f.Card().Session().Config().logic_word[2] & 0xFF, 0x08);

  // Leaving the card closes the editors still open.
  f.Select(f.Item({"Plant1"}));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(analog);
}

}  // namespace
}  // namespace rz
