// The first settings area of a rack record: location, rack CPU flag and the
// network host name of the rack CPU.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "database/records.h"

namespace rz {

inline constexpr size_t kHostNameSize = 67;

#pragma pack(push, 1)
// The 132 bytes at offset 152 of the rack record, read and written whole.
struct RackSettings {
  char location[kNameSize];   // record offset 152
  uint8_t cpu_present;        // 216: 0 no rack CPU, 1 a rack CPU on the network
  char host_name[kHostNameSize];  // 217: host name of the rack CPU
};
#pragma pack(pop)

static_assert(sizeof(RackSettings) == sizeof(RackRecord::settings));
static_assert(offsetof(RackSettings, location) == 0);
static_assert(offsetof(RackSettings, cpu_present) == 216 - 152);
static_assert(offsetof(RackSettings, host_name) == 217 - 152);

// The settings of `record`; texts without a terminating zero in the file come
// back cut to their field, so that no reader runs past them.
RackSettings GetRackSettings(const RackRecord& record);
void PutRackSettings(RackRecord& record, const RackSettings& settings);

// The same in plain values, as the general page shows them.
struct RackGeneral {
  std::string location;
  bool cpu_present = false;
  std::string host_name;
};
RackGeneral ReadRackGeneral(const RackRecord& record);
// Texts longer than their field are cut whole characters short of it.
void WriteRackGeneral(RackRecord& record, const RackGeneral& general);

}  // namespace rz
