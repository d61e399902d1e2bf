// The fixed-layout record files of the plant database: database, station,
// machine and rack records, and the slot table of a rack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/record_header.h"

namespace rz {

inline constexpr int kNameSize = 64;        // name and description fields
inline constexpr int kSlotCount = 21;       // slots 0 to 20 of a rack
inline constexpr size_t kSlotBlockSize = 65536;
inline constexpr size_t kRackRecordSize = 53656;
inline constexpr size_t kMachineRecordSize = 236;
inline constexpr size_t kDatabaseRecordSize = 152;

// Board kinds of the slot table.
inline constexpr int32_t kBoardZdu4 = 2;
inline constexpr int32_t kBoardChannels16 = 5;  // the board with 16 named channels

#pragma pack(push, 1)

// "dbinfo.db" and, with another kind marker, a station's "stationInfo".
struct DatabaseRecord {
  RecordHeader header;
  char name[kNameSize];
  char description[kNameSize];
};
using StationRecord = DatabaseRecord;

// One entry of a machine's point list.
struct MachinePointEntry {
  int32_t kind;
  int32_t slot;
  int32_t channel;
};

// The fixed part of a ".ma" file; `point_count` entries follow it.
struct MachineRecord {
  RecordHeader header;
  char name[kNameSize];
  char description[kNameSize];
  int32_t setting_a;  // 1 at creation; 0 shows the machine in the alternate colour
  int32_t setting_b;  // 60 at creation
  int32_t setting_c;  // 1 at creation
  int32_t setting_d;  // 3600 at creation
  char rack_name[kNameSize];
  int32_t point_count;
};

struct SlotEntry {
  uint8_t block_flag;  // nonzero: the slot has a block in the file
  uint8_t padding[3];
  int32_t board_kind;
  char description[kNameSize];
};

// The record at the start of a ".rck" file. The two settings areas belong to
// the rack window and are kept here as bytes.
struct RackRecord {
  RecordHeader header;
  char name[kNameSize];
  char description[kNameSize];
  uint8_t settings[132];
  SlotEntry slots[kSlotCount];
  uint8_t settings2[51860];
};

#pragma pack(pop)

static_assert(sizeof(DatabaseRecord) == kDatabaseRecordSize);
static_assert(offsetof(DatabaseRecord, header) == 0);
static_assert(offsetof(DatabaseRecord, name) == 24);
static_assert(offsetof(DatabaseRecord, description) == 88);

static_assert(sizeof(MachinePointEntry) == 12);
static_assert(offsetof(MachinePointEntry, kind) == 0);
static_assert(offsetof(MachinePointEntry, slot) == 4);
static_assert(offsetof(MachinePointEntry, channel) == 8);

static_assert(sizeof(MachineRecord) == kMachineRecordSize);
static_assert(offsetof(MachineRecord, name) == 24);
static_assert(offsetof(MachineRecord, description) == 88);
static_assert(offsetof(MachineRecord, setting_a) == 152);
static_assert(offsetof(MachineRecord, setting_b) == 156);
static_assert(offsetof(MachineRecord, setting_c) == 160);
static_assert(offsetof(MachineRecord, setting_d) == 164);
static_assert(offsetof(MachineRecord, rack_name) == 168);
static_assert(offsetof(MachineRecord, point_count) == 232);

static_assert(sizeof(SlotEntry) == 72);
static_assert(offsetof(SlotEntry, block_flag) == 0);
static_assert(offsetof(SlotEntry, board_kind) == 4);
static_assert(offsetof(SlotEntry, description) == 8);

static_assert(sizeof(RackRecord) == kRackRecordSize);
static_assert(offsetof(RackRecord, name) == 24);
static_assert(offsetof(RackRecord, description) == 88);
static_assert(offsetof(RackRecord, settings) == 152);
static_assert(offsetof(RackRecord, slots) == 284);
static_assert(offsetof(RackRecord, settings2) == 1796);

// A machine file: its record and the point entries that follow it.
struct Machine {
  MachineRecord record{};
  std::vector<MachinePointEntry> points;
};

// A machine as it is created: settings 1, 60, 1, 3600, no rack, no points.
MachineRecord NewMachineRecord();
// A rack record of zero bytes but the header.
RackRecord NewRackRecord();

// Offset in the rack file of the block of `slot`: after the record, one
// block for each flagged slot below it.
size_t SlotBlockOffset(const RackRecord& record, int slot);
// Number of slots whose block flag is set.
int FlaggedSlotCount(const RackRecord& record);
bool HasBlock(const RackRecord& record, int slot);
bool IsSlotNumber(int slot);

}  // namespace rz
