// Acquisition started and stopped from the main window against racksim:
// the privilege level dropped and restored, B_STATE, the values stored,
// the event log of the open database and its page in the database window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "base/fixed_text.h"
#include "base/messages.h"
#include "database/database_paths.h"
#include "database/rack_file.h"
#include "database/rack_settings.h"
#include "database/record_files.h"
#include "rackmon/connection_table.h"
#include "rackmon/event_log.h"
#include "rackmon/storage_file.h"
#include "shell/database_window.h"
#include "shell/monitoring_control.h"
#include "support/racksim_process.h"
#include "tree_fixture.h"

namespace rz {
namespace {

using test::TreeFixture;

constexpr int kSlot = 5;
constexpr int kWaitMs = 15000;

// Database "Plant": rack R1 whose CPU is the racksim rack 127.0.0.2, its
// card in slot 5 with both speed inputs in use, claimed by machine Pump of
// station North, which stores every second. Database "Spare": one rack.
void BuildPlant(TreeFixture& f) {
  f.plant.Database("Plant");
  const std::string rack = f.plant.Rack("Plant", "R1");
  auto record = std::make_unique<RackRecord>();
  ASSERT_TRUE(ReadRackRecord(rack, *record));
  WriteRackGeneral(*record, {"hall", true, "127.0.0.2"});
  ASSERT_TRUE(WriteRackRecord(rack, *record));
  auto card = std::make_unique<CardConfig>();
  card->slot_number = kSlot;
  for (int input = 0; input < 2; ++input) {
    card->speed_input[input].source = 1;
    SetText(card->speed_text[input].tag, "SPD" + std::to_string(input + 1));
  }
  SlotEntry entry{};
  entry.board_kind = kBoardZdu4;
  ASSERT_TRUE(WriteSlotBlock(rack, kSlot, card.get(), sizeof(CardConfig), &entry));
  f.plant.Station("Plant", "North");
  f.plant.Machine("Plant", "North", "Pump");
  const std::string machine_path = MachinePath(f.Area(), "Plant", "North", "Pump");
  auto machine = ReadMachine(machine_path);
  ASSERT_TRUE(machine);
  machine->record.setting_b = 1;
  SetText(machine->record.rack_name, "R1");
  machine->points = {{kPointSpeed, kSlot, 0}, {kPointSpeed, kSlot, 1}};
  machine->record.point_count = 2;
  ASSERT_EQ(WriteMachine(machine_path, *machine), "");
  f.plant.Database("Spare");
  f.plant.Rack("Spare", "Q1");
}

std::vector<int32_t> LoggedCodes(const std::string& path) {
  std::vector<EventEntry> entries;
  EXPECT_EQ(ReadEventLog(path, entries), "");
  std::vector<int32_t> codes;
  for (const EventEntry& entry : entries) codes.push_back(entry.code);
  return codes;
}

// The values of the newest ".dat" record of Pump; empty while none is
// stored.
std::vector<float> NewestValues(const std::string& area) {
  const std::string path = StoragePath(area, "Plant", "North", "Pump", kDatMarker);
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  if (bytes.size() < kStorageHeaderSize) return {};
  int32_t count = 0, total = 0;
  std::memcpy(&count, bytes.data() + 24, 4);
  std::memcpy(&total, bytes.data() + 19040, 4);
  const size_t size = DatRecordSize(count);
  if (total < 1 || bytes.size() < kStorageHeaderSize + size * static_cast<size_t>(total)) return {};
  std::vector<float> values(static_cast<size_t>(count));
  std::memcpy(values.data(), bytes.data() + kStorageHeaderSize + size * (total - 1) + 4,
              4 * values.size());
  return values;
}

class MonitoringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::EnsurePortMapper()) GTEST_SKIP() << "no port mapper: rpcbind is not running";
    rack_ = std::make_unique<test::RacksimProcess>(std::vector<std::string>{"--state", "steady"});
    ASSERT_TRUE(rack_->Ok()) << rack_->Error();
    BuildPlant(f_);
    f_.Begin();
    f_.Main().Dispatch(kCmdPlantView);
    ASSERT_EQ(f_.SelectedText(), "Plant");
  }
  void TearDown() override {
    // The program's connection goes before the rack CPU it talks to.
    ConnectionTable::Instance().CloseAllRacks();
  }

  MainWindow& Main() { return f_.Main(); }
  QAction* Tool(int command) { return Main().Binder().ToolAction(command); }
  QWidget* Page() { return Main().Database() ? Main().Database()->Widget() : nullptr; }
  QString State() { return FindControl<QLabel>(Main().Window(), "E_STATE")->text(); }
  std::string PlantLog() const { return EventLogPath(f_.Area(), "Plant"); }
  std::string Cpuc(int number) { return MessageOr(kCpucMessages, number, ""); }

  void StartThroughButton() {
    QAction* start = Tool(kCmdStartAcquisition);
    ASSERT_TRUE(start);
    ASSERT_TRUE(start->isEnabled());
    EXPECT_EQ(start->text().toStdString(), Cpuc(207));
    start->trigger();
    ASSERT_TRUE(Main().Monitor().Running());
  }
  void StopThroughButton() {
    QAction* stop = Tool(kCmdStopAcquisition);
    ASSERT_TRUE(stop);
    ASSERT_TRUE(stop->isEnabled());
    EXPECT_EQ(stop->text().toStdString(), Cpuc(208));
    stop->trigger();
    ASSERT_FALSE(Main().Monitor().Running());
  }

  // The rack CPU outlives the program's windows.
  std::unique_ptr<test::RacksimProcess> rack_;
  TreeFixture f_;
};

TEST_F(MonitoringTest, StartedAtSuperStoresValuesAndStopRestoresEditableSuper) {
  f_.Level(kSuper);
  StartThroughButton();
  EXPECT_EQ(CurrentPrivilegeLevel(), kReadOnly);
  EXPECT_EQ(Tool(kCmdStartAcquisition), nullptr);
  EXPECT_EQ(State().toStdString(), Cpuc(kMsgAcquisitionRunning));
  // The privilege menu stays shut while acquisition runs.
  for (const Menu& menu : Main().Menus().menus) {
    if (menu.id == "PDI_PRIV") EXPECT_FALSE(menu.enabled);
  }
  EXPECT_TRUE(FindControl<QLineEdit>(Page(), "TAG")->isReadOnly());
  EXPECT_FALSE(FindControl<QPushButton>(Page(), "B_REFRESH")->isEnabled());

  // racksim's machine runs steadily: both speeds arrive, not the zeros of
  // a failed poll.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const auto values = NewestValues(f_.Area());
        return values.size() == 2 && values[0] > 0 && values[1] > 0;
      },
      kWaitMs));

  StopThroughButton();
  EXPECT_EQ(CurrentPrivilegeLevel(), kSuper);
  EXPECT_EQ(Tool(kCmdStopAcquisition), nullptr);
  EXPECT_EQ(State().toStdString(), Cpuc(kMsgAcquisitionStopped));
  EXPECT_FALSE(FindControl<QLineEdit>(Page(), "TAG")->isReadOnly());
  EXPECT_EQ(LoggedCodes(PlantLog()), (std::vector<int32_t>{kEventStopped, kEventStarted}));
  EXPECT_TRUE(f_.ui.Errors().empty());
}

TEST_F(MonitoringTest, LevelBeforeTheStartComesBack) {
  struct Case {
    int level;
    bool editable;  // the database window, from level 3 on
  };
  for (const Case c : {Case{kMaster, false}, Case{kTopLevel, true}}) {
    SCOPED_TRACE(c.level);
    // Level 4 has no command of its own: it comes over the menus of level 3.
    f_.Level(std::min(c.level, static_cast<int>(kSuper)));
    SetPrivilegeLevel(c.level);
    StartThroughButton();
    EXPECT_EQ(CurrentPrivilegeLevel(), kReadOnly);
    StopThroughButton();
    EXPECT_EQ(CurrentPrivilegeLevel(), c.level);
    EXPECT_EQ(FindControl<QLineEdit>(Page(), "TAG")->isReadOnly(), !c.editable);
  }
  EXPECT_EQ(LoggedCodes(PlantLog()),
            (std::vector<int32_t>{kEventStopped, kEventStarted, kEventStopped, kEventStarted}));
}

TEST_F(MonitoringTest, StartBelowMasterIsRefusedWith140) {
  f_.Level(kUser);
  // The button is disabled at this level; the command itself checks too.
  ASSERT_TRUE(Tool(kCmdStartAcquisition));
  EXPECT_FALSE(Tool(kCmdStartAcquisition)->isEnabled());
  Main().Dispatch(kCmdStartAcquisition);
  EXPECT_FALSE(Main().Monitor().Running());
  EXPECT_EQ(f_.ui.Errors(), std::vector<std::string>{Cpuc(140)});
  EXPECT_EQ(CurrentPrivilegeLevel(), kUser);
  EXPECT_TRUE(LoggedCodes(PlantLog()).empty());
}

TEST_F(MonitoringTest, EventPageListsTheLogNewestFirstAndRefreshesWhenStopped) {
  f_.Level(kMaster);
  auto* table = FindControl<QTableWidget>(Page(), "E_EVENTS");
  auto* refresh = FindControl<QPushButton>(Page(), "B_REFRESH");
  ASSERT_TRUE(table && refresh);
  EXPECT_EQ(table->rowCount(), 0);
  StartThroughButton();
  EXPECT_FALSE(refresh->isEnabled());
  StopThroughButton();
  ASSERT_TRUE(refresh->isEnabled());
  QTest::mouseClick(refresh, Qt::LeftButton);
  ASSERT_EQ(table->rowCount(), 2);
  EXPECT_EQ(table->item(0, 2)->text().toStdString(), Cpuc(1317));  // stopped
  EXPECT_EQ(table->item(1, 2)->text().toStdString(), Cpuc(1316));  // started
  EXPECT_EQ(table->item(0, 1)->text().toStdString(), Cpuc(1309));  // program event
  EXPECT_TRUE(table->item(0, 3)->text().isEmpty());
  // Local time of the entry, as the clock shows it.
  EXPECT_EQ(table->item(0, 0)->text().size(), 19);
}

TEST_F(MonitoringTest, LeavingTheDatabaseOrExitingStopsAcquisitionFirst) {
  f_.Level(kSuper);
  StartThroughButton();
  f_.Select(f_.Item({"Spare"}));
  EXPECT_EQ(f_.SelectedText(), "Spare");
  EXPECT_FALSE(Main().Monitor().Running());
  EXPECT_EQ(CurrentPrivilegeLevel(), kSuper);
  EXPECT_EQ(LoggedCodes(PlantLog()), (std::vector<int32_t>{kEventStopped, kEventStarted}));
  // The log follows the open database.
  EXPECT_EQ(Main().Monitor().LogDatabase(), "Spare");
  EXPECT_TRUE(std::filesystem::exists(EventLogPath(f_.Area(), "Spare")));

  f_.Select(f_.Item({"Plant"}));
  StartThroughButton();
  Main().Dispatch(kCmdExit);
  EXPECT_EQ(LoggedCodes(PlantLog()), (std::vector<int32_t>{kEventStopped, kEventStarted,
                                                           kEventStopped, kEventStarted}));
}

TEST_F(MonitoringTest, RenamingTheOpenDatabaseMovesItsLog) {
  f_.Level(kSuper);
  StartThroughButton();
  StopThroughButton();
  auto* tag = FindControl<QLineEdit>(Page(), "TAG");
  tag->setText("Works");
  Main().Dispatch(kCmdSave);
  ASSERT_EQ(f_.SelectedText(), "Works");
  EXPECT_FALSE(std::filesystem::exists(DatabaseFolder(f_.Area(), "Plant")));
  EXPECT_EQ(Main().Monitor().Log().Path(), EventLogPath(f_.Area(), "Works"));
  // The entries moved with the folder, and the next ones go there too.
  StartThroughButton();
  StopThroughButton();
  EXPECT_EQ(LoggedCodes(EventLogPath(f_.Area(), "Works")),
            (std::vector<int32_t>{kEventStopped, kEventStarted, kEventStopped, kEventStarted}));
}

}  // namespace
}  // namespace rz
