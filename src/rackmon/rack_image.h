// The rack image: the form in which the rack CPU carries one card's
// configuration (6276 words), built from the download message and turned
// back into the serial upload answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "comms/card_route.h"

namespace rz {

inline constexpr size_t kRackImageLength = 6276;

// A stretch of words that the download message and the rack image share,
// in word offsets of each.
struct RackImageSegment {
  size_t message_word;
  size_t rack_word;
  size_t words;
};

// The fixed part of the card image (message words 1..772) and the header
// item (825 words from message word 773) in the rack image.
std::span<const RackImageSegment> RackImageSegments();

// Word offsets of the coefficient areas (1025 words per vibration channel)
// and of the upload's word list in the rack image.
inline constexpr size_t kRackCoefficientWord = 1152;
inline constexpr size_t kRackCoefficientAreaWords = 1025;
inline constexpr size_t kRackSecondSetWord = 513;
inline constexpr size_t kRackWordListWord = 5252;

// The rack image of a download message (command word 16, the fixed image,
// the header item, then one coefficient item per vibration channel).
// nullopt when the message is cut short or a coefficient item does not fit
// its area: nothing that could not be carried whole is sent.
std::optional<std::vector<int16_t>> RackImageFromDownload(std::span<const uint16_t> message);

// The serial upload answer (status word 0, the image words, then 1024
// words from the header item on) from an uploaded rack image.
Words UploadAnswerFromRackImage(std::span<const int16_t> rack);

}  // namespace rz
