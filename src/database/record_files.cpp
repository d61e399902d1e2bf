// Database, station and machine record files.
#include "database/record_files.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/fixed_text.h"
#include "base/messages.h"
#include "database/database_paths.h"
#include "platform/file_system.h"

namespace rz {
namespace {

// An error while checking, such as a denied directory, does not count as missing, so the read that
// follows reports the failure instead of giving an empty record.
bool Missing(const std::string& path) {
  std::error_code error;
  return !std::filesystem::exists(path, error) && !error;
}

// Bytes past the record are ignored here, and a shorter input gives nothing; the memcpy into a
// local makes the packed layout independent of the buffer's alignment.
template <typename Record>
std::optional<Record> ParseFixed(std::span<const uint8_t> bytes) {
  if (bytes.size() < sizeof(Record)) return std::nullopt;
  Record record;
  std::memcpy(&record, bytes.data(), sizeof record);
  return record;
}

template <typename Record>
void TerminateTexts(Record& record) {
  TerminateText(record.name);
  TerminateText(record.description);
}

}  // namespace

std::optional<DatabaseRecord> ReadDatabaseRecordFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  // A failed read and a file too short for the record both give nothing.
  if (!ReadWholeFile(path, bytes).ok()) return std::nullopt;
  auto record = ParseFixed<DatabaseRecord>(bytes);
  if (record) TerminateTexts(*record);
  return record;
}

std::string WriteDatabaseRecordFile(const std::string& path, DatabaseRecord record) {
  // The header is set to the database kind whatever the caller passed; the record is taken by
  // value, so the caller's copy is unchanged.
  record.header = MakeRecordHeader(RecordKind::kDatabase);
  return WriteFileAtomically(path, &record, sizeof record).error;
}

DatabaseRecord ReadDatabaseRecord(const std::string& area, const std::string& folder_name) {
  const std::string path = area + "/" + folder_name + "/" + kDatabaseInfoName;
  // A missing, unreadable or short file gives an all-zero record.
  DatabaseRecord record = ReadDatabaseRecordFile(path).value_or(DatabaseRecord{});
  // The stored name is replaced by the folder name, e.g. "plant.db" gives "plant".
  SetText(record.name, WithoutSuffix(folder_name, kDatabaseSuffix));
  return record;
}

bool WriteDatabaseRecord(const std::string& area, const std::string& database,
                         DatabaseRecord record) {
  // The OS reason is dropped; the caller gets false and the user sees message 47.
  if (!WriteDatabaseRecordFile(DatabaseRecordPath(area, database), record).empty()) {
    ShowMessage(kCpucMessages, kMsgDatabaseRecordNotWritten);
    return false;
  }
  return true;
}

// A station record has the database record's layout, so it is parsed the same way.
std::optional<StationRecord> ParseStationRecord(std::span<const uint8_t> bytes) {
  auto record = ParseFixed<StationRecord>(bytes);
  if (record) TerminateTexts(*record);
  return record;
}

std::optional<Machine> ParseMachine(std::span<const uint8_t> bytes) {
  auto record = ParseFixed<MachineRecord>(bytes);
  if (!record) return std::nullopt;
  TerminateTexts(*record);
  // Only a machine record has the rack name to cut.
  TerminateText(record->rack_name);
  Machine machine;
  machine.record = *record;
  // A negative count is refused before the conversion to size_t, where it would become huge.
  if (record->point_count < 0) return std::nullopt;
  const size_t count = static_cast<size_t>(record->point_count);
  // ParseFixed succeeding proves there are at least sizeof(MachineRecord) bytes, so this cannot
  // wrap. Trailing bytes short of a whole entry are dropped, e.g. 236 + 30 bytes give room for 2
  // entries, so a count of 3 gives nothing.
  const size_t room = (bytes.size() - sizeof(MachineRecord)) / sizeof(MachinePointEntry);
  if (count > room) return std::nullopt;
  machine.points.resize(count);
  if (count > 0) {
    std::memcpy(machine.points.data(), bytes.data() + sizeof(MachineRecord),
                count * sizeof(MachinePointEntry));
  }
  return machine;
}

std::optional<StationRecord> ReadStationRecord(const std::string& path) {
  // A missing file is no error here and gives an empty record, unlike ReadDatabaseRecordFile,
  // which gives nothing.
  if (Missing(path)) return StationRecord{};
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes).ok()) return std::nullopt;
  return ParseStationRecord(bytes);
}

std::optional<Machine> ReadMachine(const std::string& path) {
  // A missing file gives an empty machine with no points.
  if (Missing(path)) return Machine{};
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes).ok()) return std::nullopt;
  return ParseMachine(bytes);
}

std::string WriteStationRecord(const std::string& path, StationRecord record) {
  record.header = MakeRecordHeader(RecordKind::kStation);
  return WriteFileAtomically(path, &record, sizeof record).error;
}

std::string WriteMachine(const std::string& path, Machine machine) {
  machine.record.header = MakeRecordHeader(RecordKind::kMachine);
  // The count is taken from the vector so the file always agrees with the entries written; any
  // count the caller left in the record is overwritten.
  machine.record.point_count = static_cast<int32_t>(machine.points.size());
  // For example, 3 points make 236 + 3 * 12 = 272 bytes.
  std::vector<uint8_t> bytes(sizeof(MachineRecord) + machine.points.size() * sizeof(MachinePointEntry));
  std::memcpy(bytes.data(), &machine.record, sizeof(MachineRecord));
  if (!machine.points.empty()) {
    std::memcpy(bytes.data() + sizeof(MachineRecord), machine.points.data(),
                machine.points.size() * sizeof(MachinePointEntry));
  }
  return WriteFileAtomically(path, bytes.data(), bytes.size()).error;
}

}  // namespace rz
