// Unit classes and conversion factors, detection factors, raw scales, and the
// unit name of an input or output.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cardcfg/card_config.h"

namespace rz {

// Classes of the physical units; units of one class convert into each other.
enum UnitClass {
  kAccelerationClass = 0,  // g, m/s**2, inch/s**2
  kVelocityClass = 1,      // mm/s, inch/s
  kDisplacementClass = 2,  // um, mm, mils
  kPressureClass = 3,      // mbar, bar, psi, Pa
  kTemperatureClass = 4,   // degs (C)
  kNoClass = 5,            // user-defined, angle and unknown indexes
};

// Where a unit sits: its class and its place within the class's table.
struct UnitPlace {
  int unit_class;
  int index;
};
// Units 13, 14 and any out-of-range index give {kNoClass, 0}.
UnitPlace PlaceOfUnit(int unit);
inline int UnitClassOf(int unit) { return PlaceOfUnit(unit).unit_class; }

// Factor that turns a value in `from_unit` into `to_unit` (value x factor);
// nullopt when the units are of different classes or of no class.
std::optional<double> ConversionFactor(int from_unit, int to_unit);

// Peak of the detected quantity relative to the sensor's peak; 0 for an
// unknown detection, which leaves an estimate built on it empty.
double DetectionFactor(int detection);

// Raw scales of the record.
inline constexpr int kFullScaleRaw = 16383;
inline constexpr int kRawMin = -16384;
inline constexpr int kRawMax = 16383;
inline constexpr double kFullScaleStep = 0.00006103888176768602;  // 1 / 16383
inline constexpr double kHzPerRpm = 0.016666666666666666;
inline constexpr double kTenth = 0.1;
inline constexpr double kOkLevelStep = 0.001;     // mA or V
inline constexpr double kRawSignalStep = 0.01;    // mA or V
inline constexpr double kFirstFilterWordHz = 0.2;

// raw x fsd / 16383: alarm levels, hysteresis, analog ranges of an output.
double ValueFromRaw(double raw, int fsd);
// value x 16383 / fsd truncated toward zero and limited to -16384..16383;
// 0 when fsd is 0, since such an output has no scale to express a value in.
int RawFromValue(double value, int fsd);
inline double HzFromRpm(double rpm) { return rpm / 60.0; }
inline double RpmFromHz(double hz) { return hz * 60.0; }
// Delays, rdt and adaptive factors are stored in tenths.
inline double FromTenths(int raw) { return raw * kTenth; }
inline double OkLevelValue(int raw) { return raw * kOkLevelStep; }
inline double RawSignalValue(int raw) { return raw * kRawSignalStep; }
// The first filter word of the BABB function, in Hz.
inline double FirstFilterWordValue(int raw) { return raw * kFirstFilterWordHz; }

// Name of a unit where the input or output has its own text for the
// user-defined unit 13.
std::string UnitName(int unit, std::string_view user_text);
// The same for the inputs and outputs of a record (0-based numbers); empty
// for a number out of range.
std::string VibInputUnitName(const CardConfig& config, int input);
std::string OutputUnitName(const CardConfig& config, int channel, int output);
std::string DualOutputUnitName(const CardConfig& config, int pair);

}  // namespace rz
