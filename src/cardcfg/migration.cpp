// The conversion steps A..G from the older record layouts to the current one.
#include "cardcfg/migration.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <limits>
#include <type_traits>

#include "base/fixed_text.h"
#include "cardcfg/code_tables.h"
#include "cardcfg/sensitivity.h"

namespace rz {
namespace {

// Zeroes every byte of a record, so each step starts from all-zero fields and any field it does
// not write stays 0. The assertion limits it to types for which a byte fill is defined.
template <typename T>
void Clear(T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  std::memset(&value, 0, sizeof value);
}

// Copies a block that keeps its form between two layouts.
template <typename To, typename From>
void CopyBlock(To& to, const From& from) {
  // Both blocks must have the same byte size, so a block that changes size between layouts stops
  // the build instead of being copied short or past its end.
  static_assert(sizeof(To) == sizeof(From));
  static_assert(std::is_trivially_copyable_v<To>);
  std::memcpy(&to, &from, sizeof to);
}

// The words every one of steps A..E writes.
template <typename To, typename From>
void StampHeader(To& to, const From& from, int32_t format, int32_t revision,
                 int32_t now) {
  // The magic words pass through unchanged. Format and revision become those of the target layout,
  // and converted_time becomes `now` at each of steps A..E.
  to.magic1 = from.magic1;
  to.magic2 = from.magic2;
  to.format = format;
  to.revision = revision;
  to.converted_time = now;
}

// Discrete signals that (1,14) added, 1-based; the 80 older ones fill the
// remaining positions in their old order.
constexpr std::array<int, kDiscreteSignals - kOldDiscreteSignals>
    kAddedDiscrete = {1,  4,  5,  8,  9,  10, 11, 12, 13, 14,
                      15, 16, 17, 19, 31, 43, 55, 67, 74};

// Takes the 1-based signal number, which is why StepA passes i + 1. The search runs linearly over
// the 19 entries.
bool IsAddedDiscrete(int number) {
  return std::find(kAddedDiscrete.begin(), kAddedDiscrete.end(), number) !=
         kAddedDiscrete.end();
}

// Before (1,19) the full-scale word held a range code, not a value.
ProcOutput RecodeFullScale(const ProcOutput& from) {
  ProcOutput out = from;
  // Only the codes 0, 1 and 2 are replaced, by 16383, 1638 and 164. Any other word is taken as a
  // value already and stays as it was, e.g. 500 remains 500.
  switch (from.fsd) {
    case 0: out.fsd = 16383; break;
    case 1: out.fsd = 1638; break;
    case 2: out.fsd = 164; break;
    default: break;
  }
  return out;
}

template <size_t N>
void CopyFilter(int32_t (&to)[N], const int32_t (&from)[N]) {
  // The template length N holds both rows to the same size at compile time, so a whole filter row
  // of N words is copied.
  std::memcpy(to, from, sizeof to);
}

// Step C keeps a group's head and outputs and, of its filter sets, only the
// one of its own function code. A code outside the table has no set of its
// own; its filter stays cleared instead of being read from beyond the group.
template <typename From, typename To>
void KeepOwnFilterSet(const From& in, To& out, int codes) {
  out.kind = in.kind;
  out.input = in.input;
  out.speed_ref1 = in.speed_ref1;
  out.speed_ref2 = in.speed_ref2;
  // The function code is the row index, e.g. code 3 keeps set[3]. `codes` is the row count: 12 for
  // single groups and 9 for dual groups.
  if (in.kind >= 0 && in.kind < codes) CopyFilter(out.filter, in.set[in.kind]);
  // The output block keeps its form, so it is copied as bytes. CopyBlock's size check holds the
  // two output arrays to the same length.
  CopyBlock(out.out, in.out);
}

// A scaled filter word that no longer fits is held at the nearest limit
// rather than wrapped into a value of the opposite sign.
int32_t ScaleWord(int32_t value, int64_t factor) {
  // The product is formed in 64 bits, so it cannot overflow before the clamp. E.g. 40000000 x 60 =
  // 2400000000 exceeds 2147483647 and gives 2147483647.
  const int64_t scaled = static_cast<int64_t>(value) * factor;
  return static_cast<int32_t>(std::clamp<int64_t>(
      scaled, std::numeric_limits<int32_t>::min(),
      std::numeric_limits<int32_t>::max()));
}

// Hundredths of a hertz to RPM, as the integer part of value x 0.6 + 0.5.
int32_t HundredthsHzToRpm(int32_t value) {
  // E.g. 5000 (50.00 Hz) gives 3000.5 and so 3000 RPM; 2501 gives 1501.1 and so 1501.
  return static_cast<int32_t>(static_cast<double>(value) * 0.6 + 0.5);
}

// StepG compares this with the kind index of a dual function code, not with the code itself.
constexpr int kRpmKind = 8;  // the dual function that measures in um pk

}  // namespace

// E.g. (1,17) reads a Layout119 and starts at step C, and (2,3) reads a Layout206 and starts at E.
// Format 1 above revision 21 is also read as Layout206. Format 2 from revision 9 on, and every
// other format, read the current record with no conversion.
LayoutChoice LayoutOf(int32_t format, int32_t revision) {
  constexpr size_t kCurrent = sizeof(CardConfig);
  if (format == 1) {
    if (revision <= 13) return {sizeof(Layout113), MigrationStep::kA};
    if (revision == 14) return {sizeof(Layout114), MigrationStep::kB};
    if (revision <= 19) return {sizeof(Layout119), MigrationStep::kC};
    if (revision <= 21) return {sizeof(Layout121), MigrationStep::kD};
    return {sizeof(Layout206), MigrationStep::kE};
  }
  if (format == 2) {
    if (revision <= 6) return {sizeof(Layout206), MigrationStep::kE};
    if (revision == 7) return {kCurrent, MigrationStep::kF};
    if (revision == 8) return {kCurrent, MigrationStep::kG};
  }
  return {kCurrent, MigrationStep::kNone};
}

void StepA(const Layout113& from, Layout114& to, int32_t now) {
  Clear(to);
  StampHeader(to, from, 1, 14, now);
  // StepB and StepC overwrite these origin words again, so only layouts that start at D or E keep
  // the origin they were read with.
  to.origin_format = 1;
  to.origin_revision = 14;
  to.strings = from.strings;
  // A slot number outside 2..13, e.g. 0 or 14, becomes 2.
  if (to.strings.slot_number < 2 || to.strings.slot_number > 13)
    to.strings.slot_number = 2;
  CopyBlock(to.vib_input, from.vib_input);
  CopyBlock(to.speed_alarms, from.speed_alarms);
  CopyBlock(to.speed_input, from.speed_input);
  CopyBlock(to.vib_proc, from.vib_proc);
  CopyBlock(to.dual_proc, from.dual_proc);
  CopyBlock(to.relay, from.relay);
  CopyBlock(to.logic_word, from.logic_word);
  CopyBlock(to.signal_range, from.signal_range);
  int old_index = 0;
  // old_index walks the 80 old signals in order while each added number gets -1. Positions 0, 3
  // and 4 (numbers 1, 4, 5) get -1, and positions 1 and 2 get old signals 0 and 1. Since 99
  // positions less 19 added leave 80, old_index ends exactly at the end of the old array.
  for (int i = 0; i < kDiscreteSignals; ++i) {
    to.discrete[i] =
        IsAddedDiscrete(i + 1) ? -1 : from.discrete[old_index++];
  }
  CopyBlock(to.reserved, from.reserved);
  CopyBlock(to.coef, from.coef);
}

void StepB(const Layout114& from, Layout119& to, int32_t now) {
  Clear(to);  // also clears every relay, whose old form means nothing now
  StampHeader(to, from, 1, 19, now);
  to.origin_format = 1;
  to.origin_revision = 19;
  to.strings = from.strings;
  // The input block grows from 32 to 36 bytes here, so its fields are copied one by one. The
  // single sensitivity word is split into mantissa and exponent according to the input's
  // transmission mode.
  for (int c = 0; c < kVibChannels; ++c) {
    const OldVibInput& in = from.vib_input[c];
    VibInput& out = to.vib_input[c];
    out.connected = in.connected;
    out.unit = in.unit;
    out.power_supply = in.power_supply;
    out.transmission = in.transmission;
    const EncodedSensitivity sens =
        EncodeSensitivity(in.sensitivity, in.transmission);
    out.sens_mantissa = sens.mantissa;
    out.sens_exponent = sens.exponent;
    out.signal_dynamic = in.signal_dynamic;
    out.upper_ok_level = in.upper_ok_level;
    out.lower_ok_level = in.lower_ok_level;
  }
  CopyBlock(to.speed_alarms, from.speed_alarms);
  CopyBlock(to.speed_input, from.speed_input);

  // Old filter slots are indexed by kind index; the new sets by function code.
  for (int c = 0; c < kVibChannels; ++c) {
    const OldGroup& in = from.vib_proc[c];
    Group119& out = to.vib_proc[c];
    out.kind = in.kind;
    out.input = in.input;
    out.speed_ref1 = in.speed_ref1;
    out.speed_ref2 = in.speed_ref2;
    // Each function code takes the old slot of its kind index. Kinds 0..7 take their own slot, and
    // kind 13 takes the slot of kind 1. Kind 3 then gets 250 in word 1, which must come after its
    // copy or the copy would overwrite it. Codes of any other kind keep a cleared set.
    for (int code = 0; code < kSingleCodes; ++code) {
      const int kind = KindIndexOfSingle(code);
      if (kind < 8) CopyFilter(out.set[code], in.slot[kind]);
      if (kind == 13) CopyFilter(out.set[code], in.slot[1]);
      if (kind == 3) out.set[code][1] = 250;
    }
    // Both outputs of a single-channel group are recoded.
    for (int o = 0; o < kOutputsPerChannel; ++o)
      out.out[o] = RecodeFullScale(in.out[o]);
  }
  for (int d = 0; d < kDualChannels; ++d) {
    const OldGroup& in = from.dual_proc[d];
    DualGroup119& out = to.dual_proc[d];
    out.kind = in.kind;
    out.input = in.input;
    out.speed_ref1 = in.speed_ref1;
    out.speed_ref2 = in.speed_ref2;
    // Set 0 always takes slot 0. Codes 1..8 take the slot of their kind index only for kinds
    // 8..12, and other codes keep a cleared set. Only out[0] is carried over.
    CopyFilter(out.set[0], in.slot[0]);
    for (int code = 1; code < kDualCodes; ++code) {
      const int kind = KindIndexOfDual(code);
      if (kind >= 8 && kind <= 12) CopyFilter(out.set[code], in.slot[kind]);
    }
    out.out[0] = RecodeFullScale(in.out[0]);
  }
  CopyBlock(to.logic_word, from.logic_word);
  CopyBlock(to.signal_range, from.signal_range);
  CopyBlock(to.discrete, from.discrete);
  CopyBlock(to.reserved, from.reserved);
  CopyBlock(to.coef, from.coef);
}

void StepC(const Layout119& from, Layout121& to, int32_t now) {
  Clear(to);
  StampHeader(to, from, 1, 21, now);
  // The origin words are set to (2,9) whatever the source held, while the format and revision
  // become (1,21).
  to.origin_format = 2;
  to.origin_revision = 9;
  to.strings = from.strings;
  CopyBlock(to.vib_input, from.vib_input);
  CopyBlock(to.speed_alarms, from.speed_alarms);
  CopyBlock(to.speed_input, from.speed_input);
  for (int c = 0; c < kVibChannels; ++c)
    KeepOwnFilterSet(from.vib_proc[c], to.vib_proc[c], kSingleCodes);
  for (int d = 0; d < kDualChannels; ++d)
    KeepOwnFilterSet(from.dual_proc[d], to.dual_proc[d], kDualCodes);
  CopyBlock(to.relay, from.relay);
  CopyBlock(to.logic_word, from.logic_word);
  CopyBlock(to.signal_range, from.signal_range);
  CopyBlock(to.discrete, from.discrete);
  CopyBlock(to.reserved, from.reserved);
  CopyBlock(to.coef, from.coef);
}

void StepD(const Layout121& from, Layout206& to, int32_t now) {
  Clear(to);
  StampHeader(to, from, 2, 6, now);
  to.origin_format = from.origin_format;
  to.origin_revision = from.origin_revision;
  to.strings = from.strings;
  // Every user unit text starts as "xxx"; the two padding bytes of the block stay 0 from the
  // clear.
  for (auto& text : to.user_units.vib_user_unit) SetText(text, "xxx");
  for (auto& text : to.user_units.out_user_unit) SetText(text, "xxx");
  for (auto& text : to.user_units.dual_out_user_unit) SetText(text, "xxx");
  CopyBlock(to.vib_input, from.vib_input);
  CopyBlock(to.speed_alarms, from.speed_alarms);
  CopyBlock(to.speed_input, from.speed_input);
  CopyBlock(to.vib_proc, from.vib_proc);
  CopyBlock(to.dual_proc, from.dual_proc);
  CopyBlock(to.relay, from.relay);
  CopyBlock(to.logic_word, from.logic_word);
  CopyBlock(to.signal_range, from.signal_range);
  CopyBlock(to.discrete, from.discrete);
  CopyBlock(to.reserved, from.reserved);
  CopyBlock(to.coef, from.coef);
}

void StepE(const Layout206& from, CardConfig& to, int32_t now) {
  // The header texts of CardConfig must fill exactly the span from machine_model up to
  // vib_user_unit, so the single memcpy below lands each text in place.
  static_assert(offsetof(CardConfig, vib_user_unit) -
                    offsetof(CardConfig, machine_model) ==
                sizeof(HeaderStrings));
  Clear(to);  // the new tags are empty and download_time is 0
  StampHeader(to, from, 2, 7, now);
  to.origin_format = from.origin_format;
  to.origin_revision = from.origin_revision;
  // Writes all 1228 bytes of the header texts starting at machine_model, running on through the
  // fields that follow it in CardConfig.
  std::memcpy(to.machine_model, &from.strings, sizeof from.strings);
  CopyBlock(to.vib_user_unit, from.user_units.vib_user_unit);
  CopyBlock(to.out_user_unit, from.user_units.out_user_unit);
  CopyBlock(to.dual_out_user_unit, from.user_units.dual_out_user_unit);
  CopyBlock(to.vib_input, from.vib_input);
  CopyBlock(to.speed_alarms, from.speed_alarms);
  CopyBlock(to.speed_input, from.speed_input);
  // The copied speed inputs carry the old word at tacho_out, so it is reset to 0 on each of them
  // after the copy.
  for (auto& speed : to.speed_input) speed.tacho_out = 0;
  CopyBlock(to.vib_proc, from.vib_proc);
  CopyBlock(to.dual_proc, from.dual_proc);
  CopyBlock(to.relay, from.relay);
  CopyBlock(to.logic_word, from.logic_word);
  CopyBlock(to.signal_range, from.signal_range);
  CopyBlock(to.discrete, from.discrete);
  CopyBlock(to.reserved, from.reserved);
  // The whole coefficient store, flags and coefficients together, is copied as one block starting
  // at coef_stale, which old_layouts.h asserts ends the record.
  std::memcpy(to.coef_stale, &from.coef, sizeof from.coef);
}

// Stamps (2,8) in place and leaves converted_time as it was. Each adaptive factor of every output
// is divided by 10; dual groups have only out[0].
void StepF(CardConfig& record) {
  record.format = 2;
  record.revision = 8;
  auto divide = [](ProcOutput& out) {
    for (auto& factor : out.adaptive_factor) factor /= 10;
  };
  for (auto& proc : record.vib_proc)
    for (auto& out : proc.out) divide(out);
  for (auto& proc : record.dual_proc) divide(proc.out[0]);
}

// Stamps (2,9). Dual outputs of the RPM kind not already in um pk get unit 4, detection 1, rdt 47
// and fsd 400; those already in um pk keep their rdt and fsd. Single-channel filter words are
// scaled by kind, e.g. a BABB word 100 becomes 500 and an NB word 50 becomes 3000. Speed alarm
// levels, hystereses, speed signal ranges and adaptive speeds turn from hundredths of a hertz into
// RPM.
void StepG(CardConfig& record) {
  record.format = 2;
  record.revision = 9;
  for (auto& proc : record.dual_proc) {
    ProcOutput& out = proc.out[0];
    if (KindIndexOfDual(proc.kind) == kRpmKind &&
        (out.unit != 4 || out.detection != 1)) {
      out.unit = 4;       // um
      out.detection = 1;  // pk
      out.rdt = 47;
      out.fsd = 400;
    }
  }
  for (auto& proc : record.vib_proc) {
    const int kind = KindIndexOfSingle(proc.kind);
    if (kind == 2) {
      proc.filter[1] = ScaleWord(proc.filter[1], 60);
      proc.filter[2] = ScaleWord(proc.filter[2], 60);
    } else if (kind == 1 || kind == 13) {
      proc.filter[0] = ScaleWord(proc.filter[0], 5);
      proc.filter[1] = ScaleWord(proc.filter[1], 5);
    } else if (kind == 5) {
      proc.filter[1] = ScaleWord(proc.filter[1], 5);
    }
  }
  for (auto& set : record.speed_alarms) {
    for (auto& alarm : set.alarm) {
      alarm.level = HundredthsHzToRpm(alarm.level);
      alarm.hysteresis = HundredthsHzToRpm(alarm.hysteresis);
    }
  }
  for (int s = kSignalFirstSpeed; s < kSignalFirstSpeed + kSpeedChannels; ++s) {
    record.signal_range[s].low = HundredthsHzToRpm(record.signal_range[s].low);
    record.signal_range[s].high =
        HundredthsHzToRpm(record.signal_range[s].high);
  }
  auto speeds = [](ProcOutput& out) {
    for (auto& speed : out.adaptive_speed) speed = HundredthsHzToRpm(speed);
  };
  for (auto& proc : record.vib_proc)
    for (auto& out : proc.out) speeds(out);
  for (auto& proc : record.dual_proc) speeds(proc.out[0]);
}

namespace {

// Every intermediate layout, kept off the stack.
struct WorkLayouts {
  // Together these take 71688 bytes. ConvertLayout fills only the one its first step reads and the
  // ones later steps write; the rest stay zero.
  Layout113 l113;
  Layout114 l114;
  Layout119 l119;
  Layout121 l121;
  Layout206 l206;
};

template <typename T>
void Fill(T& target, const uint8_t* bytes) {
  // Copies sizeof target bytes; ConvertLayout checks the size before any call.
  std::memcpy(&target, bytes, sizeof target);
}

}  // namespace

bool ConvertLayout(const uint8_t* bytes, size_t size, MigrationStep first,
                   CardConfig& out, int32_t now) {
  using S = MigrationStep;
  // Steps F and G and kNone read a whole current record.
  const size_t needed = [&] {
    switch (first) {
      case S::kA: return sizeof(Layout113);
      case S::kB: return sizeof(Layout114);
      case S::kC: return sizeof(Layout119);
      case S::kD: return sizeof(Layout121);
      case S::kE: return sizeof(Layout206);
      default: return sizeof(CardConfig);
    }
  }();
  // Bytes past `needed` are ignored.
  if (bytes == nullptr || size < needed) return false;

  auto work = std::make_unique<WorkLayouts>();
  // The enum order A < B < ... < G < kNone drives the chain. The layout of `first` is filled from
  // the bytes, then every step at or after `first` runs, each reading what the one before it
  // wrote. E.g. kC fills l119 and runs C, D, E, F and G. kNone only copies the bytes into `out`,
  // since it lies past kF and also past kG. Each Fill must come before its own step.
  if (first == S::kA) Fill(work->l113, bytes);
  if (first <= S::kA) StepA(work->l113, work->l114, now);
  if (first == S::kB) Fill(work->l114, bytes);
  if (first <= S::kB) StepB(work->l114, work->l119, now);
  if (first == S::kC) Fill(work->l119, bytes);
  if (first <= S::kC) StepC(work->l119, work->l121, now);
  if (first == S::kD) Fill(work->l121, bytes);
  if (first <= S::kD) StepD(work->l121, work->l206, now);
  if (first == S::kE) Fill(work->l206, bytes);
  if (first <= S::kE) StepE(work->l206, out, now);
  if (first >= S::kF) Fill(out, bytes);
  if (first <= S::kF) StepF(out);
  if (first <= S::kG) StepG(out);
  return true;
}

namespace {
MigrationClock& ClockSlot() {
  // One clock is shared by every caller, and it stays empty until SetMigrationClock installs one.
  static MigrationClock clock;
  return clock;
}
}  // namespace

void SetMigrationClock(MigrationClock clock) { ClockSlot() = std::move(clock); }

int32_t MigrationTime() {
  // Without an installed clock, the system time is narrowed to 32 bits.
  if (ClockSlot()) return ClockSlot()();
  return static_cast<int32_t>(std::time(nullptr));
}

}  // namespace rz
