// The network route: each card operation is one rack CPU procedure.
#include "rackmon/network_route.h"

#include <span>
#include <vector>

#include "comms/card_commands.h"
#include "rackmon/connection_table.h"
#include "rackmon/rack_image.h"

namespace rz {

NetworkRoute::NetworkRoute(std::string host, int slot, ConnectionTable* table)
    : host_(std::move(host)), slot_(slot), table_(table ? *table : ConnectionTable::Instance()) {}

int NetworkRoute::Call(RackOperation operation, std::span<const int16_t> request, std::vector<int16_t>* result) {
  const auto handle = table_.ConnectRack(host_, false);
  if (!handle) return kRackCallFailed;
  const bool ok = table_.Call(*handle, slot_, operation, request, result);
  // After a failure the entry is gone already and this does nothing.
  table_.ReleaseRack(*handle);
  return ok ? 0 : kRackCallFailed;
}

// The result vector goes to answer words 1 onward; word 0, the card's
// status word of the serial answer, stays 0. The answer keeps its previous
// contents on failure.
int NetworkRoute::Read(RackOperation operation, size_t answer_words, Words& answer) {
  std::vector<int16_t> result;
  const int code = Call(operation, {}, &result);
  if (code != 0) return code;
  answer.assign(answer_words, 0);
  for (size_t i = 0; i < result.size() && i + 1 < answer_words; ++i) answer[i + 1] = static_cast<uint16_t>(result[i]);
  return 0;
}

int NetworkRoute::Download(const Words& message) {
  const auto rack = RackImageFromDownload(message);
  if (!rack) return kRackImageRefused;
  return Call(RackOperation::kDownload, *rack, nullptr);
}

int NetworkRoute::Upload(Words& answer) {
  std::vector<int16_t> rack;
  const int code = Call(RackOperation::kUpload, {}, &rack);
  if (code != 0) return code;
  answer = UploadAnswerFromRackImage(rack);
  return 0;
}

int NetworkRoute::ReadStatus(Words& answer) {
  return Read(RackOperation::kStatus, kStatusAnswerWords, answer);
}

int NetworkRoute::ReadIdentification(Words& answer) {
  return Read(RackOperation::kIdentification, kIdentAnswerWords, answer);
}

int NetworkRoute::ReadLatches(Words& answer) {
  return Read(RackOperation::kLatches, kLatchesAnswerWords, answer);
}

int NetworkRoute::CardCommand(int code) {
  if (code == kOpCardCommand22) return Call(RackOperation::kCommand22, {}, nullptr);
  if (code == kOpCardCommand23) return Call(RackOperation::kCommand23, {}, nullptr);
  return kL6InvalidCommand;
}

}  // namespace rz
