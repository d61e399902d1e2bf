// The build-time card picture: a BMP file any picture reader takes, with the
// panel's LEDs where the picture promises them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bitmap.h"
#include "card_picture.h"
#include "tree_icons.h"

namespace rz::images {
namespace {

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  return v;
}

// Reads a pixel back from the encoded bytes, independently of Bitmap::At.
Rgb PixelOfFile(const std::vector<uint8_t>& file, int x, int y) {
  const uint32_t width = Le(file, 18, 4), height = Le(file, 22, 4);
  const uint32_t row = (width * 3 + 3) & ~3u;
  const size_t at = Le(file, 10, 4) + (height - 1 - static_cast<uint32_t>(y)) * row +
                    static_cast<uint32_t>(x) * 3;
  return {file[at + 2], file[at + 1], file[at]};
}

TEST(BmpEncodingTest, HeaderAndPaddedBottomUpRows) {
  Bitmap b(3, 2, {1, 2, 3});
  b.Set(0, 0, {200, 100, 50});  // top left
  const std::vector<uint8_t> file = EncodeBmp(b);
  // 3 pixels of 3 bytes pad to 12-byte rows: 54 + 2 * 12 bytes.
  ASSERT_EQ(file.size(), 78u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(Le(file, 2, 4), 78u);
  EXPECT_EQ(Le(file, 10, 4), 54u);
  EXPECT_EQ(Le(file, 14, 4), 40u);
  EXPECT_EQ(Le(file, 28, 2), 24u);
  EXPECT_EQ(Le(file, 34, 4), 24u);
  // The top row is stored last, blue first.
  EXPECT_EQ(file[54 + 12], 50);
  EXPECT_EQ(file[54 + 12 + 1], 100);
  EXPECT_EQ(file[54 + 12 + 2], 200);
  EXPECT_EQ(file[54 + 9], 0);  // padding
  EXPECT_EQ(PixelOfFile(file, 1, 1), (Rgb{1, 2, 3}));
}

TEST(CardPictureTest, LedsSitOnThePanelInTheirColours) {
  const std::vector<uint8_t> file = EncodeBmp(DrawCardPicture());
  EXPECT_EQ(Le(file, 18, 4), static_cast<uint32_t>(kCardPictureWidth));
  EXPECT_EQ(Le(file, 22, 4), static_cast<uint32_t>(kCardPictureHeight));
  std::vector<LedSpot> leds{HealthyLed()};
  for (int channel = 0; channel < kChannelRows; ++channel) {
    leds.push_back(ChannelLed(channel, false));
    leds.push_back(ChannelLed(channel, true));
  }
  for (int relay = 0; relay < kRelayLeds; ++relay) leds.push_back(RelayLed(relay));
  for (const LedSpot& led : leds) {
    SCOPED_TRACE(testing::Message() << "LED at " << led.x << "," << led.y);
    ASSERT_GT(led.x, 0);
    ASSERT_LT(led.x, kCardPictureWidth);
    ASSERT_GT(led.y, 0);
    ASSERT_LT(led.y, kCardPictureHeight);
    EXPECT_EQ(PixelOfFile(file, led.x, led.y), led.colour);
  }
  // Between the two LED columns the panel shows.
  EXPECT_EQ(PixelOfFile(file, 48, ChannelLed(0, false).y), kPanelColour);
}

TEST(TreeIconTest, EveryKindHasItsOwnDrawnPicture) {
  // Each name the tree looks up is a 16 x 16 picture with something drawn
  // on the tree's background, and no two kinds look alike.
  std::vector<std::vector<uint8_t>> files;
  for (const std::string& name : TreeIconNames()) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> file = EncodeBmp(DrawTreeIcon(name));
    ASSERT_EQ(Le(file, 18, 4), static_cast<uint32_t>(kTreeIconSize));
    ASSERT_EQ(Le(file, 22, 4), static_cast<uint32_t>(kTreeIconSize));
    int drawn = 0;
    for (int y = 0; y < kTreeIconSize; ++y)
      for (int x = 0; x < kTreeIconSize; ++x) drawn += !(PixelOfFile(file, x, y) == kTreeIconBackground);
    EXPECT_GT(drawn, kTreeIconSize * kTreeIconSize / 4);
    for (const auto& other : files) EXPECT_NE(file, other);
    files.push_back(file);
  }
  EXPECT_EQ(files.size(), 5u) << "Database, Rack, ZDU, Plant and Machine";
}

}  // namespace
}  // namespace rz::images
