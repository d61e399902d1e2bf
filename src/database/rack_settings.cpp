// Reading and writing the first settings area of a rack record.
#include "database/rack_settings.h"

#include <cstring>

#include "base/fixed_text.h"

namespace rz {

RackSettings GetRackSettings(const RackRecord& record) {
  RackSettings settings;
  // The whole 132-byte area is copied into the packed struct rather than read in place, so the
  // field layout and alignment of the record bytes do not matter.
  std::memcpy(&settings, record.settings, sizeof settings);
  // Only the copy is cut; the bytes in `record` stay as they were in the file.
  TerminateText(settings.location);
  TerminateText(settings.host_name);
  return settings;
}

void PutRackSettings(RackRecord& record, const RackSettings& settings) {
  std::memcpy(record.settings, &settings, sizeof settings);
}

RackGeneral ReadRackGeneral(const RackRecord& record) {
  const RackSettings settings = GetRackSettings(record);
  // Any nonzero flag byte reads as true.
  return {GetText(settings.location), settings.cpu_present != 0, GetText(settings.host_name)};
}

void WriteRackGeneral(RackRecord& record, const RackGeneral& general) {
  // Read, change, put: the three values are set on a copy of the current area and the whole 132
  // bytes go back in one copy.
  RackSettings settings = GetRackSettings(record);
  SetText(settings.location, general.location);
  // Any true is stored as exactly 1, the value for a rack CPU on the network.
  settings.cpu_present = general.cpu_present ? 1 : 0;
  SetText(settings.host_name, general.host_name);
  PutRackSettings(record, settings);
}

}  // namespace rz
