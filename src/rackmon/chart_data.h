// What the chart viewers draw from a storage file: each value's scale and
// alarm levels, its alarm state, and reading the file under the storage
// lock that the monitoring side holds while it writes.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rackmon/storage_file.h"

namespace rz {

// One stored value as a chart shows it, in the value's own unit.
struct ChartValue {
  std::string tag;
  int32_t kind = 0;
  std::string unit;
  double full_scale = 0;
  std::optional<double> alert;   // the enabled high alert level
  std::optional<double> danger;  // the enabled high danger level
};

enum class AlarmState { kNormal, kAlert, kDanger };

// The values of a header. Outputs have their levels in raw steps of the
// full scale; a speed value's two alarms (alert, then danger) are kept as
// stored and its scale is the danger level or, without one, the alert
// level (1 when neither is enabled).
std::vector<ChartValue> ChartValues(const StorageHeader& header);

// Red above danger, yellow above alert, else green.
AlarmState StateOf(const ChartValue& value, double reading);

// Reads "<path>" under the storage lock of `area`: the header, then the
// last `last` records (all held records when nullopt). Without the lock
// within `wait` nothing is read (the writer may be in the middle of the
// oldest record) and the text says so. A file of the other kind than
// `marker`, a damaged or short header, or records the file does not hold
// give an error text; `contents` is then left as it was.
std::string ReadChartFile(const std::string& area, const std::string& path, uint32_t marker,
                          std::optional<int> last, StorageContents& contents,
                          std::chrono::milliseconds wait = std::chrono::milliseconds(2000));

}  // namespace rz
