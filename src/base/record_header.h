// The 24-byte header at the start of every database record, rack file,
// privilege file, storage file and the event log.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rz {

#pragma pack(push, 1)
struct RecordHeader {
  uint32_t magic1;   // 0x12181998
  uint32_t magic2;   // 0x08281956
  int32_t word2;     // 1
  int32_t major;     // 4 (rack files: 1 or less in the older layout)
  int32_t minor;     // 2
  uint32_t kind;     // RecordKind
};
#pragma pack(pop)
static_assert(sizeof(RecordHeader) == 24);
static_assert(offsetof(RecordHeader, magic1) == 0);
static_assert(offsetof(RecordHeader, magic2) == 4);
static_assert(offsetof(RecordHeader, word2) == 8);
static_assert(offsetof(RecordHeader, major) == 12);
static_assert(offsetof(RecordHeader, minor) == 16);
static_assert(offsetof(RecordHeader, kind) == 20);

enum class RecordKind : uint32_t {
  kDatabase = 0x01010101,
  kRack = 0x02020202,
  kStation = 0x03030303,
  kMachine = 0x04040404,
  kPrivilege = 0x07070707,
  kEventLog = 0x08080808,
};

inline constexpr uint32_t kRecordMagic1 = 0x12181998;
inline constexpr uint32_t kRecordMagic2 = 0x08281956;

// The header written on every record of that kind.
RecordHeader MakeRecordHeader(RecordKind kind);
// Both magics right and the kind as expected (words 2..4 are not checked).
bool HasRecordHeader(const RecordHeader& header, RecordKind kind);

}  // namespace rz
