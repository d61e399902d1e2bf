// The demo plant's card configurations, made from the new-card defaults.
#include "mkdemo/demo_cards.h"

#include "base/fixed_text.h"
#include "mkdefault/default_config.h"

namespace rz {
namespace {

void SetVibrationInput(CardConfig& c, int channel, const std::string& tag) {
  SetText(c.vib_text[channel].tag, tag);
  SetText(c.vib_text[channel].sensor_type, "Proximity probe");
  SetText(c.vib_text[channel].conditioner, "Driver 8 mV/um");
  c.vib_text[channel].family = 3;
  VibInput& in = c.vib_input[channel];
  in.connected = 1;
  in.unit = 4;  // um
  in.power_supply = 2;
  in.transmission = 1;
  in.sens_mantissa = 8000;  // 8 mV per um
  in.sens_exponent = -6;
  in.signal_dynamic = 500;
  in.upper_ok_level = 18000;
  in.lower_ok_level = 2000;
}

// A broad-band function on the channel's own input with one output
// carrying an alert and a danger alarm; the filter is a band-pass of
// 10 Hz to 1 kHz at 24 dB per octave (`narrow`) or 5 Hz to 2 kHz at 12.
void SetFunction(CardConfig& c, int channel, bool narrow) {
  VibProcessing& f = c.vib_proc[channel];
  f.kind = 1;
  f.input = channel;
  f.filter[0] = narrow ? 50 : 25;       // low edge, 0.2 Hz steps
  f.filter[1] = narrow ? 5000 : 10000;  // high edge, 0.2 Hz steps
  f.filter[2] = narrow ? 24 : 12;       // slopes, dB per octave
  f.filter[3] = narrow ? 24 : 12;
  ProcOutput& out = f.out[0];
  out.used = 1;
  out.unit = 4;       // um
  out.detection = 2;
  out.rdt = 15;
  out.fsd = 250;
  out.alarm[kAlertHigh] = {8192, 164, 30, 1, 0};
  out.alarm[kDangerHigh] = {12288, 164, 10, 1, 1};
}

void SetSpeedInput(CardConfig& c, const std::string& tag) {
  SetText(c.speed_text[0].tag, tag);
  SetText(c.speed_text[0].sensor_type, "Magnetic pick-up");
  c.speed_text[0].speed_unit = 1;  // RPM
  SpeedInput& in = c.speed_input[0];
  in.source = 1;
  in.transmission = 1;
  in.edge = 1;
  in.wheel_number = 60;
  in.ratio_numerator = 1;
  in.ratio_denominator = 1;
  in.upper_ok_level = 18000;
  in.lower_ok_level = 2000;
  c.speed_alarms[0].alarm[0] = {3300, 30, 20, 1, 1};  // overspeed, latched
}

}  // namespace

CardConfig MakeDemoCard(const DemoCardPlan& plan) {
  CardConfig c = MakeDefaultConfig();
  SetText(c.rack_id, plan.rack);
  SetText(c.location, plan.location);
  SetText(c.machine_tag[0], plan.machine_tag);
  SetText(c.machine_tag[1], plan.second_machine_tag);
  c.slot_number = plan.slot;
  for (int channel = 0; channel < kVibChannels; ++channel) {
    const std::string tag = plan.tag_prefix + "-BRG" + std::to_string(channel / 2 + 1) +
                            (channel % 2 == 0 ? "X" : "Y");
    SetVibrationInput(c, channel, tag);
    SetFunction(c, channel, channel < plan.narrow_channels);
    SetText(c.out_tag[OutputIndex(channel + 1, 1)], tag + "-PP");
  }
  if (plan.with_speed) SetSpeedInput(c, plan.tag_prefix + "-SPD");
  // Relay 1 trips on any danger of the four channels, relay 2 alerts.
  for (int channel = 0; channel < kVibChannels; ++channel) {
    c.relay[0].vib_mask[channel] = 1 << 2;  // danger high of output 1
    c.relay[1].vib_mask[channel] = 1 << 0;  // alert high of output 1
  }
  return c;
}

}  // namespace rz
