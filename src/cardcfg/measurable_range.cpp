// The estimated measurable range of a single-channel processing output.
#include "cardcfg/measurable_range.h"

#include <cmath>

#include "cardcfg/code_tables.h"
#include "cardcfg/units.h"

namespace rz {
namespace {

constexpr int kMs2 = 1;     // m/s**2
constexpr int kMmPerS = 2;  // mm/s
constexpr int kUm = 4;      // um

// Integration of a sine at f: 1000 / (2 pi) and 10^6 / (2 pi)^2.
constexpr double kVelocityPerAcceleration = 159.15;  // mm/s per m/s**2 x Hz
constexpr double kDisplacementPerAcceleration = 25330;  // um per m/s**2 x Hz^2
constexpr double kDisplacementPerVelocity = 159.15;     // um per mm/s x Hz

// Factor from the input unit to the output unit across classes, through the
// base units m/s**2, mm/s and um.
std::optional<double> CrossClassFactor(int in_unit, int out_unit,
                                       std::optional<double> frequency) {
  const int in_class = UnitClassOf(in_unit);
  const int out_class = UnitClassOf(out_unit);
  int in_base = 0;
  int out_base = 0;
  double per_frequency = 0;
  int power = 1;
  if (in_class == kAccelerationClass && out_class == kVelocityClass) {
    in_base = kMs2, out_base = kMmPerS, per_frequency = kVelocityPerAcceleration;
  } else if (in_class == kAccelerationClass &&
             out_class == kDisplacementClass) {
    in_base = kMs2, out_base = kUm;
    per_frequency = kDisplacementPerAcceleration, power = 2;
  } else if (in_class == kVelocityClass && out_class == kDisplacementClass) {
    in_base = kMmPerS, out_base = kUm, per_frequency = kDisplacementPerVelocity;
  } else {
    return std::nullopt;
  }
  // A function without a positive frequency has nothing to integrate over.
  if (!frequency || !(*frequency > 0)) return std::nullopt;
  const auto to_base = ConversionFactor(in_unit, in_base);
  const auto from_base = ConversionFactor(out_base, out_unit);
  if (!to_base || !from_base) return std::nullopt;
  return *to_base * per_frequency / std::pow(*frequency, power) * *from_base;
}

}  // namespace

std::optional<double> CharacteristicFrequency(const VibProcessing& function) {
  switch (KindIndexOfSingle(function.kind)) {
    case 1:  // BABB
      return FirstFilterWordValue(function.filter[0]);
    case 2:  // NB
      return static_cast<double>(function.filter[1]);
    default:
      return std::nullopt;
  }
}

std::optional<double> MeasurableEstimate(const CardConfig& config, int channel,
                                         int output) {
  if (channel < 0 || channel >= kVibChannels || output < 0 ||
      output >= kOutputsPerChannel)
    return std::nullopt;
  const VibProcessing& function = config.vib_proc[channel];
  if (function.input < 0 || function.input >= kVibChannels)
    return std::nullopt;
  const VibInput& input = config.vib_input[function.input];
  const ProcOutput& out = function.out[output];

  auto factor = ConversionFactor(input.unit, out.unit);
  if (!factor && UnitClassOf(input.unit) != UnitClassOf(out.unit))
    factor = CrossClassFactor(input.unit, out.unit,
                              CharacteristicFrequency(function));
  if (!factor) return std::nullopt;
  return std::fabs(DetectionFactor(out.detection) * input.signal_dynamic *
                   *factor);
}

MeasurableRange EstimatedRange(const CardConfig& config, int channel,
                               int output) {
  double fsd = 0;
  if (channel >= 0 && channel < kVibChannels && output >= 0 &&
      output < kOutputsPerChannel)
    fsd = config.vib_proc[channel].out[output].fsd;
  const auto estimate = MeasurableEstimate(config, channel, output);
  if (!estimate || *estimate == 0) return {0, fsd};
  return {0, *estimate < fsd ? *estimate : fsd};
}

}  // namespace rz
