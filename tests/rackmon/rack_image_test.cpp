// The rack image: where each part of the download message lands, where the
// coefficient items go, and the upload answer made from an uploaded image.
#include "rackmon/rack_image.h"

#include <gtest/gtest.h>

#include <vector>

namespace rz {
namespace {

// A download message whose every word names its own message byte offset,
// followed by the given coefficient items.
std::vector<uint16_t> Message(const std::vector<std::vector<uint16_t>>& items) {
  std::vector<uint16_t> message(1 + 772 + 825);
  for (size_t i = 0; i < message.size(); ++i) message[i] = static_cast<uint16_t>(0x4000 + 2 * i);
  message[773] = 824;  // the header item's count
  for (const auto& item : items) message.insert(message.end(), item.begin(), item.end());
  return message;
}

const std::vector<uint16_t> kZeroItem{0, 0, 0};

uint16_t At(const std::vector<int16_t>& rack, size_t byte_offset) {
  return static_cast<uint16_t>(rack.at(byte_offset / 2));
}

TEST(RackImage, EachPartLandsAtItsByteOffset) {
  const auto rack = RackImageFromDownload(Message({kZeroItem, kZeroItem, kZeroItem, kZeroItem}));
  ASSERT_TRUE(rack);
  ASSERT_EQ(rack->size(), 6276u);
  // rack byte offset, message byte offset, length in bytes
  struct Part {
    size_t rack, message, bytes;
  };
  const Part parts[] = {
      {0, 2, 198},        // discrete signal words
      {256, 200, 108},    // signal ranges
      {368, 308, 64},     // speed blocks
      {480, 372, 200},    // vibration block 1
      {744, 572, 200},    // vibration block 2
      {1008, 772, 200},   // vibration block 3
      {1272, 972, 200},   // vibration block 4
      {1536, 1172, 102},  // dual block 1
      {1776, 1274, 102},  // dual block 2
      {1968, 1376, 2},    // slot number
      {2016, 1378, 168},  // relay blocks and logic words
      {10506, 1548, 1648},  // header words after the count
  };
  std::vector<bool> covered(6276, false);
  for (const Part& p : parts) {
    for (size_t b = 0; b < p.bytes; b += 2) {
      EXPECT_EQ(At(*rack, p.rack + b), 0x4000 + p.message + b) << "rack byte " << p.rack + b;
      covered[(p.rack + b) / 2] = true;
    }
  }
  EXPECT_EQ(At(*rack, 10504), 824);
  covered[10504 / 2] = true;
  // Every other word is zero: the gaps, and the coefficient areas of
  // channels without coefficients.
  for (size_t w = 0; w < covered.size(); ++w) {
    if (!covered[w]) EXPECT_EQ((*rack)[w], 0) << "rack byte " << 2 * w;
  }
}

TEST(RackImage, CoefficientItemsFillTheirChannelAreas) {
  // Channel 1 decimates: the second set starts at area word 513. Channel 2
  // is an EC item (no decimation) kept as it stands. Channel 4 decimates
  // with the largest sets that fit.
  const std::vector<uint16_t> decimating{4, 2, 11, 12, 3, 21, 22, 23};
  const std::vector<uint16_t> ec{0, 3, 31, 32, 33, 0};
  std::vector<uint16_t> full{2, 511};
  full.insert(full.end(), 511, 7);
  full.push_back(511);
  full.insert(full.end(), 511, 9);
  const auto rack = RackImageFromDownload(Message({decimating, ec, kZeroItem, full}));
  ASSERT_TRUE(rack);
  auto area = [&](int channel, size_t word) { return (*rack)[(2304 + 2050 * (channel - 1)) / 2 + word]; };
  const std::vector<int16_t> first{4, 2, 11, 12};
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(area(1, i), first[i]);
  EXPECT_EQ(area(1, 4), 0);
  const std::vector<int16_t> second{3, 21, 22, 23};
  for (size_t i = 0; i < second.size(); ++i) EXPECT_EQ(area(1, 513 + i), second[i]);
  const std::vector<int16_t> whole{0, 3, 31, 32, 33, 0};
  for (size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(area(2, i), whole[i]);
  EXPECT_EQ(area(3, 0), 0);
  EXPECT_EQ(area(4, 0), 2);
  EXPECT_EQ(area(4, 1), 511);
  EXPECT_EQ(area(4, 512), 7);
  EXPECT_EQ(area(4, 513), 511);
  EXPECT_EQ(area(4, 1024), 9);
  EXPECT_EQ(At(*rack, 10504), 824);  // the header item right after the last area
}

TEST(RackImage, MessagesThatCannotBeCarriedWholeAreRefused) {
  std::vector<uint16_t> too_long{2, 512};
  too_long.insert(too_long.end(), 512, 1);
  too_long.push_back(0);
  const struct {
    const char* name;
    std::vector<uint16_t> message;
  } cases[] = {
      {"no coefficient items", Message({})},
      {"an item cut short", Message({kZeroItem, kZeroItem, kZeroItem, {4, 3, 1}})},
      {"a first set beyond its 512 words", Message({too_long, kZeroItem, kZeroItem, kZeroItem})},
      {"the fixed image only", std::vector<uint16_t>(773, 0)},
  };
  for (const auto& c : cases) EXPECT_FALSE(RackImageFromDownload(c.message)) << c.name;
}

TEST(RackImage, UploadAnswerHasTheSerialLayout) {
  const std::vector<uint16_t> message = Message({{4, 1, 5, 1, 6}, kZeroItem, kZeroItem, kZeroItem});
  const auto rack = RackImageFromDownload(message);
  ASSERT_TRUE(rack);
  const Words answer = UploadAnswerFromRackImage(*rack);
  ASSERT_EQ(answer.size(), 1797u);
  EXPECT_EQ(answer[0], 0);  // status word
  // The image words and the header item come back where the message had
  // them; the coefficient items stay on the card, zero fills the rest.
  for (size_t i = 1; i < 773 + 825; ++i) EXPECT_EQ(answer[i], message[i]) << "word " << i;
  for (size_t i = 773 + 825; i < answer.size(); ++i) EXPECT_EQ(answer[i], 0) << "word " << i;
}

}  // namespace
}  // namespace rz
