// Davudar's window against simulated cards: a rack CPU (racksim, counting
// live values) gives each output's value from the slot block; a serial card
// (cardsim on port 1) gives its status words; a rack that is not there gives
// one message and a red line, not a message a second.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBrowser>

#include "base/fixed_text.h"
#include "base/message_table.h"
#include "comms/download.h"
#include "mkdefault/default_config.h"
#include "comms/serial_route.h"
#include "output_bar.h"
#include "outputs_window.h"
#include "rackmon/connection_table.h"
#include "rackmon/network_route.h"
#include "support/cardsim_process.h"
#include "support/message_fixture.h"
#include "support/racksim_process.h"
#include "support/recording_ui.h"
#include "ui/gui_support.h"
#include "ui/help_system.h"

namespace rz {
namespace {

// Registering the environment during static initialisation creates the one QApplication before any
// test runs; the pointer is kept only to make that call.
[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new test::QtEnvironment);

// The slot that the record is downloaded into and the windows ask for; the refusal test asks for
// slot 6 instead.
constexpr int kSlot = 5;

// A new card's record with function 1's outputs at full scale 16383, so
// that a value equals its word, and the alert level of output 1 at 100.
CardConfig Record() {
  // Starts from the default record and changes only what the tests read back.
  CardConfig config = MakeDefaultConfig();
  config.slot_number = kSlot;
  config.vib_proc[0].kind = 4;  // a position function: no filter to compute
  // Every output of function 1 is marked used, takes its input's unit and gets full scale 16383.
  for (int o = 0; o < kOutputsPerChannel; ++o) {
    config.vib_proc[0].out[o].used = 1;
    config.vib_proc[0].out[o].unit = config.vib_input[config.vib_proc[0].input].unit;
    config.vib_proc[0].out[o].fsd = 16383;
  }
  // Only output 1 has an alert level, so BRG1 X turns yellow once its value passes 100.
  config.vib_proc[0].out[0].alarm[kAlertHigh] = LevelAlarm{100, 0, 0, 1, 0};
  SetText(config.out_tag[0], "BRG1 X");
  SetText(config.out_tag[1], "BRG1 Y");
  return config;
}

bool Download(CardConfig config, CardRoute& route) {
  DownloadOptions options;
  options.real_card = true;
  // A fixed clock makes every download the same on every run.
  options.clock = [] { return 1700000000; };
  return static_cast<bool>(DownloadConfig(config, route, options));
}

class DavudarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tables are cleared first so none left by an earlier test answers the lookups.
    MessageTables::Instance().Clear();
    // The texts are "M" plus the number and its arguments, so the assertions can tell which
    // message appeared and with which values.
    cpuc_ = test::NumberedMessages({1373}, {{1371, "M1371 %d %s"}, {1374, "M1374 %s"}, {1372, "M1372 %d %s"},
                                            {1310, "M1310"},
                                            {171, "M171 %s"}, {173, "M173 %s"}});
    zduc_ = test::NumberedMessages({197}, {{1074, "M1074 %d"}});
    // Every zduc entry without a number is filled with its own number and a text such as "M42?"
    // for entry 42, so an unexpected message still names its number.
    for (size_t n = 1; n <= zduc_.size(); ++n)
      if (zduc_[n - 1].number == 0) zduc_[n - 1] = {static_cast<int>(n), "M" + std::to_string(n) + "?"};
    MessageTables::Instance().Open(kCpucMessages, &cpuc_);
    MessageTables::Instance().Open(kZducMessages, &zduc_);
    // A 1.5 s call timeout keeps the tests against an absent rack short.
    ConnectionTable::Instance().SetCallTimeout(std::chrono::milliseconds(1500));
  }
  void TearDown() override {
    // Closing every rack connection after each test keeps one test's connection out of the next.
    ConnectionTable::Instance().CloseAllRacks();
    MessageTables::Instance().Clear();
  }
  // Gives the bar whose output has this tag, or nullptr when none matches.
  static OutputBar* Bar(OutputsWindow& window, const std::string& tag) {
    for (OutputBar* bar : window.Bars())
      if (bar->Output().tag == tag) return bar;
    return nullptr;
  }
  QString StateText(OutputsWindow& window) {
    return window.findChild<QLabel*>("CardState")->text();
  }

  MessageEntries cpuc_;
  MessageEntries zduc_;
  test::RecordingUi ui_;
};

TEST_F(DavudarTest, NetworkRackShowsTheSlotsOutputValuesAndFollowsThem) {
  // Network tests are skipped when no port mapper can be had.
  if (!test::EnsurePortMapper()) GTEST_SKIP() << "no port mapper";
  test::RacksimProcess rack({"--pattern", "counting"});
  ASSERT_TRUE(rack.Ok()) << rack.Error();
  NetworkRoute route("127.0.0.2", kSlot);
  ASSERT_TRUE(Download(Record(), route)) << testing::PrintToString(ui_.Errors());

  // The third field is 0 for this rack over the network; the serial test passes 1 with RZ_COM1
  // set.
  OutputsWindow window({"127.0.0.2", "Hall B", 0, kSlot, "en"});
  window.show();
  window.Start();
  // The title is message 1372 filled with the slot and the site name.
  EXPECT_EQ(window.windowTitle(), "M1372 5 Hall B");
  ASSERT_TRUE(window.ConfigurationRead()) << testing::PrintToString(ui_.Errors());
  ASSERT_TRUE(window.Reached());
  EXPECT_TRUE(StateText(window).startsWith("M1374 "));
  OutputBar* x = Bar(window, "BRG1 X");
  OutputBar* y = Bar(window, "BRG1 Y");
  ASSERT_TRUE(x && y);

  // Slot 5, group 0: output 1 is 500 + poll number, output 2 half of it;
  // other slots and groups hold other numbers.
  const auto first = x->Reading();
  ASSERT_TRUE(first && y->Reading());
  EXPECT_GE(first->value, 500);
  EXPECT_LT(first->value, 510);
  EXPECT_EQ(y->Reading()->value, std::floor(first->value / 2));
  EXPECT_EQ(x->BarColor(), QColor(Qt::yellow)) << "above the alert level of 100";

  // A new poll reads the block again, and the counting pattern has raised the value by then.
  window.Poll();
  EXPECT_GT(x->Reading()->value, first->value);
  EXPECT_TRUE(ui_.Errors().empty()) << testing::PrintToString(ui_.Errors());
  // Lets events the window posted run before it is destroyed.
  QApplication::processEvents();
}

TEST_F(DavudarTest, RackThatIsNotThereGivesOneMessageAndARedLine) {
  if (!test::EnsurePortMapper()) GTEST_SKIP() << "no port mapper";
  OutputsWindow window({"127.0.0.2", "Hall B", 0, kSlot, "en"});
  window.show();
  window.Start();
  EXPECT_FALSE(window.ConfigurationRead());
  EXPECT_FALSE(window.Reached());
  // With no rack, the state line shows message 1371 with the slot and the site name.
  EXPECT_EQ(StateText(window), "M1371 5 Hall B");
  window.Poll();
  window.Poll();
  // The connection failure and the failed upload, once: the polls that
  // follow ask quietly.
  EXPECT_EQ(ui_.Errors(), (std::vector<std::string>{"M173 127.0.0.2", "M197"}));
  QApplication::processEvents();
}

TEST_F(DavudarTest, CardInAnotherSlotIsRefusedWithItsSlot) {
  if (!test::EnsurePortMapper()) GTEST_SKIP() << "no port mapper";
  test::RacksimProcess rack;
  ASSERT_TRUE(rack.Ok()) << rack.Error();
  // Slot 6 holds no configuration: its image names no slot 6.
  OutputsWindow window({"127.0.0.2", "Hall B", 0, 6, "en"});
  // The window is never shown; Start alone reads the configuration and reports the refusal.
  window.Start();
  EXPECT_FALSE(window.ConfigurationRead());
  // Only message 1074, with the slot asked for, is reported.
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M1074 6"});
  EXPECT_EQ(StateText(window), "M1371 6 Hall B");
}

TEST_F(DavudarTest, SerialCardShowsItsStatusWordsAndTheLevels) {
  test::CardsimProcess card({"--slot", "5", "--slot-assignment", "5"});
  ASSERT_TRUE(card.Ok()) << card.Error();
  // RZ_COM1 points port 1 at the simulated card's device for this process; it is unset at the end
  // of the test.
  setenv("RZ_COM1", card.DevicePath().c_str(), 1);
  {
    // The route is scoped so that it is destroyed before the window opens port 1.
    SerialRoute route(1);
    ASSERT_TRUE(Download(Record(), route)) << testing::PrintToString(ui_.Errors());
  }
  // An empty address with 1 in the third field selects the serial card; the language is de.
  OutputsWindow window({"", "Hall A", 1, kSlot, "de"});
  window.show();
  window.Start();
  ASSERT_TRUE(window.ConfigurationRead()) << testing::PrintToString(ui_.Errors());
  EXPECT_TRUE(window.Reached());
  OutputBar* x = Bar(window, "BRG1 X");
  ASSERT_TRUE(x);
  // The serial link has no live values: levels only, no value.
  EXPECT_FALSE(x->Reading());
  EXPECT_EQ(x->ValueText(), "---");
  ASSERT_TRUE(x->Output().alert);
  // The alert level of 100 from the downloaded record comes back read from the card.
  EXPECT_NEAR(*x->Output().alert, 100, 0.01);
  EXPECT_FALSE(window.findChild<QPlainTextEdit*>("StatusLines")->toPlainText().isEmpty());
  EXPECT_TRUE(ui_.Errors().empty()) << testing::PrintToString(ui_.Errors());
  QApplication::processEvents();
  unsetenv("RZ_COM1");
}

TEST_F(DavudarTest, CardThatComesBackIsReadAndShownWithoutMoreMessages) {
  if (!test::EnsurePortMapper()) GTEST_SKIP() << "no port mapper";
  OutputsWindow window({"127.0.0.2", "Hall B", 0, kSlot, "en"});
  window.Start();
  ASSERT_FALSE(window.ConfigurationRead());
  // Clearing drops the messages of the failed start, so the check at the end covers only the
  // recovery.
  ui_.Clear();

  test::RacksimProcess rack({"--pattern", "counting"});
  ASSERT_TRUE(rack.Ok()) << rack.Error();
  window.Poll();  // the rack answers, but slot 5 holds no configuration yet
  EXPECT_FALSE(window.ConfigurationRead());
  EXPECT_FALSE(window.Reached());
  {
    NetworkRoute route("127.0.0.2", kSlot);
    ASSERT_TRUE(Download(Record(), route)) << testing::PrintToString(ui_.Errors());
  }
  // The next poll reads the configuration downloaded since the last one.
  window.Poll();
  ASSERT_TRUE(window.ConfigurationRead());
  EXPECT_TRUE(window.Reached());
  ASSERT_TRUE(Bar(window, "BRG1 X"));
  EXPECT_TRUE(Bar(window, "BRG1 X")->Reading());
  EXPECT_TRUE(ui_.Errors().empty()) << testing::PrintToString(ui_.Errors());
}

TEST_F(DavudarTest, F1ShowsTheHelpPageInTheProgramsLanguage) {
  // The French help is opened straight from the staged file, without a RunTree.
  ASSERT_TRUE(HelpSystem::Instance().OpenPath("fr", test::StageBin() + "/help_fr.znc"));
  OutputsWindow window({"", "Hall A", 0, kSlot, "fr"});
  window.show();
  QTest::keyClick(&window, Qt::Key_F1);
  QWidget* help = HelpSystem::Instance().Window();
  ASSERT_TRUE(help);
  EXPECT_EQ(help->findChild<QTextBrowser*>("HELP_TEXT")->documentTitle(), "Davudar - Sorties de la carte");
  // The help system is a single instance, so its window is closed before other tests run.
  HelpSystem::Instance().Close();
}

}  // namespace
}  // namespace rz
