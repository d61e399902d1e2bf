// CardConfig: the fixed 13816-byte configuration record of one protection
// card, identical in memory and in ".cfg" files.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace rz {

// Records are written and compared as raw bytes, so the field order in memory must match the
// file's byte order.
static_assert(std::endian::native == std::endian::little,
              "records are little-endian and read as raw bytes");

// LoadConfig compares the file's first two words with these magics to tell binary files from the
// text format. SaveConfig writes them into every saved record.
inline constexpr uint32_t kCfgMagic1 = 0x08491905;
inline constexpr uint32_t kCfgMagic2 = 0x08495884;
// The current format and revision. SaveConfig stamps them, and LoadBinary reads the words at
// offsets 8 and 12 to choose the layout to convert from.
inline constexpr int32_t kCfgFormat = 2;
inline constexpr int32_t kCfgRevision = 9;

// Array sizes of the record. Changing any of them moves every later offset, and the static_asserts
// below will fail.
inline constexpr int kVibChannels = 4;
inline constexpr int kSpeedChannels = 2;
inline constexpr int kDualChannels = 2;
inline constexpr int kOutputsPerChannel = 2;
inline constexpr int kRelays = 8;
inline constexpr int kLogicWords = 4;
inline constexpr int kSignals = 18;
inline constexpr int kDiscreteSignals = 99;
inline constexpr int kReservedWords = 128;
inline constexpr int kCoefficients = 1025;
inline constexpr int kFilterWords = 5;
inline constexpr int kAdaptiveBands = 10;
inline constexpr int kAlarmsPerOutput = 4;
inline constexpr int kAlarmsPerSpeed = 2;
// Each unit and tag text is 17 bytes, an odd size that leaves later fields unaligned without
// packing.
inline constexpr int kUnitTextSize = 17;
inline constexpr int kRecordTextSize = 32;

#pragma pack(push, 1)

// 4 + 17 + 65 + 66 + 4 = 156 bytes. The packing keeps sensor_type at 21 and conditioner at 86,
// with no padding.
struct SensorText {
  int32_t family;
  char tag[17];
  char sensor_type[65];
  char conditioner[66];
  int32_t speed_unit;  // speed inputs: 0 = Hz, 1 = RPM
};

// Nine 32-bit words, 36 bytes, one per vibration channel.
struct VibInput {
  int32_t connected;
  int32_t unit;
  int32_t power_supply;
  int32_t transmission;  // 0 = current, 1 = voltage
  int32_t sens_mantissa;
  int32_t sens_exponent;
  int32_t signal_dynamic;
  int32_t upper_ok_level;
  int32_t lower_ok_level;
};

// Nine 32-bit words, 36 bytes, one per speed channel.
struct SpeedInput {
  int32_t source;  // 0 unused, 1 own sensor, 2..9 from source 1..8
  int32_t tacho_out;
  int32_t transmission;
  int32_t edge;
  int32_t wheel_number;
  int32_t ratio_numerator;
  int32_t ratio_denominator;
  int32_t upper_ok_level;
  int32_t lower_ok_level;
};

// Five words, 20 bytes. Two of them make a SpeedAlarmSet (40 bytes), and four sit in each
// ProcOutput.
struct LevelAlarm {
  int32_t level;
  int32_t hysteresis;
  int32_t delay;  // tenths of a second
  int32_t enable;
  int32_t latch;
};

struct SpeedAlarmSet {
  LevelAlarm alarm[kAlarmsPerSpeed];
};

// Order of the four alarms of a processing output.
enum AlarmIndex { kAlertHigh = 0, kAlertLow = 1, kDangerHigh = 2, kDangerLow = 3 };

// 7 words (28) + 4 alarms (80) + 2 words (8) + 2 × 10 words (80) = 196 bytes. The alarms are
// indexed by AlarmIndex.
struct ProcOutput {
  int32_t used;
  int32_t unit;
  int32_t detection;
  int32_t rrt;
  int32_t rdt;
  int32_t fsd;
  int32_t rpp;
  LevelAlarm alarm[kAlarmsPerOutput];
  int32_t adaptive_mode;
  int32_t adaptive_aux;
  int32_t adaptive_speed[kAdaptiveBands];
  int32_t adaptive_factor[kAdaptiveBands];
};

// 4 words + 5 filter words = 36 bytes, then two outputs of 196 bytes each, for 428 in all.
struct VibProcessing {
  int32_t kind;
  int32_t input;
  int32_t speed_ref1;
  int32_t speed_ref2;
  int32_t filter[kFilterWords];
  ProcOutput out[kOutputsPerChannel];
};

// The same head as VibProcessing but with a single output: 36 + 196 = 232 bytes.
struct DualProcessing {
  int32_t kind;
  int32_t input;
  int32_t speed_ref1;
  int32_t speed_ref2;
  int32_t filter[kFilterWords];
  ProcOutput out[1];
};

// 1 + 4 + 2 + 1 + 1 + 1 = 10 words, 40 bytes.
struct Relay {
  int32_t speed_mask;
  int32_t vib_mask[kVibChannels];
  int32_t dual_mask[kDualChannels];
  int32_t card_mask;
  int32_t misc_mask;
  int32_t vote;
};

// Three words, 12 bytes. Indices into signal_range follow kSignalFirst*.
struct SignalRange {
  int32_t output;  // analog output 0..7, -1 = none
  int32_t low;
  int32_t high;
};

// Packed so that its bytes match a ".cfg" file exactly. coef ends at 5616 + 4 × 1025 × 2 = 13816
// bytes.
struct CardConfig {
  uint32_t magic1;
  uint32_t magic2;
  int32_t format;
  int32_t revision;
  int32_t converted_time;
  int32_t origin_format;
  int32_t origin_revision;
  // The two-dimensional texts hold two 32-byte texts each, so machine_tag starts 64 bytes after
  // machine_model (28 + 64 = 92).
  char machine_model[2][kRecordTextSize];
  char machine_tag[2][kRecordTextSize];
  char machine_type[2][kRecordTextSize];
  char location[kRecordTextSize];
  char rack_id[kRecordTextSize];
  int32_t slot_number;
  char last_download_text[kRecordTextSize];
  SensorText speed_text[kSpeedChannels];
  SensorText vib_text[kVibChannels];
  // 4 × 17 = 68 bytes, then out_user_unit (8 × 17 = 136) at 1324, dual_out_user_unit (34) at 1460,
  // out_tag at 1494 and dual_out_tag at 1630.
  char vib_user_unit[kVibChannels][kUnitTextSize];
  char out_user_unit[kVibChannels * kOutputsPerChannel][kUnitTextSize];
  char dual_out_user_unit[kDualChannels][kUnitTextSize];
  char out_tag[kVibChannels * kOutputsPerChannel][kUnitTextSize];
  char dual_out_tag[kDualChannels][kUnitTextSize];
  // 1630 + 34 = 1664, the word that ends the descriptive block.
  int32_t download_time;
  VibInput vib_input[kVibChannels];
  SpeedAlarmSet speed_alarms[kSpeedChannels];
  SpeedInput speed_input[kSpeedChannels];
  // 4 × 428 = 1712 bytes, so dual_proc starts at 1964 + 1712 = 3676.
  VibProcessing vib_proc[kVibChannels];
  DualProcessing dual_proc[kDualChannels];
  Relay relay[kRelays];
  int32_t logic_word[kLogicWords];
  SignalRange signal_range[kSignals];
  int32_t discrete[kDiscreteSignals];
  int32_t reserved[kReservedWords];
  int32_t coef_stale[kVibChannels];
  // int16 coefficients, 1025 per vibration channel, so 2050 bytes per channel.
  int16_t coef[kVibChannels][kCoefficients];
};

#pragma pack(pop)

// These checks pin each offset to the file layout. A field that is added, resized or reordered
// stops the build.
static_assert(sizeof(SensorText) == 156);
static_assert(offsetof(SensorText, family) == 0);
static_assert(offsetof(SensorText, tag) == 4);
static_assert(offsetof(SensorText, sensor_type) == 21);
static_assert(offsetof(SensorText, conditioner) == 86);
static_assert(offsetof(SensorText, speed_unit) == 152);

static_assert(sizeof(VibInput) == 36);
static_assert(offsetof(VibInput, connected) == 0);
static_assert(offsetof(VibInput, unit) == 4);
static_assert(offsetof(VibInput, power_supply) == 8);
static_assert(offsetof(VibInput, transmission) == 12);
static_assert(offsetof(VibInput, sens_mantissa) == 16);
static_assert(offsetof(VibInput, sens_exponent) == 20);
static_assert(offsetof(VibInput, signal_dynamic) == 24);
static_assert(offsetof(VibInput, upper_ok_level) == 28);
static_assert(offsetof(VibInput, lower_ok_level) == 32);

static_assert(sizeof(SpeedInput) == 36);
static_assert(offsetof(SpeedInput, source) == 0);
static_assert(offsetof(SpeedInput, tacho_out) == 4);
static_assert(offsetof(SpeedInput, transmission) == 8);
static_assert(offsetof(SpeedInput, edge) == 12);
static_assert(offsetof(SpeedInput, wheel_number) == 16);
static_assert(offsetof(SpeedInput, ratio_numerator) == 20);
static_assert(offsetof(SpeedInput, ratio_denominator) == 24);
static_assert(offsetof(SpeedInput, upper_ok_level) == 28);
static_assert(offsetof(SpeedInput, lower_ok_level) == 32);

static_assert(sizeof(LevelAlarm) == 20);
static_assert(offsetof(LevelAlarm, level) == 0);
static_assert(offsetof(LevelAlarm, hysteresis) == 4);
static_assert(offsetof(LevelAlarm, delay) == 8);
static_assert(offsetof(LevelAlarm, enable) == 12);
static_assert(offsetof(LevelAlarm, latch) == 16);
static_assert(sizeof(SpeedAlarmSet) == 40);

static_assert(sizeof(ProcOutput) == 196);
static_assert(offsetof(ProcOutput, used) == 0);
static_assert(offsetof(ProcOutput, unit) == 4);
static_assert(offsetof(ProcOutput, detection) == 8);
static_assert(offsetof(ProcOutput, rrt) == 12);
static_assert(offsetof(ProcOutput, rdt) == 16);
static_assert(offsetof(ProcOutput, fsd) == 20);
static_assert(offsetof(ProcOutput, rpp) == 24);
static_assert(offsetof(ProcOutput, alarm) == 28);
static_assert(offsetof(ProcOutput, adaptive_mode) == 108);
static_assert(offsetof(ProcOutput, adaptive_aux) == 112);
static_assert(offsetof(ProcOutput, adaptive_speed) == 116);
static_assert(offsetof(ProcOutput, adaptive_factor) == 156);

static_assert(sizeof(VibProcessing) == 428);
static_assert(offsetof(VibProcessing, kind) == 0);
static_assert(offsetof(VibProcessing, input) == 4);
static_assert(offsetof(VibProcessing, speed_ref1) == 8);
static_assert(offsetof(VibProcessing, speed_ref2) == 12);
static_assert(offsetof(VibProcessing, filter) == 16);
static_assert(offsetof(VibProcessing, out) == 36);
// The second output begins at 232, so the head plus the first output matches DualProcessing's
// size.
static_assert(offsetof(VibProcessing, out) + sizeof(ProcOutput) == 232);
static_assert(sizeof(DualProcessing) == 232);
static_assert(offsetof(DualProcessing, filter) == 16);
static_assert(offsetof(DualProcessing, out) == 36);

static_assert(sizeof(Relay) == 40);
static_assert(offsetof(Relay, speed_mask) == 0);
static_assert(offsetof(Relay, vib_mask) == 4);
static_assert(offsetof(Relay, dual_mask) == 20);
static_assert(offsetof(Relay, card_mask) == 28);
static_assert(offsetof(Relay, misc_mask) == 32);
static_assert(offsetof(Relay, vote) == 36);

static_assert(sizeof(SignalRange) == 12);
static_assert(offsetof(SignalRange, output) == 0);
static_assert(offsetof(SignalRange, low) == 4);
static_assert(offsetof(SignalRange, high) == 8);

// The total must equal the bytes SaveConfig writes and the current-layout bytes LoadBinary
// accepts.
static_assert(sizeof(CardConfig) == 13816);
static_assert(offsetof(CardConfig, magic1) == 0);
static_assert(offsetof(CardConfig, magic2) == 4);
static_assert(offsetof(CardConfig, format) == 8);
static_assert(offsetof(CardConfig, revision) == 12);
static_assert(offsetof(CardConfig, converted_time) == 16);
static_assert(offsetof(CardConfig, origin_format) == 20);
static_assert(offsetof(CardConfig, origin_revision) == 24);
static_assert(offsetof(CardConfig, machine_model) == 28);
static_assert(offsetof(CardConfig, machine_tag) == 92);
static_assert(offsetof(CardConfig, machine_type) == 156);
static_assert(offsetof(CardConfig, location) == 220);
static_assert(offsetof(CardConfig, rack_id) == 252);
static_assert(offsetof(CardConfig, slot_number) == 284);
static_assert(offsetof(CardConfig, last_download_text) == 288);
static_assert(offsetof(CardConfig, speed_text) == 320);
// The second speed text starts at 476, and vib_text follows both at 320 + 2 × 156 = 632.
static_assert(offsetof(CardConfig, speed_text) + sizeof(SensorText) == 476);
static_assert(offsetof(CardConfig, vib_text) == 632);
static_assert(offsetof(CardConfig, vib_text) + 3 * sizeof(SensorText) == 1100);
static_assert(offsetof(CardConfig, vib_user_unit) == 1256);
static_assert(offsetof(CardConfig, out_user_unit) == 1324);
static_assert(offsetof(CardConfig, dual_out_user_unit) == 1460);
static_assert(offsetof(CardConfig, out_tag) == 1494);
static_assert(offsetof(CardConfig, dual_out_tag) == 1630);
static_assert(offsetof(CardConfig, download_time) == 1664);
static_assert(offsetof(CardConfig, vib_input) == 1668);
static_assert(offsetof(CardConfig, speed_alarms) == 1812);
static_assert(offsetof(CardConfig, speed_input) == 1892);
static_assert(offsetof(CardConfig, vib_proc) == 1964);
static_assert(offsetof(CardConfig, dual_proc) == 3676);
static_assert(offsetof(CardConfig, relay) == 4140);
static_assert(offsetof(CardConfig, logic_word) == 4460);
static_assert(offsetof(CardConfig, signal_range) == 4476);
static_assert(offsetof(CardConfig, discrete) == 4692);
static_assert(offsetof(CardConfig, reserved) == 5088);
static_assert(offsetof(CardConfig, coef_stale) == 5600);
// coef_stale is 4 words (5600 + 16), so coef starts at 5616.
static_assert(offsetof(CardConfig, coef) == 5616);

// The descriptive block that the download sends as one piece.
inline constexpr size_t kDescriptiveBlockOffset = 20;
// Runs from origin_format (offset 20) up to just before vib_input at 1668. It covers the origin
// words, all texts, slot_number and download_time.
inline constexpr size_t kDescriptiveBlockSize = 1648;
static_assert(kDescriptiveBlockOffset + kDescriptiveBlockSize ==
              offsetof(CardConfig, vib_input));

// Signal indices of `signal_range`.
inline constexpr int kSignalFirstOutput = 0;   // 0..7
// Each first index plus its count gives the next group: outputs 0..7, dual 8..9, speed 10..11, raw
// vibration 12..15, raw speed 16..17.
inline constexpr int kSignalFirstDual = 8;     // 8..9
inline constexpr int kSignalFirstSpeed = 10;   // 10..11
inline constexpr int kSignalFirstVibRaw = 12;  // 12..15
inline constexpr int kSignalFirstSpeedRaw = 16;  // 16..17

// Index of a single-channel output (channel and output 1-based) into
// `out_user_unit`, `out_tag` and the first eight signals.
constexpr int OutputIndex(int channel, int output) {
  // Channel 2, output 1 gives 2; channel 4, output 2 gives 7, the last single-channel output.
  return (channel - 1) * 2 + (output - 1);
}

}  // namespace rz
