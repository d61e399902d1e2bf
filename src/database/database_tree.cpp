// Filling the database tree.
#include "database/database_tree.h"

#include <memory>
#include <optional>

#include "base/fixed_text.h"
#include "base/messages.h"
#include "database/database_paths.h"
#include "database/monitored_points.h"
#include "database/rack_file.h"
#include "database/record_files.h"

namespace rz {
namespace {

// One editor entry: its text number in ZDUCMessages, the value that text is formatted with (0 for
// none), and the command it sends.
struct EntrySpec {
  int message;
  int value;
  int command;
};

// A group has its own text and command, plus its entries as children.
struct GroupSpec {
  int message;
  int command;
  std::vector<EntrySpec> entries;
};

// Built once on first use. The last group starts empty and gets twelve entries from the loops
// below.
const std::vector<GroupSpec>& CardGroups() {
  static const std::vector<GroupSpec> groups = [] {
    std::vector<GroupSpec> made = {
        {22, 0, {{211, 0, 10016}, {181, 0, 10017}}},
        {134, 0, {{226, 0, 10006}, {227, 0, 10007}, {228, 0, 10008}, {229, 0, 10009},
                  {232, 0, 10010}, {233, 0, 10011}}},
        {281, 0, {{282, 0, 10030}, {283, 0, 10031}}},
        {296, 10042, {}},
    };
    // Message 320 with n = 1..8 gets commands 10079 to 10086; n = 1 gives 10079.
    for (int n = 1; n <= 8; ++n) made.back().entries.push_back({320, n, 10078 + n});
    // Message 321 with n = 1..4 continues with commands 10087 to 10090.
    for (int n = 1; n <= 4; ++n) made.back().entries.push_back({321, n, 10086 + n});
    return made;
  }();
  return groups;
}

// A value of 0 leaves the text unformatted; a missing message gives an empty text.
std::string ZducText(int number, int value) {
  const std::string text = MessageOr(kZducMessages, number, "");
  return value == 0 ? text : FormatMessage(text, value);
}

TreeItem EditorItem(ItemKind kind, int message, int value, int command) {
  TreeItem item;
  item.kind = kind;
  item.message = message;
  item.message_value = value;
  item.command = command;
  item.text = ZducText(message, value);
  return item;
}

// An unreadable rack shows its message and gives no item, so AddRacks leaves it out.
std::optional<TreeItem> RackItem(const std::string& path) {
  auto record = std::make_unique<RackRecord>();
  if (!ReadRackRecord(path, *record)) {
    ShowMessage(kCpucMessages, kMsgRackUnreadable);
    return std::nullopt;
  }
  TreeItem item;
  item.kind = ItemKind::kRack;
  item.text = GetText(record->name);
  item.description = GetText(record->description);
  // Only slots that hold a block with board kind ZDU-4 get a card item; other blocks do not appear
  // in the tree.
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (HasBlock(*record, slot) && record->slots[slot].board_kind == kBoardZdu4) {
      item.children.push_back(CardItem(slot));
    }
  }
  return item;
}

void AddRacks(const std::string& area, const std::string& database, TreeItem& parent) {
  // Racks appear in the sorted order of RackNames.
  for (const std::string& rack : RackNames(area, database)) {
    if (auto item = RackItem(RackPath(area, database, rack))) {
      parent.children.push_back(std::move(*item));
    }
  }
}

void AddStations(const std::string& area, const std::string& database, TreeItem& parent) {
  for (const std::string& station : StationNames(area, database)) {
    const auto record = ReadStationRecord(StationRecordPath(area, database, station));
    // An unreadable station is reported and skipped; the next station is still read.
    if (!record) {
      ShowMessage(kCpucMessages, kMsgStationUnreadable);
      continue;
    }
    TreeItem station_item;
    station_item.kind = ItemKind::kStation;
    station_item.text = GetText(record->name);
    station_item.description = GetText(record->description);
    for (const std::string& machine_name : MachineNames(area, database, station)) {
      const auto machine = ReadMachine(MachinePath(area, database, station, machine_name));
      // An unreadable machine is reported and left out, but its station stays.
      if (!machine) {
        ShowMessage(kCpucMessages, kMsgMachineUnreadable);
        continue;
      }
      TreeItem machine_item;
      machine_item.kind = ItemKind::kMachine;
      machine_item.text = GetText(machine->record.name);
      machine_item.description = GetText(machine->record.description);
      // A machine whose setting_a is 0 is drawn in the alternate colour.
      machine_item.alternate = machine->record.setting_a == 0;
      station_item.children.push_back(std::move(machine_item));
    }
    // The station starts expanded only when it has at least one machine.
    station_item.expanded = !station_item.children.empty();
    parent.children.push_back(std::move(station_item));
  }
}

}  // namespace

// Every card gets the same groups and entries; only the slot and the slot text differ. The text
// falls back to "Slot %d" formatted with the slot.
TreeItem CardItem(int slot) {
  TreeItem card;
  card.kind = ItemKind::kCard;
  card.slot = slot;
  card.text = MessageOr(kCpucMessages, kMsgCardItem, "Slot %d", slot);
  for (const GroupSpec& group : CardGroups()) {
    TreeItem group_item = EditorItem(ItemKind::kEditorGroup, group.message, 0, group.command);
    for (const EntrySpec& entry : group.entries) {
      group_item.children.push_back(
          EditorItem(ItemKind::kEditorEntry, entry.message, entry.value, entry.command));
    }
    card.children.push_back(std::move(group_item));
  }
  return card;
}

// Databases come in the sorted folder order.
std::vector<TreeItem> FillTree(const std::string& area, TreeView view) {
  std::vector<TreeItem> tree;
  for (const std::string& folder : ListEntries(area, kDatabaseSuffix, EntryType::kFolder)) {
    const DatabaseRecord record = ReadDatabaseRecord(area, folder);
    TreeItem item;
    item.kind = ItemKind::kDatabase;
    // The shown text comes from the database record, not from the folder name.
    item.text = GetText(record.name);
    item.description = GetText(record.description);
    // "Plant.db" gives "Plant", the name the path helpers expect.
    const std::string database = WithoutSuffix(folder, kDatabaseSuffix);
    // Any view other than kArchitectural shows stations and machines.
    if (view == TreeView::kArchitectural) {
      AddRacks(area, database, item);
    } else {
      AddStations(area, database, item);
    }
    tree.push_back(std::move(item));
  }
  return tree;
}

// The points are built only to be counted and then discarded. The result is false when building
// fails or yields no points.
bool PlantViewAllowed(const std::string& area, const std::string& database) {
  std::vector<MonitoredPoint> points;
  return BuildMonitoredPoints(area, database, points) && !points.empty();
}

}  // namespace rz
