// Creation, rename and deletion in the plant database.
#include "database/database_operations.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "base/fixed_text.h"
#include "base/messages.h"
#include "database/database_paths.h"
#include "database/names.h"
#include "database/rack_file.h"
#include "database/record_files.h"
#include "platform/file_system.h"

namespace rz {
namespace {

namespace fs = std::filesystem;

// create_directory returns false when the folder already exists, so an existing folder counts as
// failure.
bool MakeFolder(const std::string& path) {
  std::error_code error;
  return fs::create_directory(path, error) && !error;
}

// No is the default button, and only Yes returns true. With a value, the message is formatted with
// it through "%s".
bool AskYes(int number, const std::string& value = {}) {
  const std::string text = value.empty() ? MessageOr(kCpucMessages, number, "")
                                         : MessageOr(kCpucMessages, number, "%s", value);
  return Prompt(text, std::nullopt, ButtonSet::kYesNo, Button::kNo) == Button::kYes;
}

// Only an error counts as failure: a path that does not exist removes nothing and still returns
// true.
bool RemoveAll(const std::string& path) {
  std::error_code error;
  fs::remove_all(path, error);
  return !error;
}

// Gathers the machines of every station, so CreateMachine demands a name unique across the whole
// database, not only within its station.
std::vector<std::string> AllMachineNames(const std::string& area, const std::string& database) {
  std::vector<std::string> names;
  for (const std::string& station : StationNames(area, database)) {
    for (std::string& machine : MachineNames(area, database, station)) names.push_back(machine);
  }
  return names;
}

// Renames `from` to `to` through a third name, so that a change of letter
// case alone also works where names compare without regard to case.
bool RenameFolder(const std::string& from, const std::string& to) {
  std::error_code error;
  const std::string step = to + ".renaming";
  fs::rename(from, step, error);
  if (error) return false;
  // If the second step fails, the folder is moved back from the temporary name to `from`.
  fs::rename(step, to, error);
  if (error) fs::rename(step, from, error);
  return !fs::exists(step);
}

}  // namespace

bool CreateDatabase(const std::string& area, const std::string& name, const std::string& description) {
  // The name is cut first, and every check and path uses the cut form.
  const std::string cut = CutName(name);
  if (!CheckNewName(cut, DatabaseNames(area))) return false;
  // The folder is made before the record; a folder that already exists stops the creation with the
  // record message.
  if (!MakeFolder(DatabaseFolder(area, cut))) {
    ShowMessage(kCpucMessages, kMsgDatabaseRecordNotWritten);
    return false;
  }
  DatabaseRecord record{};
  SetText(record.name, cut);
  SetText(record.description, description);
  return WriteDatabaseRecord(area, cut, record);
}

bool CreateStation(const std::string& area, const std::string& database, const std::string& name,
                   const std::string& description) {
  const std::string cut = CutName(name);
  if (!CheckNewName(cut, StationNames(area, database))) return false;
  StationRecord record{};
  SetText(record.name, cut);
  SetText(record.description, description);
  // A failed folder or a failed record write shows the same message. WriteStationRecord signals
  // success with an empty string.
  if (!MakeFolder(StationFolder(area, database, cut)) ||
      !WriteStationRecord(StationRecordPath(area, database, cut), record).empty()) {
    ShowMessage(kCpucMessages, kMsgStationNotCreated);
    return false;
  }
  return true;
}

bool CreateMachine(const std::string& area, const std::string& database, const std::string& station,
                   const std::string& name, const std::string& description) {
  const std::string cut = CutName(name);
  if (!CheckNewName(cut, AllMachineNames(area, database))) return false;
  Machine machine;
  machine.record = NewMachineRecord();
  SetText(machine.record.name, cut);
  SetText(machine.record.description, description);
  // WriteMachine likewise signals success with an empty string.
  if (!WriteMachine(MachinePath(area, database, station, cut), machine).empty()) {
    ShowMessage(kCpucMessages, kMsgMachineNotCreated);
    return false;
  }
  return true;
}

bool CreateRack(const std::string& area, const std::string& database, const std::string& name,
                const std::string& description) {
  const std::string cut = CutName(name);
  if (!CheckNewName(cut, RackNames(area, database))) return false;
  auto record = std::make_unique<RackRecord>(NewRackRecord());
  SetText(record->name, cut);
  SetText(record->description, description);
  // The record is written as raw bytes of sizeof(RackRecord).
  if (!WriteFileAtomically(RackPath(area, database, cut), record.get(), sizeof(RackRecord)).ok()) {
    ShowMessage(kCpucMessages, kMsgRackNotCreated);
    return false;
  }
  return true;
}

bool SaveDatabase(const std::string& area, const std::string& current_name,
                  const std::string& new_name, const std::string& description) {
  const std::string cut = CutName(new_name);
  // The new name must pass CheckSafeName even when it equals the current one.
  if (!CheckSafeName(cut)) return false;
  // The exact comparison treats a change of letter case alone as a rename, and RenameFolder moves
  // through a third name so that such a rename also works.
  if (cut != current_name) {
    std::vector<std::string> others;
    for (const std::string& other : DatabaseNames(area)) {
      // The current database is left out of the clash check, so renaming it to a case variant of
      // its own name is not refused.
      if (!SameName(other, current_name)) others.push_back(other);
    }
    if (!CheckNewName(cut, others)) return false;
    if (!RenameFolder(DatabaseFolder(area, current_name), DatabaseFolder(area, cut))) {
      ShowError(kTextOperationFailed);
      return false;
    }
  }
  // The record is rebuilt from zero with only the name and description, under the new name.
  DatabaseRecord record{};
  SetText(record.name, cut);
  SetText(record.description, description);
  return WriteDatabaseRecord(area, cut, record);
}

std::optional<int> FirstFreeSlot(const RackRecord& record) {
  // Card slots run from 3 to 14; when all twelve hold a block there is no free slot.
  for (int slot = 3; slot <= 14; ++slot) {
    if (!HasBlock(record, slot)) return slot;
  }
  return std::nullopt;
}

// Clears the speed, vibration, output and dual-output tags, zeroes the download time and sets the
// slot number.
void PrepareCardForSlot(CardConfig& config, int slot) {
  for (SensorText& text : config.speed_text) SetText(text.tag, "");
  for (SensorText& text : config.vib_text) SetText(text.tag, "");
  for (auto& tag : config.out_tag) SetText(tag, "");
  for (auto& tag : config.dual_out_tag) SetText(tag, "");
  config.download_time = 0;
  config.slot_number = slot;
}

// `config` is taken by value, so preparing it leaves the caller's copy as it was.
bool AddBoard(const std::string& rack_path, const NewBoard& board, CardConfig config) {
  auto record = std::make_unique<RackRecord>();
  if (!ReadRackRecord(rack_path, *record)) {
    ShowMessage(kCpucMessages, kMsgRackUnreadable);
    return false;
  }
  // An invalid slot and an occupied slot show the same message.
  if (!IsSlotNumber(board.slot) || HasBlock(*record, board.slot)) {
    ShowMessage(kCpucMessages, kMsgSlotTaken);
    return false;
  }
  PrepareCardForSlot(config, board.slot);
  SlotEntry entry{};
  entry.board_kind = board.board_kind;
  SetText(entry.description, board.description);
  return WriteSlotBlock(rack_path, board.slot, &config, sizeof config, &entry);
}

bool CopyCard(const std::string& source_rack_path, int source_slot,
              const std::string& target_rack_path, const NewBoard& board, int privilege_level) {
  // A privilege level below 2 is refused before anything is read.
  if (privilege_level < 2) {
    ShowMessage(kCpucMessages, kMsgPrivilegeTooLow);
    return false;
  }
  auto config = std::make_unique<CardConfig>();
  // A source read that fails returns false without a message of its own here.
  if (!ReadSlotBlock(source_rack_path, source_slot, config.get(), sizeof(CardConfig))) return false;
  return AddBoard(target_rack_path, board, *config);
}

bool DeleteDatabase(const std::string& area, const std::string& name) {
  // The question comes first; the area is checked only after a yes.
  if (!AskYes(kMsgAskDeleteDatabase)) return false;
  std::error_code error;
  if (!fs::is_directory(area, error)) {
    ShowError(kTextNoWorkingDirectory);
    return false;
  }
  if (!RemoveAll(DatabaseFolder(area, name))) {
    ShowError(kTextDatabaseNotDeleted);
    return false;
  }
  return true;
}

bool DeleteStation(const std::string& area, const std::string& database, const std::string& station) {
  if (!AskYes(kMsgAskDeleteStation)) return false;
  if (!RemoveAll(StationFolder(area, database, station))) {
    ShowError(kTextOperationFailed);
    return false;
  }
  return true;
}

bool DeleteMachine(const std::string& area, const std::string& database, const std::string& station,
                   const std::string& machine) {
  if (!AskYes(kMsgAskDeleteMachine)) return false;
  const std::string folder = StationFolder(area, database, station);
  // Files named `machine` followed by a dot and at least one more character go: for "M1", "M1.x"
  // is removed but "M10.x" is not.
  const std::string prefix = machine + ".";
  bool removed_all = true;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string file = it->path().filename().string();
    if (file.size() <= prefix.size() || !SameName(file.substr(0, prefix.size()), prefix)) continue;
    std::error_code removed;
    // Directories are skipped. A file that cannot be removed does not stop the loop; the failure
    // is reported once at the end.
    if (!it->is_directory(removed) && !fs::remove(it->path(), removed)) removed_all = false;
  }
  if (error || !removed_all) {
    ShowError(kTextOperationFailed);
    return false;
  }
  return true;
}

bool DeleteRack(const std::string& area, const std::string& database, const std::string& rack) {
  if (!AskYes(kMsgAskDeleteRack)) return false;
  if (!RemoveFile(RackPath(area, database, rack))) {
    ShowError(kTextOperationFailed);
    return false;
  }
  return true;
}

bool DeleteCard(const std::string& rack_path, int slot) {
  // The confirmation message is filled with "ZDU-4" as its value.
  if (!AskYes(kMsgAskDeleteCard, "ZDU-4")) return false;
  return ClearSlot(rack_path, slot);
}

}  // namespace rz
