// The card image: the card's own form of a configuration, a fixed block of
// 16-bit words after the command word, followed by a word list, and its
// conversion from and back into the CardConfig record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "cardcfg/card_config.h"
#include "comms/card_route.h"

namespace rz {

inline constexpr uint16_t kDownloadCode = 16;
inline constexpr size_t kImageFixedBytes = 1544;  // offsets 2..1545
inline constexpr size_t kImageFixedWords = kImageFixedBytes / 2;
inline constexpr uint16_t kHeaderItemCount = 824;  // words after the count
inline constexpr size_t kHeaderItemWords = 1 + kHeaderItemCount;
inline constexpr size_t kUploadListWords = 1024;  // 2048 bytes after the image
inline constexpr size_t kSlotWordOffset = 1376;   // byte offset in the message

#pragma pack(push, 1)

// One LevelAlarm: level, hysteresis, delay, then enable (bit 15) and latch
// (bit 7).
struct ImageAlarm {
  uint16_t level;
  uint16_t hysteresis;
  uint16_t delay;
  uint16_t flags;
};

struct ImageSignal {
  uint16_t output;  // 0 for none, else output OR 0x8000
  uint16_t low;
  uint16_t high;
};

struct ImageSpeed {
  uint16_t head;  // source << 12 | tacho_out << 8 | transmission << 1 | edge
  uint16_t wheel_number;
  uint16_t ratio_numerator;
  uint16_t ratio_denominator;
  uint16_t zero[2];
  uint16_t upper_ok_level;
  uint16_t lower_ok_level;
  ImageAlarm alarm[kAlarmsPerSpeed];
};

// The 38 words after the head of an output.
struct ImageOutputTail {
  ImageAlarm alarm[kAlarmsPerOutput];
  uint16_t adaptive_mode;
  uint16_t adaptive_aux;
  uint16_t adaptive[2 * kAdaptiveBands];  // speed, factor pairs
};

struct ImageOutput {
  uint16_t head;       // (unit | used << 4) << 8 | detection
  uint16_t parameter;  // rdt, rpp or rrt by detection
  uint16_t zero0;
  uint16_t fsd;
  uint16_t zero1;
  ImageOutputTail tail;
};

struct ImageVib {
  uint16_t head;  // connected << 12 | unit << 8 | power_supply << 4 | transmission
  uint16_t sens_mantissa;
  uint16_t sens_exponent;
  uint16_t signal_dynamic;
  uint16_t upper_ok_level;
  uint16_t lower_ok_level;
  uint16_t function;  // kind index | input/reference byte << 8
  uint16_t filter[kFilterWords];
  uint16_t zero[2];
  ImageOutput out[kOutputsPerChannel];
};

struct ImageDual {
  uint16_t function;
  uint16_t filter[kFilterWords];
  uint16_t zero[2];
  ImageOutput out;
};

struct ImageRelay {
  uint16_t speed_mask;
  uint16_t vib_mask[kVibChannels];
  uint16_t dual_mask[kDualChannels];
  uint16_t card_mask;
  uint16_t misc_mask;
  uint16_t vote;
};

// The download message up to the word list; in the upload answer the same
// layout holds the card's status word in place of the command code.
struct CardImage {
  uint16_t code;
  uint16_t discrete[kDiscreteSignals];
  ImageSignal signal[kSignals];
  ImageSpeed speed[kSpeedChannels];
  ImageVib vib[kVibChannels];
  ImageDual dual[kDualChannels];
  uint16_t slot_number;
  ImageRelay relay[kRelays];
  uint16_t logic_word[kLogicWords];
};

#pragma pack(pop)

static_assert(sizeof(ImageAlarm) == 8);
static_assert(sizeof(ImageSignal) == 6);
static_assert(sizeof(ImageSpeed) == 32);
static_assert(offsetof(ImageSpeed, upper_ok_level) == 12);
static_assert(offsetof(ImageSpeed, alarm) == 16);
static_assert(sizeof(ImageOutputTail) == 76);
static_assert(sizeof(ImageOutput) == 86);
static_assert(offsetof(ImageOutput, fsd) == 6);
static_assert(offsetof(ImageOutput, tail) == 10);
static_assert(sizeof(ImageVib) == 200);
static_assert(offsetof(ImageVib, function) == 12);
static_assert(offsetof(ImageVib, filter) == 14);
static_assert(offsetof(ImageVib, filter) + 2 * 4 == 22);  // w11
static_assert(offsetof(ImageVib, out) == 28);
static_assert(offsetof(ImageVib, out) + sizeof(ImageOutput) == 114);  // w57
static_assert(sizeof(ImageDual) == 102);
static_assert(offsetof(ImageDual, out) == 16);
static_assert(sizeof(ImageRelay) == 20);
static_assert(offsetof(CardImage, discrete) == 2);
static_assert(offsetof(CardImage, signal) == 200);
static_assert(offsetof(CardImage, speed) == 308);
static_assert(offsetof(CardImage, vib) == 372);
static_assert(offsetof(CardImage, dual) == 1172);
static_assert(offsetof(CardImage, slot_number) == kSlotWordOffset);
static_assert(offsetof(CardImage, relay) == 1378);
static_assert(offsetof(CardImage, logic_word) == 1538);
static_assert(sizeof(CardImage) == 2 + kImageFixedBytes);

// Fills the image from the record; code word 16.
CardImage BuildCardImage(const CardConfig& config);

// The header item: 824, then bytes 20..1667 of the record two by two as
// they lie in memory.
Words HeaderItem(const CardConfig& config);
// Copies the 1648 bytes of a header item back; false (record untouched)
// when `item` does not start with 824 or is too short.
bool ApplyHeaderItem(std::span<const uint16_t> item, CardConfig& config);

// Puts the image back into the record (the inverse packing). The
// descriptive block and the coefficient store are not touched.
void ApplyCardImage(const CardImage& image, CardConfig& config);

// The image as the first 773 words of a message, and back.
Words ImageWords(const CardImage& image);
CardImage ImageFromWords(std::span<const uint16_t, 1 + kImageFixedWords> words);

}  // namespace rz
