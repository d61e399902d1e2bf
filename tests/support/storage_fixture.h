// A monitored machine's storage files written by the monitoring writer, for
// the tests of the chart viewers: three values with alarm levels.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "rackmon/storage_file.h"

namespace rz::test {

// An output value with full scale `fsd` and alert / danger levels given in
// the value's unit, both enabled.
inline ValueDefinition OutputDefinition(const char* tag, int fsd, double alert, double danger) {
  ValueDefinition value{};
  value.kind = kValueSingle;
  std::strncpy(value.tag, tag, kValueTagSize);
  value.fsd = fsd;
  value.unit = 0;
  value.alarms[kAlertHigh] = {static_cast<int32_t>(alert * 16383 / fsd), 0, 0, 1, 0};
  value.alarms[kDangerHigh] = {static_cast<int32_t>(danger * 16383 / fsd), 0, 0, 1, 0};
  return value;
}

// Pump DE 0..100 (alert 50, danger 80), Pump NDE 0..200 (100, 160), Motor
// 0..10 (5, 8).
inline std::vector<ValueDefinition> ThreePoints() {
  return {OutputDefinition("Pump DE", 100, 50, 80), OutputDefinition("Pump NDE", 200, 100, 160),
          OutputDefinition("Motor", 10, 5, 8)};
}

// Writes `records` ".dat" records, record k at time `start` + k with the
// values `values`(k). False on any writer failure.
template <typename Values>
bool WriteDatRing(const std::string& path, const std::vector<ValueDefinition>& definitions,
                  int records, int32_t start, Values values) {
  if (!InitializeFile(path, kDatMarker, definitions, start, nullptr)) return false;
  for (int k = 0; k < records; ++k) {
    if (!AppendRecord(path, kDatMarker, DatRecord(start + k, values(k)), kDatMessages, nullptr))
      return false;
  }
  return true;
}

}  // namespace rz::test
