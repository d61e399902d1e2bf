// The 132-byte definition of one stored value of network monitoring, as the
// storage file headers and the event log entries carry it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cardcfg/card_config.h"

namespace rz {

// Value kinds.
inline constexpr int32_t kValueSpeed = 1;   // a speed input
inline constexpr int32_t kValueSingle = 2;  // an output of a single-channel function
inline constexpr int32_t kValueDual = 3;    // the output of a dual-channel function

inline constexpr size_t kValueTagSize = 20;

#pragma pack(push, 1)
struct ValueDefinition {
  int32_t kind;
  char tag[kValueTagSize];
  int32_t slot;
  int32_t index;      // speed input 0-1, single function 0-3 or dual function 0-1
  int32_t output;     // 0-1; 0 for a dual function
  float deadband;     // storage deadband in percent; 0 stores by time only
  int32_t fsd;        // kinds 2 and 3: full scale; kind 1: speed unit
  int32_t unit;       // kinds 2 and 3 (kind 1: the speed alarms start here)
  int32_t detection;  // kinds 2 and 3
  LevelAlarm alarms[4];
};
#pragma pack(pop)

static_assert(sizeof(LevelAlarm) == 20);
static_assert(sizeof(ValueDefinition) == 132);
static_assert(offsetof(ValueDefinition, kind) == 0);
static_assert(offsetof(ValueDefinition, tag) == 4);
static_assert(offsetof(ValueDefinition, slot) == 24);
static_assert(offsetof(ValueDefinition, index) == 28);
static_assert(offsetof(ValueDefinition, output) == 32);
static_assert(offsetof(ValueDefinition, deadband) == 36);
static_assert(offsetof(ValueDefinition, fsd) == 40);
static_assert(offsetof(ValueDefinition, unit) == 44);
static_assert(offsetof(ValueDefinition, detection) == 48);
static_assert(offsetof(ValueDefinition, alarms) == 52);

// Offset of a speed value's two alarms inside the definition.
inline constexpr size_t kSpeedAlarmsOffset = 44;

}  // namespace rz
