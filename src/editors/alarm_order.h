// The order rule of the four level alarms of a processing output.
#pragma once

#include "cardcfg/card_config.h"

namespace rz {

// True when, among the enabled alarms taken in the order danger high, alert
// high, alert low, danger low, no later alarm has a higher level than an
// earlier one. `levels` and `enabled` are in the record's alarm order
// (alert high, alert low, danger high, danger low), so the editor can check
// the values shown before they are stored.
bool AlarmLevelsInOrder(const double levels[kAlarmsPerOutput],
                        const bool enabled[kAlarmsPerOutput]);

// The same over an output's stored alarms.
bool AlarmLevelsInOrder(const ProcOutput& output);

}  // namespace rz
