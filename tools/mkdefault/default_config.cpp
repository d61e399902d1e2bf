// The values of a new card record.
#include "mkdefault/default_config.h"

namespace rz {
namespace {

constexpr int kFirstCardSlot = 2;
constexpr int kSpeedUnitRpm = 1;
constexpr int kDefaultFullScale = 100;
constexpr int kNotAssigned = -1;

// An unconnected input still carries a valid sensitivity (100 mV per unit,
// voltage transmission) and measuring range, so that connecting a sensor
// never starts from a zero that a scale would divide by.
void SetDefaultInput(VibInput& input) {
  input.connected = 0;
  input.transmission = 1;
  input.sens_mantissa = 10000;
  input.sens_exponent = -5;
  input.signal_dynamic = 100;
}

void SetDefaultSpeedInput(SpeedInput& input) {
  input.source = 0;
  input.wheel_number = 1;
  input.ratio_numerator = 1;
  input.ratio_denominator = 1;
}

void SetDefaultOutput(ProcOutput& output) {
  output.used = 0;
  output.fsd = kDefaultFullScale;
  output.adaptive_mode = 0;
  output.adaptive_aux = 0;
}

}  // namespace

CardConfig MakeDefaultConfig() {
  CardConfig record{};  // texts, alarms, masks and coefficients all zero
  record.magic1 = kCfgMagic1;
  record.magic2 = kCfgMagic2;
  record.format = kCfgFormat;
  record.revision = kCfgRevision;
  record.origin_format = kCfgFormat;
  record.origin_revision = kCfgRevision;
  record.slot_number = kFirstCardSlot;

  for (SensorText& text : record.speed_text) text.speed_unit = kSpeedUnitRpm;
  for (VibInput& input : record.vib_input) SetDefaultInput(input);
  for (SpeedInput& input : record.speed_input) SetDefaultSpeedInput(input);

  for (int channel = 0; channel < kVibChannels; ++channel) {
    VibProcessing& processing = record.vib_proc[channel];
    processing.kind = 0;
    processing.input = channel;  // each single function watches its own input
    for (ProcOutput& output : processing.out) SetDefaultOutput(output);
  }
  for (DualProcessing& processing : record.dual_proc) {
    processing.kind = 0;
    for (ProcOutput& output : processing.out) SetDefaultOutput(output);
  }

  for (SignalRange& range : record.signal_range) range.output = kNotAssigned;
  for (int32_t& line : record.discrete) line = kNotAssigned;
  return record;
}

}  // namespace rz
