// Creating, renaming and deleting databases, stations, machines, racks and
// boards of the plant database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cardcfg/card_config.h"
#include "database/records.h"

namespace rz {

// Message numbers of CPUCMessages.
inline constexpr int kMsgWrongDrop = 34;
inline constexpr int kMsgAskDeleteDatabase = 90;
inline constexpr int kMsgAskDeleteRack = 91;
inline constexpr int kMsgRackNotCreated = 103;
inline constexpr int kMsgAskDeleteCard = 106;  // formatted with the board name
inline constexpr int kMsgPrivilegeTooLow = 140;
inline constexpr int kMsgSlotTaken = 178;
inline constexpr int kMsgStationNotCreated = 190;
inline constexpr int kMsgAskDeleteStation = 193;
inline constexpr int kMsgAskDeleteMachine = 214;
inline constexpr int kMsgMachineNotCreated = 303;

inline constexpr const char* kTextNoWorkingDirectory = "Unable to locate working directory";
inline constexpr const char* kTextDatabaseNotDeleted =
    "Unable to delete database configuration.  Most likely a file in the database "
    "configuration area is opened by an external program";
inline constexpr const char* kTextOperationFailed =
    "Unable to perform requested operation.  Most likely a file in the configuration "
    "area is currently opened by an external program";

// Each creation cuts the name to 63 characters, refuses an empty (46),
// unsafe (1120) or taken name (48, without regard to case; machines across
// every station of the database), then writes the new record.
bool CreateDatabase(const std::string& area, const std::string& name, const std::string& description);
bool CreateStation(const std::string& area, const std::string& database, const std::string& name,
                   const std::string& description);
bool CreateMachine(const std::string& area, const std::string& database, const std::string& station,
                   const std::string& name, const std::string& description);
bool CreateRack(const std::string& area, const std::string& database, const std::string& name,
                const std::string& description);

// The database window's save: a new name renames the folder (48 when
// another database has it, the literal message when the rename fails), then
// "dbinfo.db" is written with the name and description.
bool SaveDatabase(const std::string& area, const std::string& current_name,
                  const std::string& new_name, const std::string& description);

// The first slot from 3 to 14 without a block.
std::optional<int> FirstFreeSlot(const RackRecord& record);

// A configuration as it goes into a new slot: every tag emptied, no
// download time, the slot number set.
void PrepareCardForSlot(CardConfig& config, int slot);

struct NewBoard {
  int slot = -1;
  int32_t board_kind = kBoardZdu4;
  std::string description;
};

// Puts `config`, prepared for the slot, into the free slot of the rack file
// with the board's kind and description. Message 178 when the slot has a
// block already.
bool AddBoard(const std::string& rack_path, const NewBoard& board, CardConfig config);

// Copies the card of `source_slot` of one rack onto another rack as a new
// board. Needs privilege level 2 (message 140).
bool CopyCard(const std::string& source_rack_path, int source_slot,
              const std::string& target_rack_path, const NewBoard& board, int privilege_level);

// Deletions ask first (messages 90, 193, 214, 91, 106) and need a yes.
bool DeleteDatabase(const std::string& area, const std::string& name);
bool DeleteStation(const std::string& area, const std::string& database, const std::string& station);
bool DeleteMachine(const std::string& area, const std::string& database, const std::string& station,
                   const std::string& machine);
bool DeleteRack(const std::string& area, const std::string& database, const std::string& rack);
bool DeleteCard(const std::string& rack_path, int slot);

}  // namespace rz
