// Reading and writing the database, station and machine record files.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "database/records.h"

namespace rz {

inline constexpr int kMsgDatabaseRecordNotWritten = 47;

// The record of the database in `folder_name` of the area. Always succeeds:
// a missing or unreadable "dbinfo.db" gives an empty record. The name is
// the folder name without a final ".db", whatever the file says.
DatabaseRecord ReadDatabaseRecord(const std::string& area, const std::string& folder_name);
// The database record in the file `path` (nothing when it cannot be read or
// is too short), and its write with the header to any path.
std::optional<DatabaseRecord> ReadDatabaseRecordFile(const std::string& path);
std::string WriteDatabaseRecordFile(const std::string& path, DatabaseRecord record);
// Writes "dbinfo.db" of database `database` with its header; message 47
// when it cannot be written.
bool WriteDatabaseRecord(const std::string& area, const std::string& database,
                         DatabaseRecord record);

// A station record; a missing file gives an empty record, a file that cannot
// be read or is too short gives nothing.
std::optional<StationRecord> ReadStationRecord(const std::string& path);
// A machine file with its point list; missing gives an empty machine.
std::optional<Machine> ReadMachine(const std::string& path);

// The bytes of a machine file; nothing when they are too few for the record
// or for the points it counts.
std::optional<Machine> ParseMachine(std::span<const uint8_t> bytes);
std::optional<StationRecord> ParseStationRecord(std::span<const uint8_t> bytes);

// Write the whole file with its header (kinds 0x03030303 and 0x04040404);
// the OS reason on failure.
std::string WriteStationRecord(const std::string& path, StationRecord record);
std::string WriteMachine(const std::string& path, Machine machine);

}  // namespace rz
