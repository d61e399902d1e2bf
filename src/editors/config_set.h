// Changing one field of a configuration the way its editor page would: the
// page that owns the field loads the record, takes the value as typed or
// chosen, and stores the page with all its checks.
#pragma once

#include <string>
#include <vector>

#include "cardcfg/card_config.h"

namespace rz {

struct SetResult {
  enum class Status { kStored, kRefused, kUnknownPath };
  Status status = Status::kUnknownPath;
  std::vector<std::string> messages;  // what the page showed
};

// PATH names the field as the record dump does ("vib_proc/0/out/1/rdt");
// VALUE is what the editor shows: a number in the shown unit ("1.25"), a
// list entry by its index, 0 or 1 for a check box. On kRefused or
// kUnknownPath `config` is as it was.
//
// Fields reached: {vib_proc,dual_proc}/F/out/O/ used, unit, detection, rrt,
// rdt, fsd, rpp (output page); .../alarm/A/ level, hysteresis, delay,
// enable, latch (alarm page); {vib_proc,dual_proc}/F/ kind, filter/K
// (processing page); vib_input/N/ connected, unit, power_supply,
// transmission, sensitivity, signal_dynamic, upper_ok_level,
// lower_ok_level; speed_input/N/ tacho_out, transmission, edge,
// wheel_number, ratio_numerator, ratio_denominator, upper_ok_level,
// lower_ok_level; speed_text/N/speed_unit (input pages); signal_range/S/
// output (entry 0..7, 8 none), low, high (analog output dialog).
SetResult SetConfigField(CardConfig& config, const std::string& path, const std::string& value);

}  // namespace rz
