// Front panel of a protection card: handles, LED column, relay LEDs, the
// buffered output jacks and the service connector.
#include "card_picture.h"

namespace rz::images {
namespace {

constexpr Rgb kFrame{60, 64, 70};
constexpr Rgb kHandle{34, 36, 40};
constexpr Rgb kScrew{170, 172, 176};
constexpr Rgb kLabelStrip{226, 228, 220};
constexpr Rgb kJackOuter{190, 192, 196};
constexpr Rgb kJackInner{30, 30, 30};
constexpr Rgb kRelayLed{250, 120, 30};

constexpr int kLedRadius = 5;
// Channel rows sit at y = 92 + 22 * channel, so channel 5 is at y 202, above the relays that start
// at y 240.
constexpr int kFirstChannelRowY = 92;
constexpr int kChannelRowPitch = 22;
constexpr int kFirstRelayY = 240;
// Relays pair up across one row. Relay r is at x 36 (even) or 60 (odd) and y 240 + 16 * (r / 2),
// so relay 7 is at (60, 288).
constexpr int kRelayPitch = 16;

void DrawHandle(Bitmap& b, int y) {
  b.FillRect(10, y, kCardPictureWidth - 20, 26, kHandle);
  b.FillCircle(18, y + 13, 5, kScrew);
  b.FillCircle(kCardPictureWidth - 19, y + 13, 5, kScrew);
}

// The frame disc is 2 px wider and drawn first, so the LED's centre pixel keeps led.colour, which
// is what a test reads.
void DrawLed(Bitmap& b, const LedSpot& led) {
  b.FillCircle(led.x, led.y, kLedRadius + 2, kFrame);
  b.FillCircle(led.x, led.y, kLedRadius, led.colour);
}

void DrawJack(Bitmap& b, int x, int y) {
  b.FillCircle(x, y, 8, kJackOuter);
  b.FillCircle(x, y, 3, kJackInner);
}

}  // namespace

LedSpot HealthyLed() { return {kCardPictureWidth / 2, 62, kHealthyLedColour}; }

// The alert LED is in the left column (x 32) and the danger LED in the right (x 64) of the same
// row.
LedSpot ChannelLed(int channel, bool danger) {
  return {danger ? 64 : 32, kFirstChannelRowY + channel * kChannelRowPitch,
          danger ? kDangerLedColour : kAlertLedColour};
}

LedSpot RelayLed(int relay) {
  return {relay % 2 == 0 ? 36 : 60, kFirstRelayY + (relay / 2) * kRelayPitch, kRelayLed};
}

Bitmap DrawCardPicture() {
  Bitmap b(kCardPictureWidth, kCardPictureHeight, kPanelColour);
  // A 3 px frame runs along all four edges.
  b.FillRect(0, 0, kCardPictureWidth, 3, kFrame);
  b.FillRect(0, kCardPictureHeight - 3, kCardPictureWidth, 3, kFrame);
  b.FillRect(0, 0, 3, kCardPictureHeight, kFrame);
  b.FillRect(kCardPictureWidth - 3, 0, 3, kCardPictureHeight, kFrame);
  DrawHandle(b, 8);
  // The bottom handle starts at 400 - 34 = 366 and, at 26 px high, ends 8 px above the bottom
  // edge, mirroring the top one.
  DrawHandle(b, kCardPictureHeight - 34);
  b.FillRect(14, 44, kCardPictureWidth - 28, 6, kLabelStrip);
  DrawLed(b, HealthyLed());
  for (int channel = 0; channel < kChannelRows; ++channel) {
    DrawLed(b, ChannelLed(channel, false));
    DrawLed(b, ChannelLed(channel, true));
  }
  for (int relay = 0; relay < kRelayLeds; ++relay) DrawLed(b, RelayLed(relay));
  // The four jacks form a 2 x 2 grid at x 30 and 66, y 320 and 342.
  for (int jack = 0; jack < 4; ++jack) DrawJack(b, jack % 2 == 0 ? 30 : 66, 320 + (jack / 2) * 22);
  // Service connector (the card's RS-232 line).
  b.FillRect(30, 348, 36, 12, kFrame);
  b.FillRect(33, 350, 30, 8, kHandle);
  return b;
}

}  // namespace rz::images
