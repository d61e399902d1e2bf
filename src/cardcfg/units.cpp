// Unit classes and conversion factors, detection factors, raw scales, and the
// unit name of an input or output.
#include "cardcfg/units.h"

#include <array>
#include <cmath>

#include "base/fixed_text.h"
#include "cardcfg/code_tables.h"

namespace rz {
namespace {

constexpr std::array<UnitPlace, kUnitCount> kPlaces = {{
    {kAccelerationClass, 0},  // 0 g
    {kAccelerationClass, 1},  // 1 m/s**2
    {kVelocityClass, 0},      // 2 mm/s
    {kVelocityClass, 1},      // 3 inch/s
    {kDisplacementClass, 0},  // 4 um
    {kDisplacementClass, 1},  // 5 mm
    {kDisplacementClass, 2},  // 6 mils
    {kAccelerationClass, 2},  // 7 inch/s**2
    {kPressureClass, 0},      // 8 mbar
    {kPressureClass, 1},      // 9 bar
    {kPressureClass, 2},      // 10 psi
    {kPressureClass, 3},      // 11 Pa
    {kTemperatureClass, 0},   // 12 degs (C)
    {kNoClass, 0},            // 13 user-defined
    {kNoClass, 0},            // 14 degs (angle)
}};

// Row unit times factor gives the column unit. These are the factors the
// cards' configurations have always been computed with; they stay as they are
// so that converted values match existing plant data.
constexpr double kAcceleration[3][3] = {
    {1, 9.80665, 386.0885827},
    {0.101971621, 1, 39.37007874},
    {0.0025900792, 0.0254, 1},
};
constexpr double kVelocity[2][2] = {
    {1, 0.0393700787},
    {25.4, 1},
};
constexpr double kDisplacement[3][3] = {
    {1, 0.001, 0.0393700787},
    {1000, 1, 39.3700787402},
    {25.4, 0.0254, 1},
};
constexpr double kPressure[4][4] = {
    {1, 0.001, 0.014504, 100},
    {1000, 1, 14.504, 100000},
    {68.9464975, 0.0689464975, 1, 6895.46497517},
    {0.01, 0.00001, 0.00014504, 1},
};

constexpr std::array<double, kDetectionCount> kDetectionFactors = {
    1, 1, 2, 1, 2, 0.6366197723, 0.6366197723, 0.7071067814, 2};

}  // namespace

UnitPlace PlaceOfUnit(int unit) {
  if (unit < 0 || unit >= kUnitCount) return {kNoClass, 0};
  return kPlaces[static_cast<size_t>(unit)];
}

std::optional<double> ConversionFactor(int from_unit, int to_unit) {
  const UnitPlace from = PlaceOfUnit(from_unit);
  const UnitPlace to = PlaceOfUnit(to_unit);
  if (from.unit_class != to.unit_class) return std::nullopt;
  switch (from.unit_class) {
    case kAccelerationClass:
      return kAcceleration[from.index][to.index];
    case kVelocityClass:
      return kVelocity[from.index][to.index];
    case kDisplacementClass:
      return kDisplacement[from.index][to.index];
    case kPressureClass:
      return kPressure[from.index][to.index];
    case kTemperatureClass:
      return 1.0;
    default:
      return std::nullopt;
  }
}

double DetectionFactor(int detection) {
  if (detection < 0 || detection >= kDetectionCount) return 0.0;
  return kDetectionFactors[static_cast<size_t>(detection)];
}

double ValueFromRaw(double raw, int fsd) {
  return raw * fsd / kFullScaleRaw;
}

int RawFromValue(double value, int fsd) {
  if (fsd == 0 || std::isnan(value)) return 0;
  // Limit before converting: a value far beyond full scale must not overflow.
  double raw = std::trunc(value * kFullScaleRaw / fsd);
  if (raw < kRawMin) raw = kRawMin;
  if (raw > kRawMax) raw = kRawMax;
  return static_cast<int>(raw);
}

std::string UnitName(int unit, std::string_view user_text) {
  if (unit == kUserDefinedUnit) return std::string(user_text);
  return UnitName(unit);
}

std::string VibInputUnitName(const CardConfig& config, int input) {
  if (input < 0 || input >= kVibChannels) return {};
  return UnitName(config.vib_input[input].unit,
                  GetText(config.vib_user_unit[input]));
}

std::string OutputUnitName(const CardConfig& config, int channel, int output) {
  if (channel < 0 || channel >= kVibChannels || output < 0 ||
      output >= kOutputsPerChannel)
    return {};
  const int index = channel * kOutputsPerChannel + output;
  return UnitName(config.vib_proc[channel].out[output].unit,
                  GetText(config.out_user_unit[index]));
}

std::string DualOutputUnitName(const CardConfig& config, int pair) {
  if (pair < 0 || pair >= kDualChannels) return {};
  return UnitName(config.dual_proc[pair].out[0].unit,
                  GetText(config.dual_out_user_unit[pair]));
}

}  // namespace rz
