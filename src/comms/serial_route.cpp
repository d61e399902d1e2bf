// The serial route to a card, built on the CardLink exchanges.
#include "comms/serial_route.h"

#include <cstring>
#include <vector>


namespace rz {

int SerialRoute::Download(const Words& message) {
  std::vector<uint8_t> bytes(message.size() * 2);
  if (!bytes.empty()) std::memcpy(bytes.data(), message.data(), bytes.size());
  return link_.Write(kOpDownload, bytes);
}

int SerialRoute::Upload(Words& answer) { return Read(kOpUpload, kUploadAnswerWords, answer); }

int SerialRoute::ReadStatus(Words& answer) { return Read(kOpReadStatus, kStatusAnswerWords, answer); }

int SerialRoute::ReadIdentification(Words& answer) {
  return Read(kOpReadIdentification, kIdentAnswerWords, answer);
}

int SerialRoute::ReadLatches(Words& answer) { return Read(kOpReadLatches, kLatchesAnswerWords, answer); }

int SerialRoute::CardCommand(int code) {
  if (code != kOpCardCommand22 && code != kOpCardCommand23) return kL6InvalidCommand;
  const uint8_t message[2] = {};
  return link_.Write(static_cast<uint16_t>(code), message);
}

// The answer keeps its previous contents on failure; the simulation leaves
// the words it has no data for at zero.
int SerialRoute::Read(uint16_t operation, size_t words, Words& answer) {
  std::vector<uint8_t> bytes(words * 2, 0);
  const int code = link_.Read(operation, bytes);
  if (code != 0) return code;
  answer.assign(words, 0);
  std::memcpy(answer.data(), bytes.data(), bytes.size());
  return code;
}

}  // namespace rz
