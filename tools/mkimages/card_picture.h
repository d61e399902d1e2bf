// The front panel of a protection card, drawn for the card main window when
// no picture of the card's own rack and slot is on the search path.
#pragma once

#include "bitmap.h"

namespace rz::images {

inline constexpr int kCardPictureWidth = 96;
inline constexpr int kCardPictureHeight = 400;

// Panel colours that tests and readers of the picture can rely on.
inline constexpr Rgb kPanelColour{88, 94, 102};
inline constexpr Rgb kHealthyLedColour{40, 200, 70};
inline constexpr Rgb kAlertLedColour{240, 190, 30};
inline constexpr Rgb kDangerLedColour{220, 40, 40};

// The LED rows of the panel: one healthy LED, then an alert and a danger
// LED for each of the four vibration and two speed channels, then the eight
// relays. Their centres are exposed so a test can look at them.
struct LedSpot {
  int x, y;
  Rgb colour;
};
inline constexpr int kChannelRows = 6;
inline constexpr int kRelayLeds = 8;

Bitmap DrawCardPicture();
LedSpot HealthyLed();
LedSpot ChannelLed(int channel, bool danger);
LedSpot RelayLed(int relay);

}  // namespace rz::images
