// The order rule of the four level alarms of a processing output.
#include "editors/alarm_order.h"

#include <algorithm>

namespace rz {

bool AlarmLevelsInOrder(const double levels[kAlarmsPerOutput],
                        const bool enabled[kAlarmsPerOutput]) {
  // From the top of the scale down: an enabled alarm may not lie above any
  // enabled alarm before it.
  static constexpr int kTopDown[kAlarmsPerOutput] = {kDangerHigh, kAlertHigh, kAlertLow,
                                                     kDangerLow};
  bool have_earlier = false;
  double lowest_earlier = 0.0;
  for (int alarm : kTopDown) {
    if (!enabled[alarm]) continue;
    if (have_earlier && levels[alarm] > lowest_earlier) return false;
    lowest_earlier = have_earlier ? std::min(lowest_earlier, levels[alarm]) : levels[alarm];
    have_earlier = true;
  }
  return true;
}

bool AlarmLevelsInOrder(const ProcOutput& output) {
  double levels[kAlarmsPerOutput];
  bool enabled[kAlarmsPerOutput];
  for (int i = 0; i < kAlarmsPerOutput; ++i) {
    levels[i] = output.alarm[i].level;
    enabled[i] = output.alarm[i].enable != 0;
  }
  return AlarmLevelsInOrder(levels, enabled);
}

}  // namespace rz
