// The conversion steps A..G that bring every older record layout up to the
// current one, and the table that says where a file's layout starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "cardcfg/card_config.h"
#include "cardcfg/old_layouts.h"

namespace rz {

// The first step a layout needs; kNone for the current layout.
enum class MigrationStep { kA, kB, kC, kD, kE, kF, kG, kNone };

struct LayoutChoice {
  size_t bytes;              // bytes read from the start of the file
  MigrationStep first_step;  // where conversion starts
};

// The layout a file of that format and revision holds.
LayoutChoice LayoutOf(int32_t format, int32_t revision);

// Steps A..E write `now` into the time stamp of the converted record.
void StepA(const Layout113& from, Layout114& to, int32_t now);
void StepB(const Layout114& from, Layout119& to, int32_t now);
void StepC(const Layout119& from, Layout121& to, int32_t now);
void StepD(const Layout121& from, Layout206& to, int32_t now);
void StepE(const Layout206& from, CardConfig& to, int32_t now);
void StepF(CardConfig& record);
void StepG(CardConfig& record);

// Converts `bytes` (at least LayoutOf(...).bytes of them, the layout that
// `first` starts from) into `out`, running every step from `first` on.
// False when there are too few bytes.
bool ConvertLayout(const uint8_t* bytes, size_t size, MigrationStep first,
                   CardConfig& out, int32_t now);

// The time stamp conversions write: seconds since 1970. Tests install a
// fixed clock; an empty function puts the system clock back.
using MigrationClock = std::function<int32_t()>;
void SetMigrationClock(MigrationClock clock);
int32_t MigrationTime();

}  // namespace rz
