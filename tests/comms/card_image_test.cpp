// Packing the record into the card image and back.
#include "comms/card_image.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/fixed_text.h"

namespace rz {
namespace {

uint16_t WordAt(const CardImage& image, size_t byte_offset) {
  uint16_t word;
  std::memcpy(&word, reinterpret_cast<const uint8_t*>(&image) + byte_offset, 2);
  return word;
}

TEST(CardImage, DiscreteWordsBothWays) {
  struct Case { int32_t entry; uint16_t word; };
  const Case packs[] = {{-1, 0}, {5, 0x8005}, {0, 0x8000}, {63, 0x803F}};
  for (const Case& c : packs) {
    CardConfig config{};
    config.discrete[7] = c.entry;
    EXPECT_EQ(WordAt(BuildCardImage(config), 2 + 7 * 2), c.word) << c.entry;
  }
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
  EXPECT_EQ(WordAt(image, alarm), 0xFF9C);
  EXPECT_EQ(WordAt(image, alarm + 6), 0x8080);
  EXPECT_EQ(WordAt(image, 308 + 32), 0x3203);  // speed 2, w0
  EXPECT_EQ(WordAt(image, 1376), 9);
  EXPECT_EQ(WordAt(image, 372 + 400 + 12), 13 | (2 | 1 << 2 | 2 << 5) << 8);
  EXPECT_EQ(WordAt(image, 372), 0x1431);          // connected, unit 4, supply 3, voltage
  EXPECT_EQ(WordAt(image, 372 + 28), 0x1508);     // used, unit 5, detection 8
  EXPECT_EQ(WordAt(image, 372 + 30), 2);          // detection 8 sends rpp
  EXPECT_EQ(WordAt(image, 372 + 34), 400);
  EXPECT_EQ(image.code, kDownloadCode);
}

// A record with something in every field the image carries; the values
// reach past 15 bits where the record allows it (RPM, masks, cutoffs).
CardConfig Populated() {
  CardConfig c{};
  for (int i = 0; i < kDiscreteSignals; ++i) c.discrete[i] = i % 3 == 0 ? -1 : i % 64;
  for (int s = 0; s < kSignals; ++s) c.signal_range[s] = {s % 9 == 8 ? -1 : s % 8, -200 + s, 300 + s};
  c.signal_range[10] = {1, 100, 60000};  // speeds in RPM
  c.signal_range[11] = {-1, 0, 45000};
  for (int s = 0; s < kSpeedChannels; ++s) {
    c.speed_input[s] = {1 + s, 3, 1, s, 60, 7, 3, 20000, 4000};
    c.speed_alarms[s].alarm[0] = {60000, 500, -30, 1, 0};
    c.speed_alarms[s].alarm[1] = {1200, 50, 30, 0, 1};
  }
  for (int v = 0; v < kVibChannels; ++v) {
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
    c.dual_proc[d].out[0] = c.vib_proc[0].out[0];
  }
  for (int r = 0; r < kRelays; ++r) c.relay[r] = {0x8000 | r, {0xC01F, 1, 2, 3}, {0x8000, 4}, 0x1FFF, 0xE001, r};
  for (int i = 0; i < kLogicWords; ++i) c.logic_word[i] = 0x8000 | (1 << i);
  c.slot_number = 7;
  return c;
}

TEST(CardImage, InverseGivesTheRecordBack) {
  const CardConfig original = Populated();
  CardConfig back{};
  ApplyCardImage(BuildCardImage(original), back);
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
  ASSERT_EQ(item.size(), 825u);
  EXPECT_EQ(item[0], 824);
  CardConfig back{};
  ASSERT_TRUE(ApplyHeaderItem(item, back));
  EXPECT_EQ(GetText(back.location), "Turbine hall");
  EXPECT_EQ(back.download_time, 123456);

  Words unterminated(825, 0x4141);
  unterminated[0] = 824;
  ASSERT_TRUE(ApplyHeaderItem(unterminated, back));
  EXPECT_EQ(GetText(back.location).size(), sizeof back.location - 1);

  Words other = item;
  other[0] = 12;
  CardConfig untouched{};
  EXPECT_FALSE(ApplyHeaderItem(other, untouched));
  EXPECT_FALSE(ApplyHeaderItem(std::span(item).first(100), untouched));
  EXPECT_EQ(untouched.download_time, 0);
}

}  // namespace
}  // namespace rz
