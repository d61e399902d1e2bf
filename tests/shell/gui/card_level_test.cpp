// The card level offscreen: a card of a rack file opened into the work
// area, its fields and point names, the leaving check, send and read on the
// simulated card, status pages in the work area, the tool bar by level and
// the serial port choice across a restart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "base/fixed_text.h"
#include "base/message_file.h"
#include "base/messages.h"
#include "base/privilege_level.h"
#include "base/search_path.h"
#include "cardcfg/cfg_file.h"
#include "database/database_operations.h"
#include "database/database_paths.h"
#include "database/database_tree.h"
#include "database/rack_file.h"
#include "database/record_files.h"
#include "mkdefault/default_config.h"
#include "shell/card_level.h"
#include "shell/card_main_window.h"
#include "shell/card_status_window.h"
#include "shell/command_codes.h"
#include "shell/menu_binder.h"
#include "shell/privilege_record.h"
#include "shell/startup_rules.h"
#include "support/recording_ui.h"
#include "ui/find_control.h"
#include "ui/gui_support.h"
#include "ui/resource_file.h"

namespace rz {
namespace {

namespace fs = std::filesystem;

// Reads one message file from the database folder of the resource directory and keeps only its
// entries. The fixture stores them as members because the message tables are opened over pointers
// to them.
MessageEntries ResourceMessages(const std::string& name) {
  return ReadMessageFileAt(std::string(RZ_RESOURCE_DIR) + "/database/" + name).entries;
}

// The card of slot 5: input 1 connected, function 1 with its first output
// tagged and claimed by machine Pump of station North; slot 7 holds a bare
// card. The rack stands in "Hall 3".
struct CardFixture {
  // Builds a plant in the run tree's configuration area and a CardLevel over it. The order
  // matters: message tables open before any text is formatted, pictures are copied before a card
  // opens, and the privilege is read only, so each test raises it itself. The language picks both
  // message files, so "de" reads msg_de.txt and cpuc_de.txt.
  explicit CardFixture(const std::string& language = "en")
      : menu(ResourceFile::Open("menu.znc")),
        zduc_entries(ResourceMessages("msg_" + language + ".txt")),
        cpuc_entries(ResourceMessages("cpuc_" + language + ".txt")) {
    // The tables hold the addresses of zduc_entries and cpuc_entries, so those members must stay
    // alive until the destructor releases the tables.
    MessageTables::Instance().Open(kZducMessages, &zduc_entries);
    MessageTables::Instance().Open(kCpucMessages, &cpuc_entries);
    AddStartSearchPath();
    fs::create_directories(tree.Root() + "/Image");
    // Zdu4.bmp is the fallback picture for the board. The same bitmap is copied again under the
    // rack-and-slot name image_R1_5.bmp, so only slot 5 finds a picture of its own.
    fs::copy_file(test::StageBin() + "/../Image/Zdu4.bmp", tree.Root() + "/Image/Zdu4.bmp");
    fs::copy_file(test::StageBin() + "/../Image/Zdu4.bmp",
                  tree.Root() + "/Image/image_R1_5.bmp");
    area = ResolveConfigurationArea();
    fs::create_directories(area);
    BuildPlant();
    SetPrivilegeLevel(kReadOnly);
    work_area.setObjectName("WORK_WINDOW");
    // The layout is parented to work_area, which owns it; the level's notebook is expected to land
    // inside this widget.
    new QVBoxLayout(&work_area);
    work_area.resize(900, 560);
    // The callback counts each request to rebuild the menus; tests read menus_changed after
    // commands that alter a menu choice.
    level = std::make_unique<CardLevel>(record, language, [this] { ++menus_changed; });
  }
  // The level is destroyed first, so its notebook and windows go while the work area and message
  // tables still exist. Any top-level window a test left visible is then closed, and the privilege
  // goes back to read only for the next test.
  ~CardFixture() {
    level.reset();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != &work_area && w->isWindow() && w->isVisible()) w->close();
    MessageTables::Instance().Release(kZducMessages);
    MessageTables::Instance().Release(kCpucMessages);
    SetPrivilegeLevel(kReadOnly);
  }

  // Each ASSERT here returns from this helper only, not from the constructor or the test that
  // called it.
  void BuildPlant() {
    ASSERT_TRUE(CreateDatabase(area, "Plant", ""));
    ASSERT_TRUE(CreateRack(area, "Plant", "R1", ""));
    rack_path = RackPath(area, "Plant", "R1");
    auto rack = std::make_unique<RackRecord>();
    ASSERT_TRUE(ReadRackRecord(rack_path, *rack));
    // Seven bytes copy the six characters of "Hall 3" plus the terminating zero; this text is what
    // E_LOCATION later shows.
    std::memcpy(rack->settings, "Hall 3", 7);
    ASSERT_TRUE(WriteRackRecord(rack_path, *rack));
    // Both cards start from the default configuration, so they differ only in the fields set
    // below.
    auto card = std::make_unique<CardConfig>(MakeDefaultConfig());
    card->slot_number = 5;
    card->vib_input[0].connected = 1;
    card->vib_proc[0].kind = 2;  // NB: no filter to design on the way to the card
    card->vib_proc[0].out[0].used = 1;
    SetText(card->out_tag[0], "PT-101");
    // This tag has no point claiming it, so its row shows the tag but dashes for station and
    // machine.
    SetText(card->out_tag[3], "PT-122");
    PutCard(5, *card);
    auto bare = std::make_unique<CardConfig>(MakeDefaultConfig());
    bare->slot_number = 7;
    PutCard(7, *bare);
    ASSERT_TRUE(CreateStation(area, "Plant", "North", ""));
    ASSERT_TRUE(CreateMachine(area, "Plant", "North", "Pump", ""));
    const std::string machine_path = MachinePath(area, "Plant", "North", "Pump");
    auto machine = ReadMachine(machine_path);
    ASSERT_TRUE(machine);
    SetText(machine->record.rack_name, "R1");
    // The single point entry is what gives row 0 of the names table its station North and machine
    // Pump.
    machine->points = {{0, 5, 0}};
    // WriteMachine reports success as an empty string.
    ASSERT_EQ(WriteMachine(machine_path, *machine), "");
  }
  // Writes one slot block into the rack file: the raw bytes of the configuration, and a
  // zero-initialised slot entry with only the board kind set.
  void PutCard(int slot, const CardConfig& config) {
    SlotEntry entry{};
    entry.board_kind = kBoardZdu4;
    ASSERT_TRUE(WriteSlotBlock(rack_path, slot, &config, sizeof config, &entry));
  }
  // Builds just the tree items the level reads, which are the database and rack by their text and
  // the card through CardItem(slot). It returns the level's answer, so the result is false when
  // the leaving check of an already open card is cancelled.
  bool Open(int slot) {
    TreeItem database;
    database.kind = ItemKind::kDatabase;
    database.text = "Plant";
    TreeItem rack;
    rack.kind = ItemKind::kRack;
    rack.text = "R1";
    return level->Open(area, database, rack, CardItem(slot), &work_area);
  }
  // The card's configuration as its slot block holds it now.
  std::unique_ptr<CardConfig> OnFile(int slot) {
    // Reads the rack file directly rather than the level's session, so a test can tell a saved
    // value from one that is only edited.
    auto config = std::make_unique<CardConfig>();
    EXPECT_TRUE(ReadSlotBlock(rack_path, slot, config.get(), sizeof(CardConfig)));
    return config;
  }
  // Returns null while no card is open; Field, Label and Cell expect an open card whose form holds
  // the named control.
  QWidget* Form() { return level->Window() ? level->Window()->Widget() : nullptr; }
  QString Field(const char* id) { return FindControl<QLineEdit>(Form(), id)->text(); }
  QString Label(const char* id) { return FindControl<QLabel>(Form(), id)->text(); }
  QString Cell(int row, int column) {
    auto* table = FindControl<QTableWidget>(Form(), "E_NAME_INFO_WIN");
    QTableWidgetItem* item = table->item(row, column);
    // An empty cell reads as an empty string.
    return item ? item->text() : QString();
  }
  // Status window texts come back in the order the recording UI captured them; empty ones are
  // skipped.
  std::vector<std::string> StatusLines() const {
    std::vector<std::string> lines;
    for (const auto& w : ui.Windows())
      if (w.type == test::RecordedWindow::Type::kStatus && !w.text.empty()) lines.push_back(w.text);
    return lines;
  }
  // A number missing from the table yields "", so an expectation on a missing message compares
  // against the empty string.
  std::string Zduc(int number) { return MessageText(kZducMessages, number).value_or(""); }
  std::string Cpuc(int number) { return MessageText(kCpucMessages, number).value_or(""); }

  test::RunTree tree;
  test::RecordingUi ui;
  std::unique_ptr<ResourceFile> menu;
  MessageEntries zduc_entries;
  MessageEntries cpuc_entries;
  std::string area;
  std::string rack_path;
  PrivilegeRecord record{};
  QWidget work_area;
  int menus_changed = 0;
  std::unique_ptr<CardLevel> level;
};

TEST(CardLevel, OpensTheCardWithItsPlaceAndPointNames) {
  CardFixture f;
  ASSERT_TRUE(f.menu);
  ASSERT_TRUE(f.Open(5));
  QTabWidget* notebook = f.level->WorkArea();
  ASSERT_TRUE(notebook);
  // The notebook is a child of work_area, and the card's form is its current page.
  EXPECT_EQ(notebook->parentWidget(), &f.work_area);
  EXPECT_EQ(notebook->currentWidget(), f.Form());
  EXPECT_EQ(f.Form()->objectName(), kCardMainWindowName);
  EXPECT_EQ(f.Field("E_LOCATION"), "Hall 3");
  EXPECT_EQ(f.Field("E_RACK"), "R1");
  EXPECT_EQ(f.Field("E_SLOT"), "5");
  EXPECT_EQ(f.Label("P_LAST_DOWNLOAD"), "Last Download:");
  const std::vector<std::vector<QString>> rows = {
      {"Channel 1 Output 1", "PT-101", "North", "Pump"},
      {"Channel 1 Output 2", "-------", "-------", "-------"},
      {"Channel 2 Output 2", "PT-122", "-------", "-------"},  // tag of no point
      {"Channels 3 and 4", "-------", "-------", "-------"},
      {"Speed Input 2", "-------", "-------", "-------"},
  };
  // These are the table rows that rows[i] describes. Rows 0 and 3 carry out_tag[0] and out_tag[3],
  // and only row 0 has a point behind it.
  const int row_of[] = {0, 1, 3, 9, 11};
  for (size_t i = 0; i < rows.size(); ++i)
    for (int column = 0; column < 4; ++column)
      EXPECT_EQ(f.Cell(row_of[i], column), rows[i][column]) << row_of[i] << "/" << column;
  EXPECT_TRUE(f.ui.Errors().empty());
}

TEST(CardLevel, PictureOfTheRackAndSlotElseTheCardsOwn) {
  CardFixture f;
  const struct {
    int slot;
    const char* file;
  } cases[] = {{5, "image_R1_5.bmp"}, {7, "Zdu4.bmp"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    // Slot 5 finds image_R1_5.bmp by its rack and slot names. Slot 7 has no such file and falls
    // back to Zdu4.bmp.
    ASSERT_TRUE(f.Open(c.slot));
    EXPECT_EQ(fs::path(f.level->Window()->PicturePath()).filename(), c.file);
    EXPECT_FALSE(FindControl<QLabel>(f.Form(), "E_MAIN_PICTURE")->pixmap().isNull());
    // Leaving between cases lets the next Open start without a save prompt, because nothing was
    // edited.
    ASSERT_TRUE(f.level->Leave());
  }
}

TEST(CardLevel, ConsistencyErrorForAnItemThatIsNoCard) {
  CardFixture f;
  TreeItem database, rack, entry;
  database.text = "Plant";
  rack.kind = ItemKind::kRack;
  rack.text = "R1";
  entry.kind = ItemKind::kEditorEntry;
  // The database item keeps its default kind and the last item is an editor entry rather than a
  // card, so Open refuses.
  EXPECT_FALSE(f.level->Open(f.area, database, rack, entry, &f.work_area));
  f.level->Entry(kCmdVibrationInput1);
  // One copy comes from the refused Open and one from Entry, which was called with no card open.
  EXPECT_EQ(f.ui.Errors(), (std::vector<std::string>{kTextCardItemNotFound, kTextCardItemNotFound}));
  EXPECT_EQ(f.work_area.findChild<QTabWidget*>(), nullptr);
}

TEST(CardLevel, LeavingWithAndWithoutSaving) {
  struct Case {
    const char* name;
    Button answer;
    bool leaves;
    const char* on_file;
  };
  const Case cases[] = {
      {"yes", Button::kYes, true, "EDITED"},
      {"no", Button::kNo, true, "PT-101"},
      {"cancel", Button::kCancel, false, "PT-101"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh fixture for each case, so out_tag[0] on file starts as PT-101 every time.
    CardFixture f;
    ASSERT_TRUE(f.Open(5));
    // Editing the session's configuration in place gives the level an unsaved change without going
    // through a form.
    SetText(f.level->Session().Config().out_tag[0], "EDITED");  // as an editor would
    f.ui.QueueAnswer(c.answer);
    // With yes the card is saved and then left; with no it is left and the file is not written;
    // with cancel the card stays open and the file is untouched.
    EXPECT_EQ(f.level->Leave(), c.leaves);
    EXPECT_EQ(GetText(f.OnFile(5)->out_tag[0]), c.on_file);
    // A card that is left takes its windows out of the work area.
    EXPECT_EQ(f.work_area.findChild<QTabWidget*>() != nullptr, !c.leaves);
    // All three cases record the save prompt first, including the cancelled one.
    ASSERT_EQ(f.ui.Windows().front().type, test::RecordedWindow::Type::kPrompt);
    EXPECT_EQ(f.ui.Windows().front().text, f.Zduc(kMsgAskSaveCard));
  }
}

TEST(CardLevel, OpeningAnotherCardChecksTheOpenOneFirst) {
  CardFixture f;
  ASSERT_TRUE(f.Open(5));
  SetText(f.level->Session().Config().out_tag[0], "EDITED");
  f.ui.QueueAnswer(Button::kCancel);
  // The cancelled prompt keeps slot 5 open with its form. The yes answer below writes slot 5
  // before slot 7 opens, and slot 7 opens in the same single notebook.
  EXPECT_FALSE(f.Open(7));
  EXPECT_EQ(f.level->Session().Slot(), 5);
  EXPECT_EQ(f.Field("E_SLOT"), "5");
  f.ui.QueueAnswer(Button::kYes);
  ASSERT_TRUE(f.Open(7));
  EXPECT_EQ(f.Field("E_SLOT"), "7");
  EXPECT_EQ(GetText(f.OnFile(5)->out_tag[0]), "EDITED");
  EXPECT_EQ(f.work_area.findChildren<QTabWidget*>().size(), 1);
}

TEST(CardLevel, SaveNeedsTheMasterLevelAndWritesTheSlot) {
  CardFixture f;
  ASSERT_TRUE(f.Open(5));
  SetText(f.level->Session().Config().out_tag[0], "SAVED");
  SetPrivilegeLevel(kUser);
  f.level->Dispatch(kCmdSave);
  // At the user level the save is refused with Cpuc(140) and nothing is written. At the master
  // level the edit is written and the changed flag clears, and the error count stays at one.
  EXPECT_EQ(f.ui.Errors(), std::vector<std::string>{f.Cpuc(140)});
  EXPECT_EQ(GetText(f.OnFile(5)->out_tag[0]), "PT-101");
  SetPrivilegeLevel(kMaster);
  f.level->Dispatch(kCmdSave);
  EXPECT_EQ(GetText(f.OnFile(5)->out_tag[0]), "SAVED");
  EXPECT_FALSE(f.level->Session().Changed());
  EXPECT_EQ(f.ui.Errors().size(), 1u);
}

TEST(CardLevel, SendToTheSimulatedCardAndReadItBack) {
  CardFixture f;
  ASSERT_TRUE(f.Open(5));
  // Read only may not send.
  f.level->Dispatch(kCmdSendCfg);
  // The send is refused with the same Cpuc(140) text as a save below the master level, and no
  // status line appears.
  EXPECT_EQ(f.ui.Errors(), std::vector<std::string>{f.Cpuc(140)});
  EXPECT_TRUE(f.StatusLines().empty());

  SetPrivilegeLevel(kUser);
  f.ui.Clear();
  f.level->Dispatch(kCmdSendCfg);
  EXPECT_TRUE(f.ui.Errors().empty());
  // A send at the user level shows two status lines: Cpuc(158) formatted with slot 5, then
  // Zduc(453).
  EXPECT_EQ(f.StatusLines(), (std::vector<std::string>{
                                 FormatMessage(f.Cpuc(158), 5), f.Zduc(453)}));
  // The send stamps download_time in the session. The label then shows the time after "Last
  // Download:" and two spaces.
  const int32_t sent_at = f.level->Session().Config().download_time;
  EXPECT_NE(sent_at, 0);
  EXPECT_NE(f.Label("P_LAST_DOWNLOAD"), "Last Download:");
  EXPECT_TRUE(f.Label("P_LAST_DOWNLOAD").startsWith("Last Download:  "));

  // The card gives back what it was sent: the edit made since goes, once
  // the user declines to save it first.
  SetText(f.level->Session().Config().out_tag[0], "EDITED");
  f.ui.Clear();
  // The read first asks whether to save the pending edit; no drops the edit instead of writing it.
  f.ui.QueueAnswer(Button::kNo);
  f.level->Dispatch(kCmdReadCfg);
  EXPECT_TRUE(f.ui.Errors().empty());
  EXPECT_EQ(f.StatusLines(), (std::vector<std::string>{
                                 FormatMessage(f.Cpuc(159), 5), f.Zduc(454)}));
  EXPECT_EQ(GetText(f.level->Session().Config().out_tag[0]), "PT-101");
  // The configuration read back is the one sent, so it carries the same download_time.
  EXPECT_EQ(f.level->Session().Config().download_time, sent_at);
  EXPECT_EQ(f.Cell(0, 1), "PT-101");
  EXPECT_EQ(GetText(f.OnFile(5)->out_tag[0]), "PT-101");  // No saved nothing
  // Over the send and the read together, the menu rebuild callback ran once.
  EXPECT_EQ(f.menus_changed, 1);
}

TEST(CardLevel, ReadFailureShowsItsMessages) {
  CardFixture f;
  // The simulated card in slot 7 was never sent a configuration: its image
  // says slot 0, which is not the card's.
  ASSERT_TRUE(f.Open(7));
  f.level->Dispatch(kCmdReadCfg);
  // The failed read shows Zduc(1074) with slot 7, then Cpuc(160), and the session keeps its own
  // slot number 7.
  EXPECT_EQ(f.ui.Errors(), (std::vector<std::string>{FormatMessage(f.Zduc(1074), 7),
                                                     f.Cpuc(160)}));
  EXPECT_EQ(f.level->Session().Config().slot_number, 7);
}

// A serial port whose device does not exist: every exchange fails at once.
TEST(CardLevel, FailedExchangesShowTheirMessagesAndChangeNothing) {
  CardFixture f;
  ASSERT_TRUE(f.Open(5));
  ::setenv("RZ_COM1", (f.tree.Root() + "/no-such-device").c_str(), 1);
  f.level->Dispatch(kCmdSerialCom1);
  // The user level lets the send pass the privilege check and reach the port.
  SetPrivilegeLevel(kUser);
  const struct {
    int command;
    std::vector<int> zduc_errors;
  } cases[] = {
      {kCmdSendCfg, {197, 513}},              // the slot check cannot read the card
      {kCmdGlobalStatus, {197}},
      {kCmdSystemIdentification, {197}},
      {kCmdFurtherStatus, {197}},
      {kCmdCardIdentification, {197}},        // card command 22
      {kCmdDebugOperations, {197}},           // card command 23
  };
  // For each command the errors must be exactly those listed; the notebook keeps only the card's
  // page, download_time stays 0 and no change is recorded.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    f.ui.Clear();
    f.level->Dispatch(c.command);
    std::vector<std::string> expected;
    for (int number : c.zduc_errors) expected.push_back(f.Zduc(number));
    EXPECT_EQ(f.ui.Errors(), expected);
    EXPECT_EQ(f.level->WorkArea()->count(), 1);
    EXPECT_EQ(f.level->Session().Config().download_time, 0);
    EXPECT_FALSE(f.level->Session().Changed());
  }
  ::unsetenv("RZ_COM1");
}

TEST(CardLevel, CommandsThatOpenWindowsOfTheirOwn) {
  CardFixture f;
  ASSERT_TRUE(f.Open(5));
  const struct {
    int command;
    const char* window;
  } cases[] = {{kCmdSummary, "SummaryWindow"}, {kCmdDebugRead, "DebugRead"},
               {kCmdDebugWrite, "DebugWrite"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    // These commands open top-level windows, found here by object name; the fixture destructor
    // closes them again.
    f.level->Dispatch(c.command);
    QWidget* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == c.window && w->isVisible()) shown = w;
    EXPECT_TRUE(shown);
  }
  f.level->Dispatch(kCmdInvalidItem);
  // Exactly one message window is recorded for kCmdInvalidItem, with text Zduc(132) and title
  // Zduc(193).
  ASSERT_EQ(f.ui.Windows().size(), 1u);
  EXPECT_EQ(f.ui.Windows()[0].text, f.Zduc(132));
  EXPECT_EQ(f.ui.Windows()[0].title, f.Zduc(193));
}

// Object names of the notebook's pages in tab order.
std::vector<QString> PageNames(QTabWidget* notebook) {
  std::vector<QString> names;
  for (int i = 0; i < notebook->count(); ++i) names.push_back(notebook->widget(i)->objectName());
  return names;
}

TEST(CardLevel, StatusAndIdentificationFillTheWorkArea) {
  CardFixture f;
  ASSERT_TRUE(f.Open(5));
  QTabWidget* notebook = f.level->WorkArea();
  // Nothing to repeat yet.
  f.level->Dispatch(kCmdRefresh);
  // Refresh with no status or identification page yet adds nothing.
  EXPECT_EQ(notebook->count(), 1);

  f.level->Dispatch(kCmdGlobalStatus);
  auto* status = qobject_cast<QListWidget*>(notebook->currentWidget());
  ASSERT_TRUE(status);
  EXPECT_EQ(status->objectName(), kCardStatusWindowName);
  EXPECT_EQ(status->item(0)->text(), "Global Status: 0x0005");
  // The status list becomes a page of the notebook, not a window of its own.
  EXPECT_FALSE(status->isWindow());

  f.level->Dispatch(kCmdSystemIdentification);
  QWidget* ident = notebook->currentWidget();
  EXPECT_EQ(ident->objectName(), "SystemIdentification");
  EXPECT_FALSE(ident->isWindow());
  EXPECT_EQ(FindControl<QLineEdit>(ident, "E_SERIAL_NUMBER")->text(), "ABCDEF");
  // These values come from the simulated card.
  EXPECT_EQ(FindControl<QLineEdit>(ident, "E_JUC_SLN")->text(), "Slot Number: 2");

  // The latches open in their own window, with its forms from Rz300.znc;
  // the work area keeps its pages.
  const std::unique_ptr<ResourceFile> rz300 = ResourceFile::Open("Rz300.znc");
  ASSERT_TRUE(rz300);
  f.level->Dispatch(kCmdFurtherStatus);
  // The QPointer becomes null once the window is deleted, which is how the test sees the old latch
  // window was replaced.
  QPointer<StatusLatchWindow> latches = f.level->Editors().Latches();
  ASSERT_TRUE(latches);
  EXPECT_TRUE(latches->isWindow());
  EXPECT_TRUE(latches->isVisible());

  // Refresh reads the latches again: the window is replaced, not added.
  f.level->Dispatch(kCmdRefresh);
  // After the refresh, the three pages are still there once each and in this order, and the
  // identification page at index 2 stays current.
  EXPECT_EQ(PageNames(notebook), (std::vector<QString>{kCardMainWindowName, kCardStatusWindowName,
                                                       "SystemIdentification"}));
  EXPECT_TRUE(f.level->Editors().Latches());
  EXPECT_FALSE(latches);
  EXPECT_EQ(notebook->currentIndex(), 2);
  EXPECT_TRUE(f.ui.Errors().empty());
  notebook->setCurrentIndex(2);
  // Showing and processing events runs layout and painting once offscreen.
  f.work_area.show();
  QApplication::processEvents();
}

TEST(CardLevel, ToolBarHasSendCfgFromTheUserLevelOn) {
  CardFixture f;
  ASSERT_TRUE(f.Open(5));
  QMenuBar menu_bar;
  QToolBar tool_bar;
  MenuBinder binder(&menu_bar, &tool_bar, [&](int command) { f.level->Dispatch(command); });
  const struct {
    int level;
    bool send;
  } cases[] = {{kReadOnly, false}, {kUser, true}, {kSuper, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    MenuContext context;
    context.level = c.level;
    // The binder renders the level's menus for each level. The tool bar keeps four fixed buttons,
    // with SendCfg appended from kUser on, and Save is enabled exactly when the level is at least
    // kMaster.
    binder.Render(f.level->Menus(context));
    std::vector<QString> buttons;
    for (QAction* action : tool_bar.actions()) buttons.push_back(action->objectName());
    std::vector<QString> expected = {"Save", "Summary", "Davudar", "Refresh"};
    if (c.send) expected.push_back("SendCfg");
    EXPECT_EQ(buttons, expected);
    EXPECT_EQ(binder.ToolAction(kCmdSave)->isEnabled(), c.level >= kMaster);
  }
  // The card commands are offered in the communication menu.
  ASSERT_TRUE(binder.MenuAction(kCmdReadCfg));
  ASSERT_TRUE(binder.MenuAction(kCmdGlobalStatus));
  // The triggered action goes through the binder's callback into Dispatch, which opens the status
  // page.
  binder.MenuAction(kCmdGlobalStatus)->trigger();
  EXPECT_EQ(f.level->WorkArea()->currentWidget()->objectName(), kCardStatusWindowName);
}

TEST(CardLevel, SerialPortChoiceSurvivesARestart) {
  {
    CardFixture f;
    ASSERT_TRUE(f.Open(5));
    f.level->Dispatch(kCmdSerialCom3);
    // Choosing COM3 stores 3 in the shared record and asks once for a menu rebuild.
    EXPECT_EQ(f.record.serial_port, 3);
    EXPECT_EQ(f.menus_changed, 1);
    // The program writes the record when it ends.
    ASSERT_TRUE(WritePrivilegeFile(f.record));
    // The record read back from the file is handed to a new level built without a work area or
    // callback.
    const PrivilegeFileResult next_run = ReadPrivilegeFile();
    PrivilegeRecord record = next_run.record;
    CardLevel restarted(record, "en");
    QMenuBar menu_bar;
    QToolBar tool_bar;
    MenuBinder binder(&menu_bar, &tool_bar, [](int) {});
    binder.Render(restarted.Menus(MenuContext{}));
    // The loop assumes the serial commands are consecutive numbers from kCmdSerialNone to
    // kCmdSerialCom4; only COM3 may come back checked.
    for (int command = kCmdSerialNone; command <= kCmdSerialCom4; ++command) {
      QAction* action = binder.MenuAction(command);
      ASSERT_TRUE(action) << command;
      EXPECT_EQ(action->isChecked(), command == kCmdSerialCom3) << command;
    }
  }
}

TEST(CardLevel, ExportAndImportTheCardsCfg) {
  CardFixture f;
  ASSERT_TRUE(f.Open(5));
  SetPrivilegeLevel(kSuper);
  const std::string file = f.tree.Root() + "/card5.cfg";
  // The queued name has no extension; the export adds .cfg, as the exists check on file shows.
  f.ui.QueueFile(f.tree.Root() + "/card5");
  f.level->Dispatch(kCmdExportCard);
  ASSERT_TRUE(fs::exists(file));
  // Exporting leaves the session unchanged.
  EXPECT_FALSE(f.level->Session().Changed());

  // Into the bare card of slot 7: the file's settings, but no tags and the
  // card's own slot.
  ASSERT_TRUE(f.level->Leave());
  ASSERT_TRUE(f.Open(7));
  f.ui.QueueFile(file);
  // The import into slot 7 takes the file's settings, keeps the card's own slot number and no
  // tags, and marks the session changed.
  f.level->Dispatch(kCmdImportCard);
  const CardConfig& card = f.level->Session().Config();
  EXPECT_EQ(card.vib_proc[0].kind, 2);
  EXPECT_EQ(GetText(card.out_tag[0]), "");
  EXPECT_EQ(card.slot_number, 7);
  EXPECT_EQ(f.Field("E_SLOT"), "7");
  EXPECT_EQ(f.Cell(0, 1), "-------");
  EXPECT_TRUE(f.level->Session().Changed());
  // A cancelled choice changes nothing.
  f.level->Dispatch(kCmdImportCard);
  EXPECT_TRUE(f.ui.Errors().empty());
}

class CardWindowLanguage : public ::testing::TestWithParam<const char*> {};

// Every label of the card window in the language's own words, none cut.
TEST_P(CardWindowLanguage, LabelsAreTranslatedAndFitTheirPlace) {
  // Runs once per language with its own fixture, checking the texts against that language's
  // tables.
  CardFixture f(GetParam());
  ASSERT_TRUE(f.Open(5));
  f.work_area.show();
  QApplication::processEvents();
  const struct {
    const char* id;
    int message;
  } labels[] = {{"P_LOCATION", 339}, {"P_RACK", 340}, {"P_SLOT", 341}};
  for (const auto& l : labels) {
    QLabel* label = FindControl<QLabel>(f.Form(), l.id);
    EXPECT_EQ(label->text().toStdString(), f.Zduc(l.message)) << l.id;
  }
  EXPECT_EQ(FindControl<QGroupBox>(f.Form(), "P_RACK_INFO")->title().toStdString(), f.Zduc(614));
  EXPECT_EQ(f.Label("P_LAST_DOWNLOAD").toStdString(), f.Zduc(335) + ":");
  // In English these two cells are "Channel 1 Output 1" and "Speed Input 2".
  EXPECT_EQ(f.Cell(0, 0).toStdString(), FormatMessage(f.Zduc(1088), 1, 1));
  EXPECT_EQ(f.Cell(11, 0).toStdString(), FormatMessage(f.Zduc(178), 2));
  auto* table = FindControl<QTableWidget>(f.Form(), "E_NAME_INFO_WIN");
  EXPECT_EQ(table->horizontalHeaderItem(2)->text().toStdString(), f.Zduc(1117));
  // A label narrower than its size hint would show cut text; empty labels are skipped.
  for (QLabel* label : f.Form()->findChildren<QLabel*>()) {
    if (label->text().isEmpty()) continue;
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
  }
  // The first three header sections must be at least as wide as their hints.
  for (int column = 0; column < 3; ++column)
    EXPECT_GE(table->horizontalHeader()->sectionSize(column),
              table->horizontalHeader()->sectionSizeHint(column))
        << column;
}

// Each of the three languages runs the whole test.
INSTANTIATE_TEST_SUITE_P(Languages, CardWindowLanguage, ::testing::Values("en", "de", "fr"));

}  // namespace
}  // namespace rz
