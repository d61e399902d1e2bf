// Packing the record into the card image and back.
#include "comms/card_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "base/fixed_text.h"

namespace rz {
namespace {

// Reads the two bytes at a byte offset into the image as one host-order word. memcpy avoids an
// unaligned read through a cast pointer. Every offset in these tests counts from the start of the
// CardImage, and the discrete block begins at byte 2.
uint16_t WordAt(const CardImage& image, size_t byte_offset) {
  uint16_t word;
  std::memcpy(&word, reinterpret_cast<const uint8_t*>(&image) + byte_offset, 2);
  return word;
}

// Each pack case sets discrete entry 7, which lands at byte 2 + 7 * 2 = 16. An entry of -1 packs
// to 0, and any entry from 0 to 63 packs to bit 15 plus the entry. So 5 gives 0x8005, and 0 gives
// 0x8000 rather than 0, which keeps an assigned 0 apart from an unassigned entry.
TEST(CardImage, DiscreteWordsBothWays) {
  struct Case { int32_t entry; uint16_t word; };
  const Case packs[] = {{-1, 0}, {5, 0x8005}, {0, 0x8000}, {63, 0x803F}};
  for (const Case& c : packs) {
    CardConfig config{};
    config.discrete[7] = c.entry;
    EXPECT_EQ(WordAt(BuildCardImage(config), 2 + 7 * 2), c.word) << c.entry;
  }
  // Reading back, a word without bit 15 gives -1 even when its low bits are set, as 0x0005 shows.
  // With bit 15 set, only the low six bits are kept, so 0xFFFF reads back as 0x3F.
  const Case unpacks[] = {{5, 0x8005}, {-1, 0x0005}, {-1, 0}, {0x3F, 0xFFFF}};
  for (const Case& c : unpacks) {
    CardImage image{};
    image.discrete[3] = c.word;
    CardConfig config{};
    ApplyCardImage(image, config);
    EXPECT_EQ(config.discrete[3], c.entry) << std::hex << c.word;
  }
}

TEST(CardImage, AlarmFlagsAndDocumentedOffsets) {
  CardConfig config{};
  // The alarm words are level, then hysteresis, then delay, then a flags word. Setting both flags
  // here should give bits 15 and 7 of the fourth word.
  config.vib_proc[1].out[1].alarm[2] = {-100, 20, 15, 1, 1};
  config.speed_input[1].source = 3;
  config.speed_input[1].tacho_out = 2;
  config.speed_input[1].transmission = 1;
  config.speed_input[1].edge = 1;
  config.slot_number = 9;
  config.vib_proc[2].kind = 8;  // BBP, kind index 13
  config.vib_proc[2].input = 2;
  config.vib_proc[2].speed_ref1 = 1;
  config.vib_proc[2].speed_ref2 = 2;
  config.vib_input[0] = {1, 4, 3, 1, 0, 0, 0, 0, 0};
  config.vib_proc[0].out[0] = {1, 5, 8, 11, 22, 400, 2, {}, 0, 0, {}, {}};
  const CardImage image = BuildCardImage(config);
  // Channel 2, output 1 (w57..), alarm 2 of the tail: fourth word.
  const size_t alarm = 372 + 200 * 1 + 2 * 57 + 2 * 5 + 2 * 4 * 2;
  // The alarm offset works out to 372 + 200 + 114 + 10 + 16 = 712. Channels are 200 bytes apart,
  // the second output starts 114 bytes into its channel, alarms start 10 bytes into an output, and
  // each alarm takes 8 bytes. The level -100 travels as its 16-bit two's complement, 0xFF9C.
  EXPECT_EQ(WordAt(image, alarm), 0xFF9C);
  // The word at alarm + 6 is the flags word. Both flags set give 0x8000 | 0x0080.
  EXPECT_EQ(WordAt(image, alarm + 6), 0x8080);
  // Speed channels are 32 bytes apart, so channel 2 starts at 340. Its first word holds the source
  // 3 in the low byte and tacho output 2 in bits 8 to 11. The transmission and edge flags take
  // bits 12 and 13.
  EXPECT_EQ(WordAt(image, 308 + 32), 0x3203);  // speed 2, w0
  EXPECT_EQ(WordAt(image, 1376), 9);
  // Channel 3's function word sits 12 bytes into its block. The kind is translated rather than
  // copied: kind 8 becomes 13 in the low byte. The high byte holds input 2 at bit 0, the first
  // speed reference at bit 2 and the second at bit 5, so the word is 0x460D.
  EXPECT_EQ(WordAt(image, 372 + 400 + 12), 13 | (2 | 1 << 2 | 2 << 5) << 8);
  // The four input fields fill one nibble each: connected 0x1000, unit 0x0400, supply 0x0030,
  // voltage 0x0001.
  EXPECT_EQ(WordAt(image, 372), 0x1431);          // connected, unit 4, supply 3, voltage
  EXPECT_EQ(WordAt(image, 372 + 28), 0x1508);     // used, unit 5, detection 8
  // The word after the output head carries one of rrt, rdt or rpp, chosen by the detection value.
  // With detection 8 the rpp value 2 is sent, and the 11 and 22 in the other two fields are not.
  EXPECT_EQ(WordAt(image, 372 + 30), 2);          // detection 8 sends rpp
  EXPECT_EQ(WordAt(image, 372 + 34), 400);
  // Even a zero record carries the download code.
  EXPECT_EQ(image.code, kDownloadCode);
}

// One record field and the byte offset in the download message where its
// word must land, counted from the documented block layout by hand.
TEST(CardImage, FieldsLandAtTheirDocumentedOffsets) {
  struct Case {
    const char* field;
    void (*set)(CardConfig&);
    std::vector<std::pair<size_t, uint16_t>> words;  // offset, word
  };
  // The offsets encode the block layout. Discrete entries start at 2. Signal ranges start at 200,
  // 6 bytes each as output, low, high. Speed channels start at 308, 32 bytes apart. Vibration
  // channels start at 372, 200 bytes apart. Dual channels start at 1172, 102 bytes apart, with
  // their output at +16. The slot is at 1376, relays start at 1378, 20 bytes apart, and logic
  // words end at 1544. Negative values travel as two's complement: -4000 gives 0xF060 and -19999
  // gives 0xB1E1. Dual kind 8 is sent as 15, not the 13 that vibration kind 8 gets.
  const Case cases[] = {
      {"discrete 99", [](CardConfig& c) { c.discrete[98] = 17; }, {{2 + 98 * 2, 0x8011}}},
      {"signal 18 output", [](CardConfig& c) { c.signal_range[17].output = 7; }, {{200 + 17 * 6, 0x8007}}},
      {"signal 18 low", [](CardConfig& c) { c.signal_range[17].low = -2; }, {{200 + 17 * 6 + 2, 0xFFFE}}},
      {"signal 11 high", [](CardConfig& c) { c.signal_range[10].high = 60000; }, {{200 + 10 * 6 + 4, 60000}}},
      {"speed 1 wheel", [](CardConfig& c) { c.speed_input[0].wheel_number = 60; }, {{308 + 2, 60}}},
      {"speed 1 denominator", [](CardConfig& c) { c.speed_input[0].ratio_denominator = 9; }, {{308 + 6, 9}}},
      {"speed 1 upper OK", [](CardConfig& c) { c.speed_input[0].upper_ok_level = 18000; }, {{308 + 12, 18000}}},
      {"speed 2 lower OK", [](CardConfig& c) { c.speed_input[1].lower_ok_level = -4000; }, {{340 + 14, 0xF060}}},
      {"speed 1 alarm 2 delay", [](CardConfig& c) { c.speed_alarms[0].alarm[1].delay = 35; }, {{308 + 24 + 4, 35}}},
      {"speed 2 alarm 1 level", [](CardConfig& c) { c.speed_alarms[1].alarm[0].level = 3000; }, {{340 + 16, 3000}}},
      {"vib 4 sensitivity", [](CardConfig& c) { c.vib_input[3].sens_mantissa = -19999; }, {{972 + 2, 0xB1E1}}},
      {"vib 4 exponent", [](CardConfig& c) { c.vib_input[3].sens_exponent = -9; }, {{972 + 4, 0xFFF7}}},
      {"vib 1 dynamic", [](CardConfig& c) { c.vib_input[0].signal_dynamic = 32767; }, {{372 + 6, 32767}}},
      {"vib 1 upper OK", [](CardConfig& c) { c.vib_input[0].upper_ok_level = 18000; }, {{372 + 8, 18000}}},
      {"vib 1 filter P0", [](CardConfig& c) { c.vib_proc[0].filter[0] = 10; }, {{372 + 14, 10}}},
      {"vib 1 filter P4 (w11)", [](CardConfig& c) { c.vib_proc[0].filter[4] = 51200; }, {{372 + 22, 51200}}},
      {"vib 1 out 1 rdt", [](CardConfig& c) { c.vib_proc[0].out[0] = {1, 0, 2, 5, 33, 0, 7, {}, 0, 0, {}, {}}; }, {{372 + 28, 0x1002}, {372 + 30, 33}}},
      {"vib 1 out 1 fsd", [](CardConfig& c) { c.vib_proc[0].out[0].fsd = 250; }, {{372 + 34, 250}}},
      {"vib 1 out 1 alarm 1 level", [](CardConfig& c) { c.vib_proc[0].out[0].alarm[0].level = 12000; }, {{372 + 38, 12000}}},
      {"vib 1 out 1 alarm 4 flags", [](CardConfig& c) { c.vib_proc[0].out[0].alarm[3].enable = 1; }, {{372 + 38 + 3 * 8 + 6, 0x8000}}},
      {"vib 1 out 1 adaptive mode", [](CardConfig& c) { c.vib_proc[0].out[0].adaptive_mode = 7; }, {{372 + 70, 7}}},
      {"vib 1 out 1 adaptive aux", [](CardConfig& c) { c.vib_proc[0].out[0].adaptive_aux = 1; }, {{372 + 72, 1}}},
      {"vib 1 out 1 band 1 speed", [](CardConfig& c) { c.vib_proc[0].out[0].adaptive_speed[0] = 3000; }, {{372 + 74, 3000}}},
      {"vib 1 out 1 band 10 factor", [](CardConfig& c) { c.vib_proc[0].out[0].adaptive_factor[9] = 999; }, {{372 + 112, 999}}},
      {"vib 4 out 2 head", [](CardConfig& c) { c.vib_proc[3].out[1] = {1, 2, 3, 0, 0, 0, 0, {}, 0, 0, {}, {}}; }, {{972 + 114, 0x1203}}},
      {"vib 4 out 2 rrt", [](CardConfig& c) { c.vib_proc[3].out[1] = {0, 0, 7, 44, 0, 0, 0, {}, 0, 0, {}, {}}; }, {{972 + 114, 0x0007}, {972 + 116, 44}}},
      {"vib 4 out 2 last factor", [](CardConfig& c) { c.vib_proc[3].out[1].adaptive_factor[9] = 1000; }, {{972 + 198, 1000}}},
      {"dual 1 function", [](CardConfig& c) { c.dual_proc[0].kind = 8; c.dual_proc[0].input = 1; }, {{1172, 15 | 1 << 8}}},
      {"dual 1 filter P0", [](CardConfig& c) { c.dual_proc[0].filter[0] = -5; }, {{1172 + 2, 0xFFFB}}},
      {"dual 2 head and rdt", [](CardConfig& c) { c.dual_proc[1].out[0] = {1, 12, 1, 0, 3, 0, 0, {}, 0, 0, {}, {}}; }, {{1274 + 16, 0x1C01}, {1274 + 18, 3}}},
      {"dual 2 fsd", [](CardConfig& c) { c.dual_proc[1].out[0].fsd = 500; }, {{1274 + 22, 500}}},
      {"dual 2 alarm 1 hysteresis", [](CardConfig& c) { c.dual_proc[1].out[0].alarm[0].hysteresis = 80; }, {{1274 + 28, 80}}},
      {"dual 2 last factor", [](CardConfig& c) { c.dual_proc[1].out[0].adaptive_factor[9] = 12; }, {{1274 + 100, 12}}},
      {"slot", [](CardConfig& c) { c.slot_number = 11; }, {{1376, 11}}},
      {"relay 1 speed mask", [](CardConfig& c) { c.relay[0].speed_mask = 0x8003; }, {{1378, 0x8003}}},
      {"relay 1 vib mask 4", [](CardConfig& c) { c.relay[0].vib_mask[3] = 0xC01F; }, {{1378 + 8, 0xC01F}}},
      {"relay 1 dual mask 2", [](CardConfig& c) { c.relay[0].dual_mask[1] = 0x4001; }, {{1378 + 12, 0x4001}}},
      {"relay 1 card mask", [](CardConfig& c) { c.relay[0].card_mask = 0x1FFF; }, {{1378 + 14, 0x1FFF}}},
      {"relay 1 misc mask", [](CardConfig& c) { c.relay[0].misc_mask = 0xE001; }, {{1378 + 16, 0xE001}}},
      {"relay 8 vote", [](CardConfig& c) { c.relay[7].vote = 2; }, {{1378 + 7 * 20 + 18, 2}}},
      {"logic word 4", [](CardConfig& c) { c.logic_word[3] = 0x8081; }, {{1544, 0x8081}}},
  };
  for (const Case& c : cases) {
    // Unassigned discrete signals and signal ranges send 0 words, so that
    // only the field under test shows in the block.
    CardConfig config{};
    for (int32_t& line : config.discrete) line = -1;
    for (SignalRange& range : config.signal_range) range.output = -1;
    c.set(config);
    const CardImage image = BuildCardImage(config);
    // Every word from byte 2 to the end is compared. So the test also proves that a field writes
    // nowhere but its listed offsets. The word at offset 0 is left out.
    for (size_t offset = 2; offset < sizeof image; offset += 2) {
      uint16_t expected = 0;
      // When a field writes several words, each listed offset gets its own expected word. Every
      // other offset expects 0.
      for (const auto& [at, word] : c.words) {
        if (at == offset) expected = word;
      }
      ASSERT_EQ(WordAt(image, offset), expected) << c.field << " at " << offset;
    }
  }
}

// A record with something in every field the image carries; the values
// reach past 15 bits where the record allows it (RPM, masks, cutoffs).
CardConfig Populated() {
  CardConfig c{};
  // Every third discrete entry is unassigned. The others stay within the 0 to 63 range that
  // survives the six-bit unpack.
  for (int i = 0; i < kDiscreteSignals; ++i) c.discrete[i] = i % 3 == 0 ? -1 : i % 64;
  // Every ninth signal range is unassigned. Low and high differ per signal, so a shifted block
  // would show up.
  for (int s = 0; s < kSignals; ++s) c.signal_range[s] = {s % 9 == 8 ? -1 : s % 8, -200 + s, 300 + s};
  // 60000 and 45000 exceed the signed 16-bit range. Getting them back checks that these words are
  // read as unsigned.
  c.signal_range[10] = {1, 100, 60000};  // speeds in RPM
  c.signal_range[11] = {-1, 0, 45000};
  for (int s = 0; s < kSpeedChannels; ++s) {
    c.speed_input[s] = {1 + s, 3, 1, s, 60, 7, 3, 20000, 4000};
    c.speed_alarms[s].alarm[0] = {60000, 500, -30, 1, 0};
    c.speed_alarms[s].alarm[1] = {1200, 50, 30, 0, 1};
  }
  for (int v = 0; v < kVibChannels; ++v) {
    // The negative sensitivity and exponent exercise signed words in the vibration input block.
    c.vib_input[v] = {1, v + 1, 2, v % 2, -19999, -9, 32767, 18000, -4000};
    VibProcessing& f = c.vib_proc[v];
    f.kind = v == 0 ? 1 : v == 1 ? 2 : v == 2 ? 11 : 4;  // BABB, NB, NBFS, PS
    f.input = v;
    f.speed_ref1 = 1;
    f.speed_ref2 = 2;
    f.filter[0] = v == 0 ? 65000 : v == 1 ? 5 : -1234;
    f.filter[1] = v < 2 ? 40000 : -300;  // BABB cutoff, NB frequency
    f.filter[2] = v == 1 ? 45000 : -12;  // NB upper frequency, else a slope
    f.filter[3] = 24;
    f.filter[4] = 6400;
    for (int o = 0; o < kOutputsPerChannel; ++o) {
      ProcOutput& out = f.out[o];
      out.used = 1;
      out.unit = 2 + o;
      out.detection = o == 0 ? 1 : 4;
      (o == 0 ? out.rdt : out.rrt) = 17;
      out.fsd = -500 + v;
      for (int a = 0; a < kAlarmsPerOutput; ++a) out.alarm[a] = {-16384 + a, 100, -7, a % 2, 1};
      out.adaptive_mode = 2;
      out.adaptive_aux = 3;
      for (int i = 0; i < kAdaptiveBands; ++i) {
        out.adaptive_speed[i] = 6000 * i;
        out.adaptive_factor[i] = i == 3 ? 1000 : 10 + i;
      }
    }
  }
  for (int d = 0; d < kDualChannels; ++d) {
    c.dual_proc[d].kind = d == 0 ? 8 : 3;  // DMF, RST
    c.dual_proc[d].input = 1;
    c.dual_proc[d].filter[0] = -5;
    // Each dual output copies the first vibration output, which puts values past 15 bits in the
    // dual blocks too.
    c.dual_proc[d].out[0] = c.vib_proc[0].out[0];
  }
  // The relay masks set bit 15 and other high bits, so they must pass through as full 16-bit
  // words.
  for (int r = 0; r < kRelays; ++r) c.relay[r] = {0x8000 | r, {0xC01F, 1, 2, 3}, {0x8000, 4}, 0x1FFF, 0xE001, r};
  for (int i = 0; i < kLogicWords; ++i) c.logic_word[i] = 0x8000 | (1 << i);
  c.slot_number = 7;
  return c;
}

TEST(CardImage, InverseGivesTheRecordBack) {
  const CardConfig original = Populated();
  CardConfig back{};
  ApplyCardImage(BuildCardImage(original), back);
  // One memcmp covers every byte from vib_input up to reserved, so all record fields laid out
  // between them must survive the round trip.
  EXPECT_EQ(std::memcmp(&back.vib_input, &original.vib_input, offsetof(CardConfig, reserved) - offsetof(CardConfig, vib_input)), 0);
  for (int v = 0; v < kVibChannels; ++v) {
    EXPECT_EQ(std::memcmp(&back.vib_proc[v], &original.vib_proc[v], sizeof(VibProcessing)), 0) << v;
  }
  EXPECT_EQ(back.slot_number, 7);
  EXPECT_EQ(back.vib_proc[0].filter[0], 65000);   // BABB cutoff unsigned
  EXPECT_EQ(back.vib_proc[0].filter[2], -12);     // slope signed
  EXPECT_EQ(back.vib_proc[2].filter[0], -1234);   // NBFS signed
  EXPECT_EQ(back.speed_alarms[0].alarm[0].level, 60000);
}

// Detection 3 sends rrt. The inverse writes rrt and resets rdt and rpp to 0, overwriting the 99
// placed in rdt beforehand, so only the sent field keeps a value.
TEST(CardImage, DetectionParameterGoesBackToOneField) {
  CardConfig config{};
  ProcOutput& out = config.vib_proc[0].out[0];
  out = {1, 0, 3, 11, 22, 100, 2, {}, 0, 0, {}, {}};
  CardConfig back{};
  back.vib_proc[0].out[0].rdt = 99;
  ApplyCardImage(BuildCardImage(config), back);
  EXPECT_EQ(back.vib_proc[0].out[0].rrt, 11);
  EXPECT_EQ(back.vib_proc[0].out[0].rdt, 0);
  EXPECT_EQ(back.vib_proc[0].out[0].rpp, 0);
}

TEST(CardImage, HeaderItemCarriesTheDescriptiveBlock) {
  CardConfig config{};
  SetText(config.location, "Turbine hall");
  config.download_time = 123456;
  const Words item = HeaderItem(config);
  // The item is a count word followed by 824 data words. Those words cover record bytes 20 to
  // 1667, two bytes per word.
  ASSERT_EQ(item.size(), 825u);
  EXPECT_EQ(item[0], 824);
  CardConfig back{};
  ASSERT_TRUE(ApplyHeaderItem(item, back));
  EXPECT_EQ(GetText(back.location), "Turbine hall");
  EXPECT_EQ(back.download_time, 123456);

  // No data word contains a zero byte, so the location text is unterminated. Applying it must
  // still cut the text to one byte short of the field.
  Words unterminated(825, 0x4141);
  unterminated[0] = 824;
  ASSERT_TRUE(ApplyHeaderItem(unterminated, back));
  EXPECT_EQ(GetText(back.location).size(), sizeof back.location - 1);

  // Two record bytes per word as they lie in memory (the record is
  // little-endian): the low byte first. Sent big-endian, the text "Tu" at
  // record offset 220 thus travels as 'u', 'T'.
  EXPECT_EQ(item[1 + (220 - 20) / 2], 'T' | 'u' << 8);
  // Index 1 + (1664 - 20) / 2 = 823 holds the low half of the 32-bit download time. The next word,
  // the item's last, holds the high half.
  EXPECT_EQ(item[1 + (1664 - 20) / 2], 123456 & 0xFFFF);
  EXPECT_EQ(item[1 + (1666 - 20) / 2], 123456 >> 16);

  Words other = item;
  // A count word other than 824, or an item cut short, is refused. The record is then left
  // unchanged, as the zero download time shows.
  other[0] = 12;
  CardConfig untouched{};
  EXPECT_FALSE(ApplyHeaderItem(other, untouched));
  EXPECT_FALSE(ApplyHeaderItem(std::span(item).first(100), untouched));
  EXPECT_EQ(untouched.download_time, 0);
}

}  // namespace
}  // namespace rz
