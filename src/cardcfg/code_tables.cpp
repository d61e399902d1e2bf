// The code tables of the card record.
#include "cardcfg/code_tables.h"

#include <array>

#include "base/message_table.h"
#include "base/messages.h"

namespace rz {
namespace {

// Maps a single-channel processing code to an index into kKindNames. For example, code 8 gives 13,
// which is "BBP".
constexpr std::array<int, kSingleCodes> kSingleKind = {0, 1, 2,  3,  4,  5,
                                                       6, 7, 13, 16, 18, 14};
// Maps a dual-channel code the same way. For example, code 1 gives 8, which is "SMAX".
constexpr std::array<int, kDualCodes> kDualKind = {0, 8, 10, 11, 12,
                                                   17, 19, 9, 15};

constexpr std::array<const char*, kProcessingKinds> kKindNames = {
    "NONE", "BABB", "NB",  "RS",   "PS",  "EC",   "HE",
    "SEP",  "SMAX", "AS",  "DHE",  "RST", "RSC",  "BBP",
    "NBFS", "DMF",  "QSP", "DQSP", "QST", "DQST"};

constexpr std::array<const char*, kUnitCount> kUnitNames = {
    "g",   "m/s**2", "mm/s", "inch/s", "um",       "mm",           "mils",
    "inch/s**2", "mbar", "bar", "psi", "Pa", "degs (C)", "Used Defined",
    "degs (angle)"};

constexpr std::array<const char*, kDetectionCount> kDetectionNames = {
    "N/A", "pk", "pk-pk", "RMSpk", "RMSpp", "AVG", "RMSav", "RMS", "p-p/r"};

// 0 marks the long names that are not translated.
constexpr std::array<int, kDetectionCount> kDetectionLongMessages = {
    0, 585, 586, 587, 588, 0, 589, 0, 590};

constexpr std::array<int, kSensorFamilyNames> kFamilyMessages = {
    832, 833, 834, 835, 354, 796, 797, 798, 799, 800, 801, 802};

// An out-of-range index yields an empty string rather than reading past the table.
template <typename Table>
std::string NameAt(const Table& table, int index) {
  if (index < 0 || index >= static_cast<int>(table.size())) return {};
  return table[static_cast<size_t>(index)];
}

}  // namespace

int KindIndexOfSingle(int code) {
  // Out-of-range codes give kind index 0, "NONE".
  if (code < 0 || code >= kSingleCodes) return 0;
  return kSingleKind[static_cast<size_t>(code)];
}

int KindIndexOfDual(int code) {
  if (code < 0 || code >= kDualCodes) return 0;
  return kDualKind[static_cast<size_t>(code)];
}

std::string KindName(int kind_index) { return NameAt(kKindNames, kind_index); }

std::string UnitName(int unit) { return NameAt(kUnitNames, unit); }

std::string DetectionShortName(int detection) {
  return NameAt(kDetectionNames, detection);
}

int DetectionLongNameMessage(int detection) {
  if (detection < 0 || detection >= kDetectionCount) return 0;
  return kDetectionLongMessages[static_cast<size_t>(detection)];
}

std::string DetectionLongName(int detection) {
  const int number = DetectionLongNameMessage(detection);
  const std::string short_name = DetectionShortName(detection);
  if (number == 0) return short_name;
  const auto text = MessageText(kZducMessages, number);
  // Falls back to the short name when the message is missing, the table is not open or the text is
  // empty.
  return text && !text->empty() ? *text : short_name;
}

int SensorFamilyMessage(int family) {
  if (family < 0 || family >= kSensorFamilyNames) return 0;
  return kFamilyMessages[static_cast<size_t>(family)];
}

std::string SensorFamilyName(int family) {
  const int number = SensorFamilyMessage(family);
  // 0 marks an out-of-range family, so it gets an empty name.
  if (number == 0) return {};
  return MessageText(kZducMessages, number).value_or(std::string());
}

std::string SensitivityUnitName(int transmission) {
  // Only the two transmission constants have a unit. Any other value gives an empty string.
  if (transmission == kCurrentTransmission) return "uA";
  if (transmission == kVoltageTransmission) return "mV";
  return {};
}

std::string OkLevelUnitName(int transmission) {
  if (transmission == kCurrentTransmission) return "mA";
  if (transmission == kVoltageTransmission) return "V";
  return {};
}

std::string SpeedUnitName(int speed_unit) {
  if (speed_unit == kSpeedUnitHz) return "Hz";
  if (speed_unit == kSpeedUnitRpm) return "RPM";
  return {};
}

int DetectionClassOf(int detection, int kind_index) {
  // Detection 2 ("pk-pk") is class 4 under kind EC and class 1 otherwise. Unknown detections give
  // -1, which callers must handle.
  switch (detection) {
    case 0: return 0;
    case 1: return 1;
    case 2: return kind_index == kKindEC ? 4 : 1;
    case 3: case 4: case 6: case 7: return 2;
    case 5: return 3;
    case 8: return 4;
    default: return -1;
  }
}

}  // namespace rz
