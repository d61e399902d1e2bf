// Conversion between the download message, the rack image and the upload
// answer.
#include "rackmon/rack_image.h"

#include <algorithm>
#include <array>

#include "comms/card_image.h"

namespace rz {
namespace {

// Byte offsets in the message: discrete words at 2, signal ranges at 200,
// speed blocks at 308, vibration blocks at 372 (200 bytes each), dual
// blocks at 1172 (102 each), slot word at 1376, relay blocks and logic
// words at 1378 up to 1546, the word list at 1546.
constexpr std::array<RackImageSegment, 12> kSegments{{
    {1, 0, 99},        // discrete signal words
    {100, 128, 54},    // signal ranges
    {154, 184, 32},    // speed blocks 1 and 2
    {186, 240, 100},   // vibration block 1
    {286, 372, 100},   // vibration block 2
    {386, 504, 100},   // vibration block 3
    {486, 636, 100},   // vibration block 4
    {586, 768, 51},    // dual block 1
    {637, 888, 51},    // dual block 2
    {688, 984, 1},     // slot number
    {689, 1008, 84},   // relay blocks and logic words
    {773, kRackWordListWord, kHeaderItemWords},  // header item
}};

constexpr size_t kWordListMessageWord = 1 + kImageFixedWords;
static_assert(kWordListMessageWord == 773);
static_assert(kRackCoefficientWord + 4 * kRackCoefficientAreaWords == kRackWordListWord);
static_assert(kRackWordListWord + kUploadListWords == kRackImageLength);
static_assert(kUploadAnswerWords == 1 + kImageFixedWords + kUploadListWords);

// Puts one coefficient item (decimation, first count and set, second count
// and set) into its area; returns the words it took from the message, or
// nullopt when it is cut short or does not fit.
std::optional<size_t> PlaceCoefficientItem(std::span<const uint16_t> item, std::span<int16_t> area) {
  if (item.size() < 2) return std::nullopt;
  const size_t first = item[1];
  if (item.size() < 3 + first) return std::nullopt;
  const size_t second = item[2 + first];
  const size_t length = 3 + first + second;
  if (item.size() < length) return std::nullopt;
  auto put = [&](size_t from, size_t count, size_t to) {
    std::transform(item.begin() + from, item.begin() + from + count, area.begin() + to,
                   [](uint16_t w) { return static_cast<int16_t>(w); });
  };
  area[0] = static_cast<int16_t>(item[0]);
  if (item[0] != 0) {
    // A decimating filter: the second set starts at its own fixed word.
    if (1 + first > kRackSecondSetWord - 1 || second + 1 > kRackCoefficientAreaWords - kRackSecondSetWord) {
      return std::nullopt;
    }
    put(1, 1 + first, 1);
    put(2 + first, 1 + second, kRackSecondSetWord);
  } else {
    if (length > kRackCoefficientAreaWords) return std::nullopt;
    put(1, length - 1, 1);
  }
  return length;
}

}  // namespace

std::span<const RackImageSegment> RackImageSegments() { return kSegments; }

std::optional<std::vector<int16_t>> RackImageFromDownload(std::span<const uint16_t> message) {
  if (message.size() < kWordListMessageWord + kHeaderItemWords) return std::nullopt;
  std::vector<int16_t> rack(kRackImageLength, 0);
  for (const RackImageSegment& s : kSegments) {
    for (size_t i = 0; i < s.words; ++i) rack[s.rack_word + i] = static_cast<int16_t>(message[s.message_word + i]);
  }
  size_t next = kWordListMessageWord + kHeaderItemWords;
  for (size_t v = 0; v < 4; ++v) {
    std::span<int16_t> area(rack.data() + kRackCoefficientWord + v * kRackCoefficientAreaWords,
                            kRackCoefficientAreaWords);
    const auto taken = PlaceCoefficientItem(message.subspan(next), area);
    if (!taken) return std::nullopt;
    next += *taken;
  }
  return rack;
}

Words UploadAnswerFromRackImage(std::span<const int16_t> rack) {
  Words answer(kUploadAnswerWords, 0);
  if (rack.size() < kRackImageLength) return answer;
  for (const RackImageSegment& s : kSegments) {
    if (s.message_word >= kWordListMessageWord) continue;  // the list goes whole below
    for (size_t i = 0; i < s.words; ++i) answer[s.message_word + i] = static_cast<uint16_t>(rack[s.rack_word + i]);
  }
  for (size_t i = 0; i < kUploadListWords; ++i) {
    answer[kWordListMessageWord + i] = static_cast<uint16_t>(rack[kRackWordListWord + i]);
  }
  return answer;
}

}  // namespace rz
