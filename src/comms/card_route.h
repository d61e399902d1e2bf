// CardRoute: the one interface through which download, upload, status,
// identification, status latches and the card commands reach a card, over
// the serial link or through the rack CPU on the network.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rz {

// 16-bit words in host order; each route converts to and from the card's
// big-endian form.
using Words = std::vector<uint16_t>;

// Answer sizes in words.
inline constexpr size_t kUploadAnswerWords = 1797;   // 3594 bytes
inline constexpr size_t kStatusAnswerWords = 23;     // 46 bytes
inline constexpr size_t kIdentAnswerWords = 16;      // 32 bytes
inline constexpr size_t kLatchesAnswerWords = 10;    // 20 bytes

class CardRoute {
 public:
  virtual ~CardRoute() = default;
  // Sends the download message, whose first word is the command code 16.
  // Returns 0 or a negative code.
  virtual int Download(const Words& message) = 0;
  // Upload answer: status word, then the card image without its code word.
  virtual int Upload(Words& answer) = 0;
  virtual int ReadStatus(Words& answer) = 0;
  virtual int ReadIdentification(Words& answer) = 0;
  virtual int ReadLatches(Words& answer) = 0;
  // Card commands 22 and 23.
  virtual int CardCommand(int code) = 0;
};

}  // namespace rz
