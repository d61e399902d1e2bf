// rzcfg dump of old binary layouts, end to end. The files are put together
// here byte by byte from the documented offsets of each layout, never through
// the record structures, and the expected values follow from the documented
// conversions, worked out by hand.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"
#include "tools/run_program.h"

namespace rz {
namespace {

using Json = nlohmann::ordered_json;
using Pointer = Json::json_pointer;

// A file image: little-endian words and texts written at byte offsets.
class Image {
 public:
  explicit Image(size_t size) : bytes_(size, '\0') {}
  void Word(size_t at, int64_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) bytes_.at(at + i) = static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  void Half(size_t at, int32_t value) {
    const auto v = static_cast<uint16_t>(value);
    bytes_.at(at) = static_cast<char>(v & 0xFF);
    bytes_.at(at + 1) = static_cast<char>(v >> 8);
  }
  void Text(size_t at, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) bytes_.at(at + i) = text[i];
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

void Header(Image& f, int32_t format, int32_t revision) {
  f.Word(0, 0x08491905);
  f.Word(4, 0x08495884);
  f.Word(8, format);
  f.Word(12, revision);
  f.Word(16, 12345);  // time stamp, rewritten by the conversion
}

// The descriptive texts, which start at 20 in (1,13) and at 28 later; the
// offsets below are those of the current record less 28.
void Strings(Image& f, size_t base) {
  f.Text(base + 32, "Model two");     // machine_model 2
  f.Text(base + 64, "Tag one");       // machine_tag 1
  f.Text(base + 192, "Turbine hall"); // location at 220
  f.Text(base + 224, "Rack 7");       // rack_id at 252
  f.Word(base + 256, 9);              // slot_number at 284
  f.Text(base + 260, "12.03.97");     // last_download_text at 288
  // speed_text 2 at 476: tag +4, speed_unit +152
  f.Text(base + 448 + 4, "SPD2");
  f.Word(base + 448 + 152, 1);
  // vib_text 4 at 1100: family +0, sensor_type +21, conditioner +86
  f.Word(base + 1072, 6);
  f.Text(base + 1072 + 21, "Probe 8mm");
  f.Text(base + 1072 + 86, "Driver X");
}

// A processing output of 49 words at `at` whose words carry `base` + word
// number, except the ones named here.
void Output(Image& f, size_t at, int32_t base, int32_t fsd) {
  for (int w = 0; w < 49; ++w) f.Word(at + 4 * static_cast<size_t>(w), base + w);
  f.Word(at + 4 * 1, 2);    // unit mm/s
  f.Word(at + 4 * 2, 7);    // detection RMS
  f.Word(at + 4 * 5, fsd);
  f.Word(at + 4 * 29, 1000);  // adaptive speed 1, 10.00 Hz
  f.Word(at + 4 * 30, 1);     // adaptive speed 2
  f.Word(at + 4 * 39, 155);   // adaptive factor 1
  f.Word(at + 4 * 40, -155);  // adaptive factor 2
}

struct Check {
  std::string pointer;
  Json value;
};

class RzcfgLayoutsTest : public ::testing::Test {
 protected:
  Json Dump(const std::string& name, const Image& image) {
    const std::string path = dir_.Write(name, image.Bytes());
    const test::ProgramRun run = test::RunProgram(RZCFG_PROGRAM, {"dump", path});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    return Json::parse(run.out);
  }

  static void Expect(const Json& dump, const std::vector<Check>& checks) {
    for (const auto& check : checks)
      EXPECT_EQ(dump.at(Pointer(check.pointer)), check.value) << check.pointer;
  }

  test::TempDir dir_;
};

TEST_F(RzcfgLayoutsTest, Layout113ComesThroughEveryStep) {
  Image f(14976);
  Header(f, 1, 13);
  Strings(f, 20);

  // Vibration inputs at 1248, 8 words each; the sensitivity word at +16.
  const int32_t transmission[4] = {0, 1, 0, 1};
  const int32_t sensitivity[4] = {8, 100, 1234, 5};
  for (size_t c = 0; c < 4; ++c) {
    const size_t at = 1248 + 32 * c;
    f.Word(at + 0, 1);
    f.Word(at + 4, static_cast<int32_t>(c));       // unit
    f.Word(at + 8, 2);                             // power supply
    f.Word(at + 12, transmission[c]);
    f.Word(at + 16, sensitivity[c]);
    f.Word(at + 20, 500 + static_cast<int32_t>(c));  // signal dynamic
    f.Word(at + 24, 18000 + static_cast<int32_t>(c));
    f.Word(at + 28, 2000 + static_cast<int32_t>(c));
  }
  // Speed alarms at 1376: per input two alarms of five words.
  f.Word(1376 + 0, 1000);   // input 1 alarm 1 level, 10.00 Hz
  f.Word(1376 + 4, 55);     // its hysteresis
  f.Word(1376 + 8, 12);     // its delay
  f.Word(1376 + 40 + 20, 1);  // input 2 alarm 2 level
  // Speed inputs at 1456, 9 words each.
  for (size_t s = 0; s < 2; ++s) {
    const size_t at = 1456 + 36 * s;
    f.Word(at + 0, 1);       // source
    f.Word(at + 4, 5);       // tacho_out, cleared by step E
    f.Word(at + 8, 1);       // transmission
    f.Word(at + 12, 1);      // edge
    f.Word(at + 16, s == 0 ? 60 : 0);  // wheel number; 0 is never kept
    f.Word(at + 20, 3);
    f.Word(at + 24, 4);
    f.Word(at + 28, 17000);
    f.Word(at + 32, 3000);
  }
  // Single-channel groups at 1528, 167 words: head, thirteen 5-word filter
  // slots by kind index at words 4..68, outputs at words 69 and 118.
  const int32_t code[4] = {2, 1, 8, 3};  // NB, BABB, BBP, RS
  for (size_t c = 0; c < 4; ++c) {
    const size_t at = 1528 + 668 * c;
    f.Word(at, code[c]);
    f.Word(at + 4, static_cast<int32_t>(c) + 1);  // input
    f.Word(at + 8, 1);                            // speed_ref1
    f.Word(at + 12, 2);                           // speed_ref2
    for (size_t k = 0; k < 13; ++k)
      for (size_t w = 0; w < 5; ++w)
        f.Word(at + 4 * (4 + 5 * k + w), static_cast<int32_t>(10 * k + w + 1));
    Output(f, at + 4 * 69, 1000 * static_cast<int32_t>(c + 1), static_cast<int32_t>(c));
    Output(f, at + 4 * 118, 1000 * static_cast<int32_t>(c + 1) + 100, 500);
  }
  // Dual groups at 4200, same form, output at word 69 only.
  const int32_t dual_code[2] = {1, 2};  // SMAX, DHE
  for (size_t d = 0; d < 2; ++d) {
    const size_t at = 4200 + 668 * d;
    f.Word(at, dual_code[d]);
    for (size_t k = 0; k < 13; ++k)
      for (size_t w = 0; w < 5; ++w)
        f.Word(at + 4 * (4 + 5 * k + w), static_cast<int32_t>(100 * d + 10 * k + w + 1));
    Output(f, at + 4 * 69, 7000 + 1000 * static_cast<int32_t>(d), 1);
  }
  for (size_t w = 0; w < 40; ++w) f.Word(5536 + 4 * w, 0x7F);  // old relays
  for (size_t i = 0; i < 4; ++i) f.Word(5696 + 4 * i, 0x8001 + static_cast<int32_t>(i));
  for (size_t s = 0; s < 18; ++s) {
    f.Word(5712 + 12 * s, static_cast<int32_t>(s % 8));
    f.Word(5712 + 12 * s + 4, -100 - static_cast<int32_t>(s));
    f.Word(5712 + 12 * s + 8, 3000 + static_cast<int32_t>(s));
  }
  for (size_t i = 0; i < 80; ++i) f.Word(5928 + 4 * i, static_cast<int32_t>(i % 64));
  f.Word(6248 + 4 * 127, 4242);  // last reserved word
  f.Word(6760 + 4 * 3, 1);       // coef_stale of channel 4
  f.Half(6760 + 16 + 2050 * 2 + 2 * 1024, -321);  // last coefficient of channel 3

  const Json dump = Dump("old113.cfg", f);
  EXPECT_NE(dump["converted_time"], 12345);

  // Discrete signals: 19 new entries, the 80 old ones in order around them.
  const std::vector<int> added = {1, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 31, 43, 55, 67, 74};
  std::vector<int> discrete;
  int old = 0;
  for (int n = 1; n <= 99; ++n) {
    const bool is_added = std::find(added.begin(), added.end(), n) != added.end();
    discrete.push_back(is_added ? -1 : old++ % 64);
  }
  EXPECT_EQ(dump["discrete"], Json(discrete));
  for (const auto& relay : dump["relay"])
    EXPECT_EQ(relay, Json::parse(R"({"speed_mask":0,"vib_mask":[0,0,0,0],"dual_mask":[0,0],)"
                                 R"("card_mask":0,"misc_mask":0,"vote":0})"));

  Expect(dump, {
      {"/format", 2}, {"/revision", 9}, {"/origin_format", 2}, {"/origin_revision", 9},
      {"/machine_model/1", "Model two"}, {"/machine_tag/0", "Tag one"},
      {"/location", "Turbine hall"}, {"/rack_id", "Rack 7"}, {"/slot_number", 9},
      {"/last_download_text", "12.03.97"}, {"/speed_text/1/tag", "SPD2"},
      {"/speed_text/1/speed_unit", 1}, {"/vib_text/3/family", 6},
      {"/vib_text/3/sensor_type", "Probe 8mm"}, {"/vib_text/3/conditioner", "Driver X"},
      {"/vib_user_unit/3", "xxx"}, {"/out_user_unit/7", "xxx"}, {"/dual_out_user_unit/1", "xxx"},
      {"/out_tag/0", ""}, {"/download_time", 0},
      // Sensitivities re-encoded: 8 uA, 100 mV, 1234 uA, 5 mV per unit.
      {"/vib_input/0/sens_mantissa", 8000}, {"/vib_input/0/sens_exponent", -9},
      {"/vib_input/1/sens_mantissa", 10000}, {"/vib_input/1/sens_exponent", -5},
      {"/vib_input/2/sens_mantissa", 12340}, {"/vib_input/2/sens_exponent", -7},
      {"/vib_input/3/sens_mantissa", 5000}, {"/vib_input/3/sens_exponent", -6},
      {"/vib_input/2/unit", 2}, {"/vib_input/2/power_supply", 2},
      {"/vib_input/3/transmission", 1}, {"/vib_input/3/signal_dynamic", 503},
      {"/vib_input/3/upper_ok_level", 18003}, {"/vib_input/3/lower_ok_level", 2003},
      // Speeds from hundredths of a hertz to RPM.
      {"/speed_alarms/0/alarm/0/level", 600}, {"/speed_alarms/0/alarm/0/hysteresis", 33},
      {"/speed_alarms/0/alarm/0/delay", 12}, {"/speed_alarms/1/alarm/1/level", 1},
      {"/speed_input/0/source", 1}, {"/speed_input/0/tacho_out", 0},
      {"/speed_input/1/transmission", 1}, {"/speed_input/1/edge", 1},
      {"/speed_input/0/wheel_number", 60}, {"/speed_input/1/wheel_number", 1},
      {"/speed_input/1/ratio_numerator", 3}, {"/speed_input/1/ratio_denominator", 4},
      {"/speed_input/1/upper_ok_level", 17000}, {"/speed_input/1/lower_ok_level", 3000},
      // NB takes slot 2, words 1 and 2 times 60.
      {"/vib_proc/0/kind", 2}, {"/vib_proc/0/input", 1}, {"/vib_proc/0/speed_ref2", 2},
      {"/vib_proc/0/filter", {21, 1320, 1380, 24, 25}},
      // BABB slot 1 and BBP also slot 1, words 0 and 1 times 5.
      {"/vib_proc/1/filter", {55, 60, 13, 14, 15}},
      {"/vib_proc/2/filter", {55, 60, 13, 14, 15}},
      // RS: slot 3 with its second word 250.
      {"/vib_proc/3/filter", {31, 250, 33, 34, 35}},
      // Full-scale codes 0, 1, 2 and a plain value.
      {"/vib_proc/0/out/0/fsd", 16383}, {"/vib_proc/1/out/0/fsd", 1638},
      {"/vib_proc/2/out/0/fsd", 164}, {"/vib_proc/3/out/0/fsd", 3},
      {"/vib_proc/3/out/1/fsd", 500},
      {"/vib_proc/1/out/1/used", 2100}, {"/vib_proc/1/out/1/unit", 2},
      {"/vib_proc/1/out/1/detection", 7}, {"/vib_proc/1/out/1/rdt", 2104},
      {"/vib_proc/1/out/1/rpp", 2106},
      // Alarms in record order from word 7; word 13 is the alert-low hysteresis.
      {"/vib_proc/1/out/1/alarm/0/level", 2107}, {"/vib_proc/1/out/1/alarm/1/hysteresis", 2113},
      {"/vib_proc/1/out/1/alarm/3/latch", 2126},
      {"/vib_proc/1/out/1/adaptive_mode", 2127}, {"/vib_proc/1/out/1/adaptive_aux", 2128},
      {"/vib_proc/1/out/1/adaptive_speed/0", 600}, {"/vib_proc/1/out/1/adaptive_speed/1", 1},
      {"/vib_proc/1/out/1/adaptive_speed/9", static_cast<int>((2138 * 0.6) + 0.5)},
      {"/vib_proc/1/out/1/adaptive_factor/0", 15}, {"/vib_proc/1/out/1/adaptive_factor/1", -15},
      {"/vib_proc/1/out/1/adaptive_factor/9", 2148 / 10},
      // SMAX: old slot 8 (words 44..48), output forced to um pk.
      {"/dual_proc/0/kind", 1}, {"/dual_proc/0/filter", {81, 82, 83, 84, 85}},
      {"/dual_proc/0/out/0/unit", 4}, {"/dual_proc/0/out/0/detection", 1},
      {"/dual_proc/0/out/0/rdt", 47}, {"/dual_proc/0/out/0/fsd", 400},
      // DHE: old slot 10 (words 54..58); its output keeps its values.
      {"/dual_proc/1/filter", {201, 202, 203, 204, 205}},
      {"/dual_proc/1/out/0/unit", 2}, {"/dual_proc/1/out/0/fsd", 1638},
      {"/dual_proc/1/out/0/rrt", 8003},
      {"/logic_word", {0x8001, 0x8002, 0x8003, 0x8004}},
      {"/signal_range/9/output", 1}, {"/signal_range/9/low", -109}, {"/signal_range/9/high", 3009},
      {"/signal_range/10/low", static_cast<int>(-110 * 0.6 + 0.5)},
      {"/signal_range/11/high", static_cast<int>(3011 * 0.6 + 0.5)},
      {"/signal_range/17/high", 3017},
      {"/reserved/127", 4242}, {"/coef_stale/3", 1}, {"/coef/2/1024", -321},
  });
}

TEST_F(RzcfgLayoutsTest, Layout206KeepsItsUnitTextsAndRunsStepsEToG) {
  Image f(13644);
  Header(f, 2, 6);
  f.Word(20, 1);   // origin format
  f.Word(24, 21);  // origin revision
  Strings(f, 28);
  // User-defined unit texts at 1256: 4 inputs, 8 outputs, 2 dual outputs.
  f.Text(1256 + 17 * 2, "gal/h");
  f.Text(1324 + 17 * 7, "bar g");
  f.Text(1460 + 17 * 1, "mm/h");
  // Vibration inputs at 1496, 9 words each.
  for (size_t c = 0; c < 4; ++c) {
    const size_t at = 1496 + 36 * c;
    for (size_t w = 0; w < 9; ++w) f.Word(at + 4 * w, static_cast<int32_t>(100 * c + w));
  }
  f.Word(1640 + 40 + 0, 3000);  // speed input 2 alarm 1 level, 30.00 Hz
  for (size_t s = 0; s < 2; ++s) {  // speed inputs at 1720
    const size_t at = 1720 + 36 * s;
    for (size_t w = 0; w < 9; ++w) f.Word(at + 4 * w, static_cast<int32_t>(10 * s + w + 2));
  }
  // Single-channel processing at 1792, 428 bytes: head, 5 filter words,
  // outputs at words 9 and 58.
  const int32_t code[4] = {5, 2, 6, 11};  // EC, NB, HE, NBFS
  for (size_t c = 0; c < 4; ++c) {
    const size_t at = 1792 + 428 * c;
    f.Word(at, code[c]);
    for (size_t w = 0; w < 5; ++w) f.Word(at + 4 * (4 + w), static_cast<int32_t>(w + 1));
    Output(f, at + 4 * 9, 1000 * static_cast<int32_t>(c + 1), 200);
    Output(f, at + 4 * 58, 1000 * static_cast<int32_t>(c + 1) + 100, 300);
  }
  // Dual-channel processing at 3504, 232 bytes; output at word 9.
  f.Word(3504, 1);  // SMAX already measuring um pk
  Output(f, 3504 + 36, 9000, 250);
  f.Word(3504 + 36 + 4, 4);
  f.Word(3504 + 36 + 8, 1);
  f.Word(3504 + 232, 7);  // AS
  Output(f, 3504 + 232 + 36, 9500, 260);
  // Relays at 3968, ten words each.
  for (size_t r = 0; r < 8; ++r)
    for (size_t w = 0; w < 10; ++w) f.Word(3968 + 40 * r + 4 * w, static_cast<int32_t>(r * 16 + w));
  f.Word(4288 + 12, 0x80FF);  // logic word 4
  f.Word(4304 + 12 * 11 + 4, 500);  // signal range 12 low, 5.00 Hz
  f.Word(4304 + 12 * 16 + 8, 2000);  // signal range 17 high, 0.01 mA
  f.Word(4520 + 4 * 98, 42);   // discrete 99
  f.Word(4916, -7);            // reserved 1
  f.Word(5428 + 8, 1);         // coef_stale 3
  f.Half(5428 + 16, 12345);    // first coefficient of channel 1

  const Json dump = Dump("old206.cfg", f);
  Expect(dump, {
      {"/format", 2}, {"/revision", 9}, {"/origin_format", 1}, {"/origin_revision", 21},
      {"/machine_model/1", "Model two"}, {"/slot_number", 9}, {"/speed_text/1/speed_unit", 1},
      {"/vib_text/3/conditioner", "Driver X"},
      {"/vib_user_unit/2", "gal/h"}, {"/vib_user_unit/0", ""}, {"/out_user_unit/7", "bar g"},
      {"/dual_out_user_unit/1", "mm/h"}, {"/out_tag/7", ""}, {"/dual_out_tag/1", ""},
      {"/download_time", 0},
      {"/vib_input/0/connected", 0}, {"/vib_input/3/sens_mantissa", 304},
      {"/vib_input/3/lower_ok_level", 308},
      {"/speed_alarms/1/alarm/0/level", 1800},
      {"/speed_input/0/source", 2}, {"/speed_input/0/tacho_out", 0},
      {"/speed_input/1/tacho_out", 0}, {"/speed_input/1/transmission", 14},
      {"/speed_input/1/lower_ok_level", 20},
      {"/vib_proc/0/kind", 5}, {"/vib_proc/0/filter", {1, 10, 3, 4, 5}},    // EC: word 1 x 5
      {"/vib_proc/1/filter", {1, 120, 180, 4, 5}},                          // NB: 1, 2 x 60
      {"/vib_proc/2/filter", {1, 2, 3, 4, 5}}, {"/vib_proc/3/filter", {1, 2, 3, 4, 5}},
      {"/vib_proc/0/out/0/fsd", 200}, {"/vib_proc/3/out/1/fsd", 300},
      {"/vib_proc/3/out/1/used", 4100}, {"/vib_proc/3/out/1/alarm/2/delay", 4119},
      {"/vib_proc/3/out/1/adaptive_factor/0", 15}, {"/vib_proc/3/out/1/adaptive_factor/1", -15},
      {"/vib_proc/3/out/1/adaptive_speed/0", 600},
      {"/dual_proc/0/out/0/unit", 4}, {"/dual_proc/0/out/0/detection", 1},
      {"/dual_proc/0/out/0/rdt", 9004}, {"/dual_proc/0/out/0/fsd", 250},
      {"/dual_proc/0/out/0/adaptive_factor/1", -15},
      {"/dual_proc/1/kind", 7}, {"/dual_proc/1/out/0/fsd", 260},
      {"/dual_proc/1/out/0/adaptive_speed/1", 1},
      {"/relay/0/speed_mask", 0}, {"/relay/7/vib_mask", {113, 114, 115, 116}},
      {"/relay/7/dual_mask", {117, 118}}, {"/relay/7/vote", 121},
      {"/logic_word/3", 0x80FF},
      {"/signal_range/11/low", 300}, {"/signal_range/16/high", 2000},
      {"/discrete/98", 42}, {"/reserved/0", -7}, {"/coef_stale/2", 1}, {"/coef/0/0", 12345},
  });
}

}  // namespace
}  // namespace rz
