// The code tables of the card record: units, detections, processing kinds,
// sensor families, transmission and speed units.
#pragma once

#include <string>

namespace rz {

inline constexpr int kProcessingKinds = 20;
inline constexpr int kSingleCodes = 12;  // single-channel function codes 0..11
inline constexpr int kDualCodes = 9;     // dual-channel function codes 0..8

// Kind indexes of the global list that the range rules, the card image and
// the consistency check single out.
enum KindIndex : int {
  kKindNone = 0, kKindBABB = 1, kKindNB = 2, kKindRS = 3, kKindPS = 4,
  kKindEC = 5, kKindHE = 6, kKindSEP = 7, kKindSMAX = 8, kKindAS = 9,
  kKindBBP = 13, kKindNBFS = 14, kKindDMF = 15, kKindQSP = 16, kKindQST = 18,
};

// Kind index (0..19) of a function code; a code outside its range gives 0.
int KindIndexOfSingle(int code);
int KindIndexOfDual(int code);
// Name of a kind index ("NONE", "BABB", ...); empty outside 0..19.
std::string KindName(int kind_index);

// Physical units 0..14 of inputs and outputs.
inline constexpr int kUnitCount = 15;
inline constexpr int kUserDefinedUnit = 13;
// Fixed name of a physical unit index ("g", "mm/s", ...); 13 gives the
// placeholder "Used Defined" (callers that know the input or output use its
// own text, see units.h); empty outside 0..14.
std::string UnitName(int unit);

// Detections 0..8 of a processing output.
inline constexpr int kDetectionCount = 9;
// Short name ("pk", "RMSpp", ...); empty outside 0..8.
std::string DetectionShortName(int detection);
// Detection class of a detection behind a function of `kind_index`: 0 none,
// 1 peak (1, 2), 2 RMS-based (3, 4, 6, 7), 3 average (5), 4 per revolution
// (8); detection 2 counts as class 4 behind an EC function. -1 outside 0..8.
int DetectionClassOf(int detection, int kind_index);
// Number of the ZDUCMessages text that holds the long name of a detection,
// or 0 for the detections whose long name is fixed (0, 5, 7) and outside 0..8.
int DetectionLongNameMessage(int detection);
// Long name: "N/A", "AVG", "RMS" or the message text. When the message table
// cannot be opened or lacks the text, the short name stands in.
std::string DetectionLongName(int detection);

// Sensor family index 0..11 of SensorText.family and its name.
inline constexpr int kSensorFamilyNames = 12;
// ZDUCMessages number of the family's name; 0 outside 0..11.
int SensorFamilyMessage(int family);
// The family's name from the message table; empty when unknown.
std::string SensorFamilyName(int family);

// Signal transmission modes of inputs.
inline constexpr int kCurrentTransmission = 0;
inline constexpr int kVoltageTransmission = 1;
// "uA" or "mV" per physical unit; empty for another mode.
std::string SensitivityUnitName(int transmission);
// "mA" or "V"; empty for another mode.
std::string OkLevelUnitName(int transmission);

// Speed units of a speed input (SensorText.speed_unit).
inline constexpr int kSpeedUnitHz = 0;
inline constexpr int kSpeedUnitRpm = 1;
// "Hz" or "RPM"; empty for another value.
std::string SpeedUnitName(int speed_unit);

}  // namespace rz
