// Scales, alarm states and locked reading of the chart viewers' files.
#include "rackmon/chart_data.h"

#include <cstring>
#include <memory>

#include <fmt/format.h>

#include "cardcfg/units.h"
#include "platform/named_lock.h"

namespace rz {
namespace {

// The stored tag may fill its whole field with no terminator. strnlen keeps the copy within
// kValueTagSize bytes.
std::string TagOf(const ValueDefinition& definition) {
  return std::string(definition.tag, strnlen(definition.tag, kValueTagSize));
}

// With a full scale, the raw level is converted into the value's unit; without one, it is kept as
// stored. Outputs always pass their fsd, so their levels are always converted.
std::optional<double> EnabledLevel(const LevelAlarm& alarm, std::optional<int> fsd) {
  if (alarm.enable == 0) return std::nullopt;
  return fsd ? ValueFromRaw(alarm.level, *fsd) : static_cast<double>(alarm.level);
}

ChartValue SpeedValue(const ValueDefinition& definition) {
  // The speed alarms lie over unit and detection.
  LevelAlarm alarms[2];
  // memcpy takes the two alarms from their byte offset inside the definition, without treating the
  // definition's fields as LevelAlarm objects.
  std::memcpy(alarms, reinterpret_cast<const uint8_t*>(&definition) + kSpeedAlarmsOffset,
              sizeof alarms);
  ChartValue value;
  value.tag = TagOf(definition);
  value.kind = definition.kind;
  value.alert = EnabledLevel(alarms[0], std::nullopt);
  value.danger = EnabledLevel(alarms[1], std::nullopt);
  // Example: with danger disabled and alert at 1800, the scale is 1800. A danger level of 0 or
  // below becomes 1 in the next step, so the scale is never zero or negative.
  value.full_scale = value.danger ? *value.danger : value.alert ? *value.alert : 1.0;
  if (value.full_scale <= 0) value.full_scale = 1.0;
  return value;
}

ChartValue OutputValue(const ValueDefinition& definition) {
  ChartValue value;
  value.tag = TagOf(definition);
  value.kind = definition.kind;
  value.unit = UnitName(definition.unit, "");
  // A full scale of 0 or less falls back to 1, so the scale is never zero or negative.
  value.full_scale = definition.fsd > 0 ? definition.fsd : 1.0;
  value.alert = EnabledLevel(definition.alarms[kAlertHigh], definition.fsd);
  value.danger = EnabledLevel(definition.alarms[kDangerHigh], definition.fsd);
  return value;
}

}  // namespace

std::vector<ChartValue> ChartValues(const StorageHeader& header) {
  std::vector<ChartValue> values;
  // The count is bounded by kMaxStoredValues, so a damaged count cannot run past the array. A
  // count of 0 or below gives no values.
  for (int v = 0; v < header.value_count && v < kMaxStoredValues; ++v) {
    const ValueDefinition& definition = header.values[v];
    values.push_back(definition.kind == kValueSpeed ? SpeedValue(definition)
                                                    : OutputValue(definition));
  }
  return values;
}

AlarmState StateOf(const ChartValue& value, double reading) {
  // The comparisons are strict and danger is tested first. A reading equal to a level stays in the
  // lower state.
  if (value.danger && reading > *value.danger) return AlarmState::kDanger;
  if (value.alert && reading > *value.alert) return AlarmState::kAlert;
  return AlarmState::kNormal;
}

std::string ReadChartFile(const std::string& area, const std::string& path, uint32_t marker,
                          std::optional<int> last, StorageContents& contents,
                          std::chrono::milliseconds wait) {
  // Without a lock file (an area nobody can write to) the file is read
  // unlocked, as the writer then writes it.
  NamedLock lock(area, kStorageLockName);
  // Without a valid lock, the hold is given no lock, and the read goes on unlocked.
  NamedLockHold hold(lock.Valid() ? &lock : nullptr, wait);
  if (lock.Valid() && !hold.Held()) return fmt::format("{}: the storage lock is held by the writer", path);
  // The file is read into a separate object and moved into `contents` only after every check
  // passes. The move happens while `hold` is still in scope, so it is still under the lock.
  auto read = std::make_unique<StorageContents>();
  std::string error = ReadStorageFile(path, last, *read);
  if (!error.empty()) return error;
  if (read->marker != marker)
    return fmt::format("{}: a file of the other kind (marker 0x{:08x})", path, read->marker);
  contents = std::move(*read);
  return {};
}

}  // namespace rz
