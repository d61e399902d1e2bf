// The older layouts of the card record, (1,13) to (2,6), as read from old
// ".cfg" files before they are converted to the current CardConfig.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cardcfg/card_config.h"

namespace rz {

inline constexpr int kOldFilterSlots = 13;    // (1,13), (1,14): by kind index 0..12
// 4 head words, 13 slots of 5 filter words and two outputs of 49 words: 4 + 65 + 98 = 167, as the
// assertions below check.
inline constexpr int kOldGroupWords = 167;    // (1,13), (1,14) processing group
// StepA copies these as they are, and StepB drops them, leaving the new relays cleared.
inline constexpr int kOldRelayWords = 5;      // relays before (1,19)
inline constexpr int kOldDiscreteSignals = 80;  // discrete signals of (1,13)
inline constexpr int kOldSpeedSignals = 16;   // signal ranges of unversioned texts
inline constexpr int kCoefStoreBytes = 8216;  // 4 stale flags + 4 x 1025 coefficients

#pragma pack(push, 1)

// The descriptive texts from `machine_model` to the end of `vib_text`; the
// same bytes in every layout, only their start moves.
struct HeaderStrings {
  char machine_model[2][kRecordTextSize];
  char machine_tag[2][kRecordTextSize];
  char machine_type[2][kRecordTextSize];
  char location[kRecordTextSize];
  char rack_id[kRecordTextSize];
  // StepA replaces a number outside 2..13 with 2.
  int32_t slot_number;
  char last_download_text[kRecordTextSize];
  SensorText speed_text[kSpeedChannels];
  SensorText vib_text[kVibChannels];
};

// Vibration input before (1,19): the sensitivity as one word in uA or mV
// per unit.
struct OldVibInput {
  int32_t connected;
  int32_t unit;
  int32_t power_supply;
  int32_t transmission;
  // StepB splits this word into the mantissa and exponent of VibInput, according to the
  // transmission mode.
  int32_t sensitivity;
  int32_t signal_dynamic;
  int32_t upper_ok_level;
  int32_t lower_ok_level;
};

struct OldRelay {
  // 5 words per relay; 160 bytes in Layout113 make 8 relays.
  int32_t word[kOldRelayWords];
};

// The coefficient store, kept unchanged through every layout.
struct CoefStore {
  // One word per vibration channel.
  int32_t coef_stale[kVibChannels];
  // 1025 16-bit coefficients per channel: 4 x 1025 x 2 = 8200 bytes after the 16 bytes of flags.
  int16_t coef[kVibChannels][kCoefficients];
};

// Processing group of (1,13) and (1,14): filter slots by kind index; a
// dual-channel group uses only out[0].
struct OldGroup {
  int32_t kind;
  int32_t input;
  int32_t speed_ref1;
  int32_t speed_ref2;
  // The row index is the kind index. StepB moves each row to the sets of the function codes with
  // that kind.
  int32_t slot[kOldFilterSlots][kFilterWords];
  // Dual groups hold both outputs in the file, but StepB keeps only out[0].
  ProcOutput out[kOutputsPerChannel];
};

// Processing groups of (1,19): one filter set per function code.
struct Group119 {
  int32_t kind;
  int32_t input;
  int32_t speed_ref1;
  int32_t speed_ref2;
  // 12 rows, one per single-channel code; StepC keeps only the row whose index is the group's
  // code.
  int32_t set[12][kFilterWords];  // by single-channel code 0..11
  ProcOutput out[kOutputsPerChannel];
};

struct DualGroup119 {
  int32_t kind;
  int32_t input;
  int32_t speed_ref1;
  int32_t speed_ref2;
  // 9 rows, one per dual-channel code; StepC keeps only the group's own row here as well.
  int32_t set[9][kFilterWords];  // by dual-channel code 0..8
  ProcOutput out[1];
};

// The user-defined unit texts that (2,6) inserted, with their padding.
struct UserUnitBlock {
  char vib_user_unit[kVibChannels][kUnitTextSize];
  char out_user_unit[kVibChannels * kOutputsPerChannel][kUnitTextSize];
  char dual_out_user_unit[kDualChannels][kUnitTextSize];
  // Brings the block to 240 bytes: 4 + 8 + 2 texts of 17 bytes make 238.
  char padding[2];
};

struct Layout113 {
  // Layout113 has no origin words, so its strings start at 20 instead of 28. It holds 80 discrete
  // signals instead of 99.
  uint32_t magic1;
  uint32_t magic2;
  int32_t format;
  int32_t revision;
  // Each conversion step overwrites this with the time it ran.
  int32_t converted_time;
  HeaderStrings strings;
  OldVibInput vib_input[kVibChannels];
  SpeedAlarmSet speed_alarms[kSpeedChannels];
  SpeedInput speed_input[kSpeedChannels];
  OldGroup vib_proc[kVibChannels];
  OldGroup dual_proc[kDualChannels];
  OldRelay relay[kRelays];
  int32_t logic_word[kLogicWords];
  SignalRange signal_range[kSignals];
  int32_t discrete[kOldDiscreteSignals];
  int32_t reserved[kReservedWords];
  CoefStore coef;
};

// Adds the origin words after converted_time, moving every later block 8 bytes. It also adds 19
// discrete signals.
struct Layout114 {
  uint32_t magic1;
  uint32_t magic2;
  int32_t format;
  int32_t revision;
  int32_t converted_time;
  int32_t origin_format;
  int32_t origin_revision;
  HeaderStrings strings;
  OldVibInput vib_input[kVibChannels];
  SpeedAlarmSet speed_alarms[kSpeedChannels];
  SpeedInput speed_input[kSpeedChannels];
  OldGroup vib_proc[kVibChannels];
  OldGroup dual_proc[kDualChannels];
  OldRelay relay[kRelays];
  int32_t logic_word[kLogicWords];
  SignalRange signal_range[kSignals];
  int32_t discrete[kDiscreteSignals];
  int32_t reserved[kReservedWords];
  CoefStore coef;
};

// Holds VibInput in place of the old input (36 bytes instead of 32), per-code filter groups and
// the current Relay.
struct Layout119 {
  uint32_t magic1;
  uint32_t magic2;
  int32_t format;
  int32_t revision;
  int32_t converted_time;
  int32_t origin_format;
  int32_t origin_revision;
  HeaderStrings strings;
  VibInput vib_input[kVibChannels];
  SpeedAlarmSet speed_alarms[kSpeedChannels];
  SpeedInput speed_input[kSpeedChannels];
  Group119 vib_proc[kVibChannels];
  DualGroup119 dual_proc[kDualChannels];
  Relay relay[kRelays];
  int32_t logic_word[kLogicWords];
  SignalRange signal_range[kSignals];
  int32_t discrete[kDiscreteSignals];
  int32_t reserved[kReservedWords];
  CoefStore coef;
};

// The processing groups take the current VibProcessing and DualProcessing forms, with one filter
// set each.
struct Layout121 {
  uint32_t magic1;
  uint32_t magic2;
  int32_t format;
  int32_t revision;
  int32_t converted_time;
  int32_t origin_format;
  int32_t origin_revision;
  HeaderStrings strings;
  VibInput vib_input[kVibChannels];
  SpeedAlarmSet speed_alarms[kSpeedChannels];
  SpeedInput speed_input[kSpeedChannels];
  VibProcessing vib_proc[kVibChannels];
  DualProcessing dual_proc[kDualChannels];
  Relay relay[kRelays];
  int32_t logic_word[kLogicWords];
  SignalRange signal_range[kSignals];
  int32_t discrete[kDiscreteSignals];
  int32_t reserved[kReservedWords];
  CoefStore coef;
};

// Inserts the 240-byte user unit block after the strings, so every later block moves by 240 bytes.
struct Layout206 {
  uint32_t magic1;
  uint32_t magic2;
  int32_t format;
  int32_t revision;
  int32_t converted_time;
  int32_t origin_format;
  int32_t origin_revision;
  HeaderStrings strings;
  UserUnitBlock user_units;
  VibInput vib_input[kVibChannels];
  SpeedAlarmSet speed_alarms[kSpeedChannels];
  SpeedInput speed_input[kSpeedChannels];
  VibProcessing vib_proc[kVibChannels];
  DualProcessing dual_proc[kDualChannels];
  Relay relay[kRelays];
  int32_t logic_word[kLogicWords];
  SignalRange signal_range[kSignals];
  int32_t discrete[kDiscreteSignals];
  int32_t reserved[kReservedWords];
  CoefStore coef;
};

#pragma pack(pop)

// The text offsets are written as their place in a Layout114 or later record less 28, the start of
// `strings` there.
static_assert(sizeof(HeaderStrings) == 1228);
static_assert(offsetof(HeaderStrings, location) == 220 - 28);
static_assert(offsetof(HeaderStrings, rack_id) == 252 - 28);
static_assert(offsetof(HeaderStrings, slot_number) == 284 - 28);
static_assert(offsetof(HeaderStrings, last_download_text) == 288 - 28);
static_assert(offsetof(HeaderStrings, speed_text) == 320 - 28);
static_assert(offsetof(HeaderStrings, vib_text) == 632 - 28);
static_assert(sizeof(OldVibInput) == 32);
static_assert(offsetof(OldVibInput, sensitivity) == 16);
static_assert(offsetof(OldVibInput, lower_ok_level) == 28);
static_assert(sizeof(OldRelay) == 20);
static_assert(sizeof(CoefStore) == kCoefStoreBytes);
static_assert(offsetof(CoefStore, coef) == 16);

// The slots start at word 4 and the outputs at word 69, so 13 slots take 65 words, 5 each. One
// output spans words 69..118, which is 49 words.
static_assert(sizeof(OldGroup) == kOldGroupWords * 4);
static_assert(offsetof(OldGroup, slot) == 4 * 4);
static_assert(offsetof(OldGroup, out) == 69 * 4);
static_assert(offsetof(OldGroup, out) + sizeof(ProcOutput) == 118 * 4);
// 4 + 12 x 5 = 64 words before the outputs, and two outputs of 49 words make 162.
static_assert(sizeof(Group119) == 162 * 4);
static_assert(offsetof(Group119, set) == 4 * 4);
static_assert(offsetof(Group119, out) == 64 * 4);
static_assert(offsetof(Group119, out) + sizeof(ProcOutput) == 113 * 4);
// 4 + 9 x 5 = 49 words before the one output, 98 in all.
static_assert(sizeof(DualGroup119) == 98 * 4);
static_assert(offsetof(DualGroup119, set) == 4 * 4);
static_assert(offsetof(DualGroup119, out) == 49 * 4);
static_assert(sizeof(UserUnitBlock) == 240);
// Offsets inside the block are written as record offsets less 1256, where the block starts in
// Layout206.
static_assert(offsetof(UserUnitBlock, out_user_unit) == 1324 - 1256);
static_assert(offsetof(UserUnitBlock, dual_out_user_unit) == 1460 - 1256);

// ConvertLayout needs at least 14976 bytes for a file that starts at step A.
static_assert(sizeof(Layout113) == 14976);
static_assert(offsetof(Layout113, converted_time) == 16);
static_assert(offsetof(Layout113, strings) == 20);
static_assert(offsetof(Layout113, vib_input) == 1248);
static_assert(offsetof(Layout113, speed_alarms) == 1376);
static_assert(offsetof(Layout113, speed_input) == 1456);
static_assert(offsetof(Layout113, vib_proc) == 1528);
static_assert(offsetof(Layout113, dual_proc) == 4200);
static_assert(offsetof(Layout113, relay) == 5536);
static_assert(offsetof(Layout113, logic_word) == 5696);
static_assert(offsetof(Layout113, signal_range) == 5712);
static_assert(offsetof(Layout113, discrete) == 5928);
static_assert(offsetof(Layout113, reserved) == 6248);
static_assert(offsetof(Layout113, coef) == 6760);

// 15060 = 14976 + 8 origin bytes + 19 x 4 bytes for the added discrete signals.
static_assert(sizeof(Layout114) == 15060);
static_assert(offsetof(Layout114, origin_format) == 20);
static_assert(offsetof(Layout114, origin_revision) == 24);
static_assert(offsetof(Layout114, strings) == 28);
static_assert(offsetof(Layout114, vib_input) == 1256);
static_assert(offsetof(Layout114, speed_alarms) == 1384);
static_assert(offsetof(Layout114, speed_input) == 1464);
static_assert(offsetof(Layout114, vib_proc) == 1536);
static_assert(offsetof(Layout114, dual_proc) == 4208);
static_assert(offsetof(Layout114, relay) == 5544);
static_assert(offsetof(Layout114, logic_word) == 5704);
static_assert(offsetof(Layout114, signal_range) == 5720);
static_assert(offsetof(Layout114, discrete) == 5936);
// 84 bytes later than in Layout113: 8 origin bytes and 76 for the added signals.
static_assert(offsetof(Layout114, reserved) == 6332);
static_assert(offsetof(Layout114, coef) == 6844);

// 456 bytes smaller than Layout114: inputs +16, relays +160, vibration groups -80, dual groups
// -552.
static_assert(sizeof(Layout119) == 14604);
static_assert(offsetof(Layout119, strings) == 28);
static_assert(offsetof(Layout119, vib_input) == 1256);
static_assert(offsetof(Layout119, speed_alarms) == 1400);
static_assert(offsetof(Layout119, speed_input) == 1480);
static_assert(offsetof(Layout119, vib_proc) == 1552);
static_assert(offsetof(Layout119, dual_proc) == 4144);
static_assert(offsetof(Layout119, relay) == 4928);
static_assert(offsetof(Layout119, logic_word) == 5248);
static_assert(offsetof(Layout119, signal_range) == 5264);
static_assert(offsetof(Layout119, discrete) == 5480);
static_assert(offsetof(Layout119, reserved) == 5876);
static_assert(offsetof(Layout119, coef) == 6388);

// 1200 bytes smaller than Layout119: the vibration groups drop 11 of 12 filter sets (880 bytes)
// and the dual groups 8 of 9 (320 bytes).
static_assert(sizeof(Layout121) == 13404);
static_assert(offsetof(Layout121, strings) == 28);
static_assert(offsetof(Layout121, vib_input) == 1256);
static_assert(offsetof(Layout121, speed_alarms) == 1400);
static_assert(offsetof(Layout121, speed_input) == 1480);
static_assert(offsetof(Layout121, vib_proc) == 1552);
static_assert(offsetof(Layout121, dual_proc) == 3264);
static_assert(offsetof(Layout121, relay) == 3728);
static_assert(offsetof(Layout121, logic_word) == 4048);
static_assert(offsetof(Layout121, signal_range) == 4064);
static_assert(offsetof(Layout121, discrete) == 4280);
static_assert(offsetof(Layout121, reserved) == 4676);
static_assert(offsetof(Layout121, coef) == 5188);

// 13404 of Layout121 plus the 240-byte user unit block.
static_assert(sizeof(Layout206) == 13644);
static_assert(offsetof(Layout206, strings) == 28);
static_assert(offsetof(Layout206, user_units) == 1256);
static_assert(offsetof(Layout206, vib_input) == 1256 + 240);
static_assert(offsetof(Layout206, speed_alarms) == 1400 + 240);
static_assert(offsetof(Layout206, speed_input) == 1480 + 240);
static_assert(offsetof(Layout206, vib_proc) == 1552 + 240);
static_assert(offsetof(Layout206, dual_proc) == 3264 + 240);
static_assert(offsetof(Layout206, relay) == 3728 + 240);
static_assert(offsetof(Layout206, logic_word) == 4048 + 240);
static_assert(offsetof(Layout206, signal_range) == 4064 + 240);
static_assert(offsetof(Layout206, discrete) == 4280 + 240);
static_assert(offsetof(Layout206, reserved) == 4676 + 240);
static_assert(offsetof(Layout206, coef) == 5188 + 240);

// The current layout holds the same coefficient store at its end.
static_assert(offsetof(CardConfig, coef_stale) + kCoefStoreBytes ==
              sizeof(CardConfig));

}  // namespace rz
