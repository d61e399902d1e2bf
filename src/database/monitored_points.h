// The monitored points of a database: every channel that network
// monitoring follows, and the machines that claim them.
#pragma once

#include <string>
#include <vector>

#include "cardcfg/card_config.h"

namespace rz {

// Point kinds.
inline constexpr int kPointVibration = 0;
inline constexpr int kPointSpeed = 1;
inline constexpr int kPointChannel16 = 4;  // a channel of the 16-channel board

// Message numbers of CPUCMessages.
inline constexpr int kMsgStationUnreadable = 188;
inline constexpr int kMsgMachineUnreadable = 200;
inline constexpr int kMsgVibrationWithoutTag = 201;  // input, rack, slot
inline constexpr int kMsgSpeedWithoutTag = 202;      // input, rack, slot
inline constexpr int kMsgOutputWithoutTag = 203;     // function, output, rack, slot
inline constexpr int kMsgDualWithoutTag = 204;       // first input, second input, rack, slot
inline constexpr int kMsgDatabaseMissing = 205;      // folder name

// A processing output that belongs to a point: its tag, its alarms and the
// scaling of its values.
struct PointOutput {
  std::string tag;
  bool dual = false;  // the output of a dual-channel function
  int function = 0;   // index into vib_proc or dual_proc
  int output = 0;     // 0 or 1 of a single-channel function
  int unit = 0;
  int detection = 0;
  int fsd = 0;
  std::vector<LevelAlarm> alarms;
};

struct MonitoredPoint {
  int kind = 0;
  std::string rack;
  int slot = 0;
  int channel = 0;
  bool assigned = false;
  std::string machine;
  std::string station;
  std::string tag;
  int speed_unit = 0;                    // speed points
  std::vector<LevelAlarm> speed_alarms;  // speed points: the input's two alarms
  std::vector<PointOutput> outputs;      // vibration points
};

// Builds the points of `database` in the configuration area. Shows the
// message that stops the build (205, 174, 206, 201 to 204, 188) and returns
// false; `points` then holds what was built up to there.
bool BuildMonitoredPoints(const std::string& area, const std::string& database,
                          std::vector<MonitoredPoint>& points);

// The points of one ZDU-4 card; false after showing 201 to 204.
bool AddCardPoints(const CardConfig& card, const std::string& rack, int slot,
                   std::vector<MonitoredPoint>& points);

}  // namespace rz
