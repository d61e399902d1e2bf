// The rack window in the main window's work area: the general page saved
// with a rename, the leaving check, the rack-level send, receive and export
// against the simulated cards, the privilege gate and the bus view pages.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>

#include <QListWidget>


#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "base/fixed_text.h"
#include "support/cardsim_process.h"
#include "base/message_format.h"
#include "base/messages.h"
#include "base/privilege_level.h"
#include "database/bus_assignment.h"
#include "database/database_paths.h"
#include "database/hosts_file.h"
#include "database/rack_file.h"
#include "database/record_files.h"
#include "database/rack_settings.h"
#include "database/rack_settings2.h"
#include "reports/summary_csv.h"
#include "shell/command_codes.h"
#include "shell/main_window.h"
#include "shell/menu_binder.h"
#include "shell/rack_window.h"
#include "tree_fixture.h"

namespace rz {
namespace {

namespace fs = std::filesystem;
using test::RecordedWindow;
using test::TreeFixture;

// "Plant1" with rack R1 holding cards in slots 3 and 5, and rack R2 empty.
struct RackFixture : TreeFixture {
  explicit RackFixture(int tacho_line = 0, const std::string& language = "en")
      : TreeFixture(language) {
    plant.Database("Plant1", "Main plant");
    r1 = plant.Rack("Plant1", "R1");
    plant.Card(r1, 3);
    plant.Card(r1, 5);
    plant.Rack("Plant1", "R2");
    if (tacho_line != 0) {
      // Speed input 1 of both cards drives the same tacho line.
      for (int slot : {3, 5}) {
        auto config = OnFile(slot);
        config->speed_input[0].tacho_out = tacho_line;
        EXPECT_TRUE(WriteSlotBlock(r1, slot, config.get(), sizeof(CardConfig)));
      }
    }
    Begin();
    Level(kMaster);
  }
  std::unique_ptr<CardConfig> OnFile(int slot, const std::string& path = {}) {
    auto config = std::make_unique<CardConfig>();
    EXPECT_TRUE(ReadSlotBlock(path.empty() ? r1 : path, slot, config.get(), sizeof(CardConfig)));
    return config;
  }
  std::unique_ptr<RackRecord> RecordOnFile(const std::string& path) {
    auto record = std::make_unique<RackRecord>();
    EXPECT_TRUE(ReadRackRecord(path, *record));
    return record;
  }
  void OpenR1() {
    Select(Item({"Plant1", "R1"}));
    ASSERT_TRUE(Main().Rack());
  }
  template <typename T>
  T* Control(const char* name) {
    return Main().Rack() ? Main().Rack()->Widget()->findChild<T*>(name) : nullptr;
  }
  void Type(const char* field, const QString& text) {
    auto* edit = Control<QLineEdit>(field);
    ASSERT_TRUE(edit);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    if (text.isEmpty()) edit->clear();
  }
  std::vector<std::string> Statuses() const {
    std::vector<std::string> texts;
    for (const auto& window : ui.Windows())
      if (window.type == RecordedWindow::Type::kStatus && !window.text.empty())
        texts.push_back(window.text);
    return texts;
  }
  int Prompts() const {
    int count = 0;
    for (const auto& window : ui.Windows()) count += window.type == RecordedWindow::Type::kPrompt;
    return count;
  }
  std::string Cpuc(int number) const { return MessageText(kCpucMessages, number).value_or(""); }

  std::string r1;
};

TEST(RackWindow, OpensTheRackAndSavesTheGeneralPage) {
  RackFixture f;
  f.OpenR1();
  EXPECT_EQ(f.Control<QLineEdit>("TAG")->text(), "R1");
  // Without a rack CPU the status line says how the cards are reached and
  // the host name cannot be chosen.
  EXPECT_FALSE(f.Control<QCheckBox>("E_CPU_PRESENT")->isChecked());
  EXPECT_FALSE(f.Control<QComboBox>("E_HOSTNAME")->isEnabled());
  ASSERT_FALSE(f.Statuses().empty());
  EXPECT_EQ(f.Statuses().back(), f.Cpuc(167));

  f.Type("DESC", "Turbine hall");
  f.Type("LOCATION", "Level 2");
  f.Control<QCheckBox>("E_CPU_PRESENT")->click();
  EXPECT_TRUE(f.Control<QComboBox>("E_HOSTNAME")->isEnabled());
  QTest::keyClicks(f.Control<QComboBox>("E_HOSTNAME"), "rack-cpu-1");
  f.Main().Dispatch(kCmdSave);
  EXPECT_TRUE(f.ui.Errors().empty());

  const auto record = f.RecordOnFile(f.r1);
  EXPECT_EQ(GetText(record->description), "Turbine hall");
  const RackGeneral general = ReadRackGeneral(*record);
  EXPECT_EQ(general.location, "Level 2");
  EXPECT_TRUE(general.cpu_present);
  EXPECT_EQ(general.host_name, "rack-cpu-1");
  // The cards are untouched by a save of the page.
  EXPECT_EQ(f.OnFile(3)->slot_number, 3);
}

TEST(RackWindow, SavingANewTagRenamesTheRackFileUnlessTheNameIsRefused) {
  struct Case {
    const char* tag;
    int message;             // 0: saved
    const char* tree_text;   // the rack item afterwards
  };
  const Case cases[] = {
      {"Boiler", 0, "Boiler"},
      {"", 46, "R1"},
      {"r2", 48, "R1"},        // names compare without regard to case
      {"../R1x", 1120, "R1"},  // never a path out of the database
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    RackFixture f;
    // A machine takes its points from R1; another from R2.
    f.plant.Station("Plant1", "S1");
    for (const char* rack : {"R1", "R2"}) {
      const std::string machine = std::string("M_") + rack;
      f.plant.Machine("Plant1", "S1", machine);
      const std::string path = MachinePath(f.Area(), "Plant1", "S1", machine);
      auto record = ReadMachine(path);
      ASSERT_TRUE(record);
      SetText(record->record.rack_name, rack);
      ASSERT_TRUE(WriteMachine(path, *record).empty());
    }
    f.OpenR1();
    f.Type("TAG", c.tag);
    f.Main().Dispatch(kCmdSave);
    EXPECT_EQ(GetText(ReadMachine(MachinePath(f.Area(), "Plant1", "S1", "M_R1"))->record.rack_name),
              c.tree_text);
    EXPECT_EQ(GetText(ReadMachine(MachinePath(f.Area(), "Plant1", "S1", "M_R2"))->record.rack_name),
              "R2");
    const std::string renamed = RackPath(f.Area(), "Plant1", c.tree_text);
    if (c.message == 0) {
      EXPECT_TRUE(f.ui.Errors().empty());
      EXPECT_FALSE(fs::exists(f.r1));
      EXPECT_EQ(GetText(f.RecordOnFile(renamed)->name), c.tag);
      EXPECT_EQ(f.OnFile(5, renamed)->slot_number, 5);  // the cards moved with it
      EXPECT_TRUE(f.Item({"Plant1", "Boiler", "Slot 3"}));
    } else {
      ASSERT_EQ(f.ui.Errors().size(), 1u);
      std::string expected = f.Cpuc(c.message);
      if (c.message == 1120) expected = FormatMessage(expected, std::string(c.tag));
      EXPECT_EQ(f.ui.Errors().front(), PrepareMessageText(expected));
      EXPECT_TRUE(fs::exists(f.r1));
      EXPECT_EQ(GetText(f.RecordOnFile(f.r1)->name), "R1");
    }
    EXPECT_TRUE(f.Item({"Plant1", c.tree_text}));
  }
}

TEST(RackWindow, LeavingWithChangesAsksAndAnEmptyTagKeepsTheRack) {
  struct Case {
    const char* tag;
    Button answer;
    const char* description_on_file;
    const char* selected_after;
  };
  const Case cases[] = {
      {"R1", Button::kYes, "Changed", "R2"},
      {"R1", Button::kNo, "R1 cabinet", "R2"},
      {"", Button::kYes, "R1 cabinet", "R1"},  // refused with message 46, nothing asked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.answer == Button::kYes ? " yes" : " no"));
    RackFixture f;
    f.OpenR1();
    f.Type("DESC", "Changed");
    f.Type("TAG", c.tag);
    f.ui.QueueAnswer(c.answer);
    f.Select(f.Item({"Plant1", "R2"}));
    EXPECT_EQ(f.SelectedText().toStdString(), c.selected_after);
    EXPECT_EQ(GetText(f.RecordOnFile(f.r1)->description), c.description_on_file);
    if (*c.tag) {
      ASSERT_EQ(f.Prompts(), 1);
      for (const auto& window : f.ui.Windows())
        if (window.type == RecordedWindow::Type::kPrompt)
          EXPECT_EQ(window.text, PrepareMessageText(f.Cpuc(36)));
    } else {
      EXPECT_EQ(f.Prompts(), 0);
      ASSERT_EQ(f.ui.Errors().size(), 1u);
      EXPECT_EQ(f.ui.Errors().front(), PrepareMessageText(f.Cpuc(46)));
    }
  }
  // Unchanged: leaving asks nothing.
  RackFixture f;
  f.OpenR1();
  f.Select(f.Item({"Plant1", "R2"}));
  EXPECT_EQ(f.Prompts(), 0);
}

TEST(RackWindow, SendCfgSendsEveryCardToTheSimulationAndStampsTheirBlocks) {
  RackFixture f;
  f.OpenR1();
  f.Main().Dispatch(kCmdSerialNone);
  QAction* send = f.Main().Binder().ToolAction(kCmdRackSendAll);
  ASSERT_TRUE(send);
  send->trigger();
  EXPECT_TRUE(f.ui.Errors().empty()) << f.ui.Errors().front();
  EXPECT_NE(f.OnFile(3)->download_time, 0);
  EXPECT_NE(f.OnFile(5)->download_time, 0);
  const std::vector<std::string> statuses = f.Statuses();
  const std::vector<std::string> expected = {FormatMessage(f.Cpuc(131), std::string("R1"), 3),
                                             FormatMessage(f.Cpuc(131), std::string("R1"), 5),
                                             f.Cpuc(89)};
  ASSERT_GE(statuses.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(statuses.end() - 3, statuses.end()), expected);
}

TEST(RackWindow, ATachoLineUsedTwiceStopsTheSendBeforeAnyCard) {
  RackFixture f(3);
  f.OpenR1();
  f.Main().Dispatch(kCmdSerialNone);
  f.Main().Dispatch(kCmdRackSendAll);
  ASSERT_EQ(f.ui.Errors().size(), 1u);
  EXPECT_EQ(f.ui.Errors().front(), PrepareMessageText(FormatMessage(f.Cpuc(125), 3, 3, 1, 5, 1)));
  EXPECT_EQ(f.Statuses().back(), f.Cpuc(139));
  EXPECT_EQ(f.OnFile(3)->download_time, 0);
  EXPECT_EQ(f.OnFile(5)->download_time, 0);
}

// A rack sent and received over a serial line, with cardsim on COM1 as the
// card in slot 5. Slot 3's card answers as slot 5: its download is refused
// at the slot check (the question is cancelled) and the loop goes on, so
// slot 5 is still sent and its block written; receiving likewise fails
// slot 3 and reads slot 5 back.
TEST(RackWindow, SendAndReceiveOverASerialLineGoOnAfterAFailingCard) {
  test::CardsimProcess card({"--slot", "5", "--slot-assignment", "5"});
  ASSERT_TRUE(card.Ok()) << card.Error();
  setenv("RZ_COM1", card.DevicePath().c_str(), 1);
  RackFixture f;
  f.OpenR1();
  f.Main().Dispatch(kCmdSerialCom1);
  f.ui.QueueAnswer(Button::kCancel);  // slot 3: keep the configuration's slot
  f.Main().Dispatch(kCmdRackSendAll);
  EXPECT_EQ(f.OnFile(3)->download_time, 0);
  EXPECT_NE(f.OnFile(5)->download_time, 0);
  ASSERT_FALSE(f.ui.Errors().empty());
  EXPECT_EQ(f.Statuses().back(), f.Cpuc(89));

  auto sent5 = f.OnFile(5);
  SetText(sent5->location, "changed on file only");
  ASSERT_TRUE(WriteSlotBlock(f.r1, 5, sent5.get(), sizeof(CardConfig)));
  f.ui.Clear();
  f.ui.QueueAnswer(Button::kYes);
  f.Main().Dispatch(kCmdRackReceiveAll);
  EXPECT_EQ(f.ui.Errors().back(), PrepareMessageText(f.Cpuc(160)));  // slot 3
  EXPECT_STREQ(f.OnFile(5)->location, "");  // read back from the card
  EXPECT_EQ(f.OnFile(5)->download_time, sent5->download_time);
  EXPECT_EQ(f.Statuses().back(), f.Cpuc(88));
  unsetenv("RZ_COM1");
}

// The simulated card on port 0 is one card: after the rack was sent it holds
// the image of the last slot sent, so the first slot's read is refused by
// the card-level slot check and the loop goes on with the next slot.
TEST(RackWindow, ReceiveAsksFirstAndGoesOnAfterACardThatFails) {
  for (Button answer : {Button::kNo, Button::kYes}) {
    SCOPED_TRACE(answer == Button::kYes ? "yes" : "no");
    RackFixture f;
    f.OpenR1();
    f.Main().Dispatch(kCmdSerialNone);
    f.Main().Dispatch(kCmdRackSendAll);
    ASSERT_TRUE(f.ui.Errors().empty()) << f.ui.Errors().front();
    const auto sent3 = f.OnFile(3);
    const auto sent5 = f.OnFile(5);
    SetText(sent5->location, "changed after the send");
    ASSERT_TRUE(WriteSlotBlock(f.r1, 5, sent5.get(), sizeof(CardConfig)));
    f.ui.Clear();
    f.ui.QueueAnswer(answer);
    f.Main().Dispatch(kCmdRackReceiveAll);
    ASSERT_EQ(f.Prompts(), 1);
    for (const auto& window : f.ui.Windows())
      if (window.type == RecordedWindow::Type::kPrompt)
        EXPECT_EQ(window.text, PrepareMessageText(f.Cpuc(87)));
    if (answer == Button::kNo) {
      EXPECT_TRUE(f.Statuses().empty());
      EXPECT_STREQ(f.OnFile(5)->location, "changed after the send");
      continue;
    }
    ASSERT_FALSE(f.ui.Errors().empty());
    EXPECT_EQ(f.ui.Errors().back(), PrepareMessageText(f.Cpuc(160)));
    const std::vector<std::string> expected = {FormatMessage(f.Cpuc(132), std::string("R1"), 3),
                                               FormatMessage(f.Cpuc(132), std::string("R1"), 5),
                                               f.Cpuc(88)};
    EXPECT_EQ(f.Statuses(), expected);
    // Slot 3 stays as it was; slot 5 holds the card's image again.
    EXPECT_EQ(std::memcmp(f.OnFile(3).get(), sent3.get(), sizeof(CardConfig)), 0);
    EXPECT_STREQ(f.OnFile(5)->location, "");
  }
}

TEST(RackWindow, ExportWritesEveryCardAsCsvOr399WhenTheFileCannotBeWritten) {
  RackFixture f;
  f.OpenR1();
  const std::string good = f.Area() + "/Plant1_R1.csv";
  f.ui.QueueFile(good);
  f.Main().Binder().MenuAction(kCmdRackExport)->trigger();
  EXPECT_TRUE(f.ui.Errors().empty());
  EXPECT_EQ(test::ReadText(good),
            CsvBody(*f.OnFile(3)) + "\n\n" + CsvBody(*f.OnFile(5)) + "\n\n");

  f.ui.QueueFile(f.Area() + "/no such folder/x.csv");
  f.Main().Dispatch(kCmdRackExport);
  ASSERT_EQ(f.ui.Errors().size(), 1u);
  EXPECT_EQ(f.ui.Errors().front(), PrepareMessageText(MessageText(kZducMessages, 399).value_or("?")));
  // A cancelled dialog writes nothing and says nothing.
  f.ui.Clear();
  f.Main().Dispatch(kCmdRackExport);
  EXPECT_TRUE(f.ui.Errors().empty());
}

TEST(RackWindow, BelowLevelTwoThePagesAreReadOnlyAndSendIsNotOffered) {
  struct Case {
    int level;
    bool editable;
  };
  for (const Case c : {Case{kReadOnly, false}, Case{kUser, false}, Case{kMaster, true},
                       Case{kSuper, true}}) {
    SCOPED_TRACE(c.level);
    RackFixture f;
    f.OpenR1();
    f.Level(c.level);
    EXPECT_EQ(f.Control<QLineEdit>("TAG")->isReadOnly(), !c.editable);
    EXPECT_EQ(f.Control<QLineEdit>("LOCATION")->isReadOnly(), !c.editable);
    EXPECT_EQ(f.Control<QCheckBox>("E_CPU_PRESENT")->isEnabled(), c.editable);
    EXPECT_EQ(f.Control<QCheckBox>("E_HBQ_SLOT_16")->isEnabled(), c.editable);
    EXPECT_EQ(f.Control<QPushButton>("B_APPLY")->isEnabled(), c.editable);
    EXPECT_EQ(f.Control<QPushButton>("B_REMOVE")->isEnabled(), c.editable);
    EXPECT_EQ(f.Main().Binder().ToolAction(kCmdRackSendAll) != nullptr, c.editable);
    ASSERT_TRUE(f.Main().Binder().MenuAction(kCmdRackReceiveAll));
    EXPECT_EQ(f.Main().Binder().MenuAction(kCmdRackReceiveAll)->isEnabled(), c.editable);
    EXPECT_TRUE(f.Main().Binder().MenuAction(kCmdRackExport)->isEnabled());
  }
}

TEST(RackWindow, HostNamesComeFromTheHostsFile) {
  RackFixture f;
  f.tree.Write("hosts",
               "127.0.0.1 localhost\n"
               "10.1.2.3  rack-a  # turbine rack\n"
               "::1 ip6-localhost\n"
               "not an address rack-b\n");
  ::setenv(kHostsFileVariable, (f.tree.Root() + "/hosts").c_str(), 1);
  f.OpenR1();
  ::unsetenv(kHostsFileVariable);
  auto* host = f.Control<QComboBox>("E_HOSTNAME");
  QStringList offered;
  for (int i = 0; i < host->count(); ++i) offered << host->itemText(i);
  EXPECT_EQ(offered, QStringList({"localhost", "rack-a"}));
}

// The bus view: the assignment page puts a raw signal on a line pair and a
// discrete signal on a line to the marked relay cards; both trees show it.
TEST(RackWindow, BusViewAppliesAndRemovesAssignments) {
  RackFixture f;
  f.OpenR1();
  f.Control<QTabWidget>("RackNotebook")->setCurrentIndex(3);
  auto* tree = f.Control<QTreeWidget>("BUS_TREE");
  auto* slot = f.Control<QComboBox>("E_BUS_SLOT");
  auto* channel = f.Control<QSpinBox>("E_BUS_CHANNEL");
  auto* line = f.Control<QSpinBox>("E_BUS_LINE");
  auto* apply = f.Control<QPushButton>("B_APPLY");
  auto* remove = f.Control<QPushButton>("B_REMOVE");
  ASSERT_TRUE(tree && slot && channel && line && apply && remove);

  slot->setCurrentIndex(slot->findText("5"));
  channel->setValue(2);
  line->setValue(7);
  QTest::mouseClick(apply, Qt::LeftButton);
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->text(0).toStdString(), FormatMessage(f.Cpuc(123), 5, 2, 7, 39));
  EXPECT_EQ(f.Control<QLabel>("E_ASSIGNMENT")->text(), tree->topLevelItem(0)->text(0));

  // A discrete signal with no relay-card slot marked is refused (124).
  f.Control<QRadioButton>("E_DISCRETE_ATTRIB")->click();
  channel->setValue(12);
  line->setValue(4);
  EXPECT_EQ(f.Control<QLabel>("E_ASSIGNMENT")->text().toStdString(),
            FormatMessage(f.Cpuc(128), 5, 12));
  QTest::mouseClick(apply, Qt::LeftButton);
  ASSERT_EQ(f.ui.Errors().size(), 1u);
  EXPECT_EQ(f.ui.Errors().front(), PrepareMessageText(f.Cpuc(124)));
  EXPECT_EQ(tree->topLevelItemCount(), 1);

  // Slot 16 holds no card: it may be a relay card. Line 4 drives its relay 1.
  f.Control<QCheckBox>("E_HBQ_SLOT_16")->click();  // on the general page
  f.Control<QCheckBox>("E_POLARITY")->setChecked(true);
  QTest::mouseClick(apply, Qt::LeftButton);
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  QTreeWidgetItem* discrete = tree->topLevelItem(1);
  EXPECT_EQ(discrete->text(0).toStdString(), FormatMessage(f.Cpuc(130), 4, 12));
  ASSERT_EQ(discrete->childCount(), 1);
  EXPECT_EQ(discrete->child(0)->text(0).toStdString(),
            FormatMessage(f.Cpuc(129), 16, std::string("(NDE)")));

  // Saved with the record; then the raw signal is removed again.
  f.Main().Dispatch(kCmdSave);
  auto settings = std::make_unique<RackSettings2>();
  GetRackSettings2(*f.RecordOnFile(f.r1), *settings);
  EXPECT_EQ(RawPairOf(*settings, 5, 2), 7);
  EXPECT_EQ(settings->lines[4].use, static_cast<uint8_t>(LineUse::kDiscrete));
  EXPECT_TRUE(Polarity(*settings, SlotRelayEntry(16), 1));

  f.Control<QRadioButton>("E_RAW_SIGNAL_ATTRIB")->click();
  channel->setValue(2);
  QTest::mouseClick(remove, Qt::LeftButton);
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->text(0).toStdString(), FormatMessage(f.Cpuc(130), 4, 12));
  // The card tree lists the discrete line under its source card.
  auto* cards = f.Control<QTreeWidget>("CARD_TREE");
  ASSERT_EQ(cards->topLevelItemCount(), 2);
  EXPECT_EQ(cards->topLevelItem(0)->childCount(), 0);  // slot 3
  EXPECT_EQ(cards->topLevelItem(1)->childCount(), 1);  // slot 5
}

// B_JUMPER_INFO opens the page's jumper list in a status window, the same
// lines the page shows, ready to print or save.
TEST(RackWindow, JumperInfoShowsThePagesListInAStatusWindow) {
  RackFixture f;
  f.OpenR1();
  f.Control<QTabWidget>("RackNotebook")->setCurrentIndex(3);
  f.Control<QComboBox>("E_BUS_SLOT")->setCurrentIndex(f.Control<QComboBox>("E_BUS_SLOT")->findText("5"));
  f.Control<QSpinBox>("E_BUS_CHANNEL")->setValue(2);
  f.Control<QSpinBox>("E_BUS_LINE")->setValue(7);
  QTest::mouseClick(f.Control<QPushButton>("B_APPLY"), Qt::LeftButton);

  auto* juc_page = f.Control<QWidget>("InfoViewNoteJUC");
  auto* juc_slot = f.Control<QComboBox>("E_JUC_SLOT");
  ASSERT_TRUE(juc_page && juc_slot);
  juc_slot->setCurrentIndex(juc_slot->findText("5"));
  auto* list = f.Control<QListWidget>("JUC_LIST");
  std::vector<std::string> shown;
  for (int i = 0; i < list->count(); ++i) shown.push_back(list->item(i)->text().toStdString());
  ASSERT_GT(shown.size(), 2u);  // heading, rule and the pair's two jumpers

  const QWidgetList before = QApplication::topLevelWidgets();
  QTest::mouseClick(juc_page->findChild<QPushButton*>("B_JUMPER_INFO"), Qt::LeftButton);
  QWidget* status = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (!before.contains(widget) && widget->isVisible()) status = widget;
  ASSERT_TRUE(status);
  std::vector<std::string> in_window;
  for (auto* lines : status->findChildren<QListWidget*>())
    for (int i = 0; i < lines->count(); ++i) in_window.push_back(lines->item(i)->text().toStdString());
  for (const std::string& line : shown)
    EXPECT_NE(std::find(in_window.begin(), in_window.end(), line), in_window.end()) << line;
  EXPECT_NE(status->windowTitle().indexOf("5"), -1);
  status->close();
}

// Every page of the window in each language: tab titles and captions come
// from the language's own texts, none left empty.
TEST(RackWindow, PagesAreNamedInEveryLanguage) {
  for (const char* language : {"en", "de", "fr"}) {
    SCOPED_TRACE(language);
    RackFixture f(0, language);
    f.OpenR1();
    auto* note = f.Control<QTabWidget>("RackNotebook");
    ASSERT_EQ(note->count(), 6);
    const int titles[] = {74, 1193, 1194, 1184, 1195, 1196};
    for (int page = 0; page < note->count(); ++page) {
      EXPECT_EQ(note->tabText(page).toStdString(), f.Cpuc(titles[page]));
      EXPECT_FALSE(note->tabText(page).isEmpty());
    }
    for (auto* label : f.Main().Rack()->Widget()->findChildren<QLabel*>()) {
      if (label->objectName() == "E_ASSIGNMENT") continue;
      EXPECT_FALSE(label->text().isEmpty()) << label->objectName().toStdString();
    }
    EXPECT_EQ(f.Control<QLabel>("P_LOCATION")->text().toStdString(), f.Cpuc(54));
    // A picture of each page for review (RZ_SCREENSHOTS).
    for (int page = 0; page < note->count(); ++page) {
      note->setCurrentIndex(page);
      f.Main().Window()->hide();
      f.Main().Window()->show();
      QCoreApplication::processEvents();
    }
  }
}

}  // namespace
}  // namespace rz
