// The storage files of network monitoring: a machine's value file ".dat" and
// average file ".avg", rings of 50,000 records behind a 19044-byte header
// that the chart viewers read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/record_header.h"
#include "rackmon/status_sink.h"
#include "rackmon/value_definition.h"

namespace rz {

inline constexpr uint32_t kDatMarker = 0x05050505;
inline constexpr uint32_t kAvgMarker = 0x06060606;
inline constexpr int kMaxStoredValues = 144;
inline constexpr int32_t kStorageRingRecords = 50000;
inline constexpr size_t kStorageHeaderSize = 19044;

// Messages of CPUCMessages (status line).
inline constexpr int kMsgStorageHeaderWrite = 299;  // path
inline constexpr int kMsgStorageOpen = 300;         // path
inline constexpr int kMsgAvgHeaderRead = 301;
inline constexpr int kMsgAvgSeek = 309;
inline constexpr int kMsgAvgRecordWrite = 310;
inline constexpr int kMsgAvgHeaderWrite = 311;
inline constexpr int kMsgDatHeaderRead = 312;
inline constexpr int kMsgDatSeek = 313;
inline constexpr int kMsgDatRecordWrite = 314;
inline constexpr int kMsgStorageRestarted = 1250;  // path, kept-as path
inline constexpr int kMsgStorageDamaged = 1251;    // path, kept-as path
inline constexpr int kMsgStorageRenameFailed = 1252;  // path

#pragma pack(push, 1)
struct StorageHeader {
  RecordHeader header;
  int32_t value_count;
  ValueDefinition values[kMaxStoredValues];
  int32_t next_slot;
  int32_t total;
};
#pragma pack(pop)

static_assert(sizeof(StorageHeader) == kStorageHeaderSize);
static_assert(offsetof(StorageHeader, header) == 0);
static_assert(offsetof(StorageHeader, value_count) == 24);
static_assert(offsetof(StorageHeader, values) == 28);
static_assert(offsetof(StorageHeader, next_slot) == 19036);
static_assert(offsetof(StorageHeader, total) == 19040);

// The words of the header that change with every record.
inline constexpr size_t kRingWordsOffset = offsetof(StorageHeader, next_slot);
inline constexpr size_t kRingWordsSize = 8;

// Sizes of one record of a machine with `values` values.
constexpr size_t DatRecordSize(int values) { return 4 + 4 * static_cast<size_t>(values); }
constexpr size_t AvgRecordSize(int values) { return 4 + 24 * static_cast<size_t>(values); }
size_t RecordSize(uint32_t marker, int values);
constexpr uint64_t RecordOffset(size_t record_size, int32_t slot) {
  return kStorageHeaderSize + static_cast<uint64_t>(slot) * record_size;
}

// "<area>/<database>.db/<station>.sta/<machine>.dat" (or ".avg").
std::string StoragePath(const std::string& area, const std::string& database,
                        const std::string& station, const std::string& machine,
                        uint32_t marker);

// A fresh header: the record header with `marker`, the definitions (at most
// 144; more are cut), slot 0, total 0.
StorageHeader NewStorageHeader(uint32_t marker, const std::vector<ValueDefinition>& values);

// Why a header cannot be continued; empty when it can.
std::string HeaderFault(const StorageHeader& header, uint32_t marker);

// Makes sure `path` holds a file the machine's records can be added to. A
// missing file gets a new header. An existing one is continued when its
// header is sound and holds exactly `values`; otherwise it is kept beside
// itself under "<path>.<yyyymmdd-hhmmss>" of `now` (local time) and a new
// file is started, with message 1250 (other values) or 1251 (damaged header)
// in the status line. Any other marker than ".dat"/".avg" reports
// "Internal error: InitializeFile (%d)". False when no usable file results
// (300 open, 299 write, 1252 rename reported).
bool InitializeFile(const std::string& path, uint32_t marker,
                    const std::vector<ValueDefinition>& values, int64_t now,
                    const StatusSink& status);

// Messages of one kind of file for AppendRecord.
struct AppendMessages {
  int header_read;
  int seek;
  int record_write;
  int header_write;
};
inline constexpr AppendMessages kDatMessages{kMsgDatHeaderRead, kMsgDatSeek, kMsgDatRecordWrite,
                                             kMsgStorageHeaderWrite};
inline constexpr AppendMessages kAvgMessages{kMsgAvgHeaderRead, kMsgAvgSeek, kMsgAvgRecordWrite,
                                             kMsgAvgHeaderWrite};

// How the header follows a record.
enum class HeaderUpdate {
  kRingWords,  // only next slot and total are written (8 bytes)
  kWhole,      // the whole 19044-byte header is written again
};

// Writes one record at the header's next slot, then advances slot (back to
// 0 after 49999) and total. A record whose size does not fit the header's
// value count is refused as a record write failure. Reports the failing
// step with `messages` (formatted with the path); false then.
bool AppendRecord(const std::string& path, uint32_t marker, const std::vector<uint8_t>& record,
                  const AppendMessages& messages, const StatusSink& status,
                  HeaderUpdate update = HeaderUpdate::kRingWords);

// Builders of the two record kinds.
struct AverageOfValue {
  double sum = 0;
  float minimum = 0;
  float maximum = 0;
  int32_t count = 0;
};
std::vector<uint8_t> DatRecord(int32_t time, const std::vector<float>& values);
std::vector<uint8_t> AvgRecord(int32_t time, const std::vector<AverageOfValue>& values);

// Reading, shared by the viewers' side and rzcfg.
struct StorageContents {
  StorageHeader header{};
  uint32_t marker = 0;
  // Records in the order written, oldest first.
  struct Record {
    int32_t slot = 0;
    int32_t time = 0;
    std::vector<float> values;          // ".dat"
    std::vector<AverageOfValue> averages;  // ".avg"
  };
  std::vector<Record> records;
};

// Reads the header; an error text when the file cannot be read or the
// header is damaged.
std::string ReadStorageHeader(const std::string& path, StorageHeader& header);
// Reads the header and the last `last` records written (all held records
// when nullopt). An error text on failure.
std::string ReadStorageFile(const std::string& path, std::optional<int> last,
                            StorageContents& contents);

}  // namespace rz
