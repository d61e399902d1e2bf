// Configurations and messages for the report tests.
#include "report_fixture.h"

#include "base/fixed_text.h"
#include "base/message_file.h"
#include "base/message_table.h"

namespace rz::test {

// Only the fields below move off the default state: every discrete bus line and every analog
// output gets -1, meaning nothing is assigned, and each speed input gets a wheel number and both
// ratio terms of 1.
std::unique_ptr<CardConfig> EmptyConfig() {
  auto config = std::make_unique<CardConfig>();
  for (int32_t& line : config->discrete) line = -1;
  for (SignalRange& range : config->signal_range) range.output = -1;
  for (rz::SpeedInput& in : config->speed_input) {
    in.wheel_number = in.ratio_numerator = in.ratio_denominator = 1;
  }
  for (SensorText& text : config->speed_text) text.speed_unit = 1;
  return config;
}

namespace {

// Speed input 1 gets a tag and input 2 does not, so the report shows both a tagged and an untagged
// speed input.
void FillSpeed(CardConfig& c) {
  SetText(c.speed_text[0].tag, "SPD1");
  SetText(c.speed_text[0].sensor_type, "Proximity probe");
  c.speed_text[0].speed_unit = 1;  // RPM
  // The brace lists fill the aggregate's fields in declaration order, and any fields past the end
  // of a list become zero.
  c.speed_input[0] = {1, 0, 1, 1, 60, 1, 1, 18000, 2000};
  c.speed_alarms[0].alarm[0] = {3300, 30, 20, 1, 1};
  SetText(c.speed_text[1].sensor_type, "Magnetic pick-up");
  SetText(c.speed_text[1].conditioner, "Pulse amplifier");
  c.speed_text[1].speed_unit = 0;  // Hz
  c.speed_input[1] = {3, 0, 0, 0, 2, 2, 1, 20000, 4000};
  c.speed_alarms[1].alarm[0] = {3000, 60, 5, 1, 0};
  c.speed_alarms[1].alarm[1] = {600, 0, 0, 0, 0};
}

// Vibration inputs 1, 2 and 4 get tags and input 3 does not; only input 4 carries a user unit
// text.
void FillInputs(CardConfig& c) {
  SetText(c.vib_text[0].tag, "BRG1-X");
  SetText(c.vib_text[0].sensor_type, "Velocity sensor");
  SetText(c.vib_text[0].conditioner, "Amplifier 4");
  c.vib_text[0].family = 1;
  c.vib_input[0] = {1, 2, 1, 1, 10000, -5, 50, 18000, 2000};  // 100 mV per mm/s
  SetText(c.vib_text[1].tag, "BRG1-Y");
  SetText(c.vib_text[1].sensor_type, "Accelerometer");
  c.vib_text[1].family = 2;
  c.vib_input[1] = {1, 0, 3, 0, 8000, -9, 10, 20000, 4000};  // 8 uA per g
  SetText(c.vib_text[2].sensor_type, "Proximity probe");
  c.vib_input[2] = {1, 4, 2, 1, 8000, -6, 500, 18000, 2000};
  SetText(c.vib_text[3].tag, "BRG2-Y");
  SetText(c.vib_text[3].sensor_type, "Proximity probe");
  c.vib_input[3] = {1, 13, 2, 1, 8000, -6, 500, 18000, 2000};
  SetText(c.vib_user_unit[3], "microns");
}

// Sets up vibration functions 1 to 4 and both dual functions; alarm limits go into the slot named
// by kAlertHigh, kDangerHigh or kAlertLow, so the slots that are not filled keep the state
// EmptyConfig left.
void FillFunctions(CardConfig& c) {
  VibProcessing& f1 = c.vib_proc[0];
  f1.kind = 1;  // BABB
  f1.input = 0;
  f1.speed_ref1 = 1;
  f1.filter[0] = 50;  // 10 Hz
  f1.filter[1] = 5000;
  f1.filter[2] = 12;
  f1.filter[3] = 24;
  ProcOutput& o11 = f1.out[0];
  o11.used = 1;
  o11.unit = 2;
  o11.detection = 7;
  o11.rrt = 10;
  o11.fsd = 20;
  o11.alarm[kAlertHigh] = {8192, 164, 30, 1, 0};
  o11.alarm[kDangerHigh] = {12288, 164, 10, 1, 1};
  o11.adaptive_mode = 2;  // speed input 1
  o11.adaptive_aux = 2;
  o11.adaptive_speed[0] = 0;
  o11.adaptive_speed[1] = 1000;
  o11.adaptive_speed[2] = 3000;
  o11.adaptive_factor[0] = 1000;
  o11.adaptive_factor[1] = 15;
  ProcOutput& o12 = f1.out[1];
  o12.used = 1;
  o12.unit = 4;
  o12.detection = 2;
  o12.rdt = 15;
  o12.fsd = 250;
  o12.alarm[kAlertLow] = {-4096, 100, 0, 1, 0};
  o12.adaptive_mode = 7;
  o12.adaptive_aux = 1;
  o12.adaptive_factor[0] = 20;
  SetText(c.out_tag[1], "BRG1-X DISP");

  VibProcessing& f2 = c.vib_proc[1];
  f2.kind = 8;  // BBP
  f2.input = 1;
  f2.filter[0] = 25;
  f2.filter[1] = 50000;
  f2.filter[2] = 6;
  f2.filter[3] = 6;
  // Assigning {} resets every field of function 2's first output before the chosen fields are set.
  f2.out[0] = {};
  f2.out[0].used = 1;
  f2.out[0].unit = 0;
  f2.out[0].detection = 1;
  f2.out[0].rdt = 5;
  f2.out[0].fsd = 5;
  f2.out[0].alarm[kDangerHigh] = {16383, 0, 0, 1, 0};

  // Functions 3 and 4 share one setup: vib_proc[v] reads input index v, and only the output unit
  // differs, 4 for v == 2 and 13 for v == 3.
  for (int v = 2; v < 4; ++v) {
    VibProcessing& f = c.vib_proc[v];
    f.kind = 3;  // RS
    f.input = v;
    f.speed_ref2 = 2;
    f.filter[0] = 8192;
    f.filter[1] = 1000;
    f.out[0].used = 1;
    f.out[0].unit = v == 2 ? 4 : 13;
    f.out[0].detection = 8;
    f.out[0].rpp = 1;
    f.out[0].fsd = 100;
    f.out[0].alarm[kAlertHigh] = {9830, 328, 0, 1, 0};
  }
  SetText(c.out_user_unit[OutputIndex(4, 1)], "microns");

  // Both dual functions get a nonzero kind, so the report has both dual-channel sections; a kind
  // of 0 removes them.
  DualProcessing& d1 = c.dual_proc[0];
  d1.kind = 8;  // DMF
  d1.out[0].used = 1;
  d1.out[0].unit = 2;
  d1.out[0].detection = 7;
  d1.out[0].rrt = 20;
  d1.out[0].fsd = 20;
  d1.out[0].alarm[kDangerHigh] = {14745, 0, 20, 1, 1};
  DualProcessing& d2 = c.dual_proc[1];
  d2.kind = 1;  // SMAX
  d2.out[0].used = 1;
  d2.out[0].unit = 4;
  d2.out[0].detection = 8;
  d2.out[0].rpp = 2;
  d2.out[0].fsd = 200;
  d2.out[0].alarm[kAlertHigh] = {8192, 0, 0, 1, 0};
}

void FillRelays(CardConfig& c) {
  c.relay[0].speed_mask = 0x0001;                      // S1A+
  // Operator << binds tighter than |, so this sets bits 2 and 8: 4 | 256 = 260.
  c.relay[0].vib_mask[0] = 1 << 2 | 1 << 8;            // V11D+, V12D+
  c.relay[1].speed_mask = 0x8000;                      // second logic
  c.relay[1].card_mask = 1 << 0 | 1 << 5;              // MCR, CA
  c.relay[2].vote = 2;
  for (int v = 0; v < 4; ++v) c.relay[2].vib_mask[v] = 1 << 2;  // Vc1D+
  // A list of 95 characters: every alarm of channel 1, V21A+ and DBP, in
  // the second logic.
  c.relay[3].speed_mask = 0x8000;
  // 0x1F covers bits 0 to 4 and 0x1F << 6 covers bits 6 to 10, giving 0x7DF, five bits for each
  // output of channel 1; relay index 3 prints as BF4, the 95-character line the break tests look
  // for.
  c.relay[3].vib_mask[0] = 0x1F | 0x1F << 6;
  c.relay[3].vib_mask[1] = 1;
  c.relay[3].misc_mask = 1 << 14;
  c.relay[4].dual_mask[0] = 1 << 2;
  c.relay[4].dual_mask[1] = 1 << 2 | 1 << 15;
  c.relay[5].speed_mask = 0x8000;  // logic only: unused
  c.relay[5].vote = 3;
  c.logic_word[0] = 0x0003;
  c.logic_word[1] = 0x8004;
}

// Only these six analog outputs and five bus lines get a signal; every other entry keeps the -1
// that EmptyConfig set.
void FillOutputsAndBus(CardConfig& c) {
  c.signal_range[0] = {0, 0, 16383};
  c.signal_range[10] = {1, 0, 6000};
  c.signal_range[12] = {2, -2000, 2000};
  c.signal_range[8] = {3, 0, 16383};
  c.signal_range[9] = {4, 0, 8192};
  c.signal_range[11] = {5, 600, 3000};
  c.discrete[0] = 0;    // MCR
  c.discrete[19] = 4;   // V11A+
  c.discrete[87] = 20;  // BF1
  c.discrete[79] = 48;  // S1A+
  c.discrete[98] = 63;  // AF4
}

}  // namespace

// Starts from EmptyConfig, so every field the helpers leave alone keeps its empty value.
std::unique_ptr<CardConfig> RichConfig() {
  auto config = EmptyConfig();
  CardConfig& c = *config;
  SetText(c.rack_id, "RACK-7");
  c.slot_number = 5;
  SetText(c.machine_tag[0], "TG-1");
  SetText(c.machine_tag[1], "GEN-1");
  SetText(c.machine_type[0], "Steam turbine");
  SetText(c.machine_type[1], "Generator");
  SetText(c.machine_model[0], "ST-40");
  SetText(c.machine_model[1], "G-40");
  SetText(c.location, "Unit 2, turbine hall");
  // A nonzero time makes the report print a timestamp in place of the never text.
  c.download_time = 1000000000;  // 2001-09-09 01:46:40 UTC
  FillSpeed(c);
  FillInputs(c);
  FillFunctions(c);
  FillRelays(c);
  FillOutputsAndBus(c);
  return config;
}

// Drops everything but the text of each line and keeps the order, so tests can compare plain
// strings.
std::vector<std::string> Texts(const ReportLines& lines) {
  std::vector<std::string> texts;
  for (const ReportLine& line : lines) texts.push_back(line.text);
  return texts;
}

// Reads the English file from the test resources; on a read failure ASSERT_TRUE returns from
// SetUp, so the table stays closed and the test body does not run.
void EnglishMessages::SetUp() {
  const MessageFileResult file =
      ReadMessageFileAt(std::string(RZ_RESOURCE_DIR) + "/database/msg_en.txt");
  ASSERT_TRUE(file.ok());
  MessageTables::Instance().Open(kZducMessages, &file.entries);
}

// Clears the tables so the next test starts without these messages.
void EnglishMessages::TearDown() { MessageTables::Instance().Clear(); }

}  // namespace rz::test
