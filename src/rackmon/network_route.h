// The network route to a card: the card operations as remote procedures of
// the rack CPU of the card's rack, addressed by slot.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "comms/card_route.h"
#include "rackmon/connection_table.h"

namespace rz {

// The rack CPU procedure failed or no connection could be made.
inline constexpr int kRackCallFailed = -40;
// The download message could not be put into a rack image; nothing was sent.
inline constexpr int kRackImageRefused = -41;

class NetworkRoute : public CardRoute {
 public:
  // Uses the process's connection table unless another is given.
  NetworkRoute(std::string host, int slot, ConnectionTable* table = nullptr);

  int Download(const Words& message) override;
  int Upload(Words& answer) override;
  int ReadStatus(Words& answer) override;
  int ReadIdentification(Words& answer) override;
  int ReadLatches(Words& answer) override;
  // Only the card commands 22 and 23 exist; any other code is refused with
  // -20 before anything is sent.
  int CardCommand(int code) override;

  const std::string& Host() const { return host_; }
  int Slot() const { return slot_; }

 private:
  // Connects (or shares the host's connection), calls and gives the
  // connection back; a failed call has dropped it.
  int Call(RackOperation operation, std::span<const int16_t> request, std::vector<int16_t>* result);
  int Read(RackOperation operation, size_t answer_words, Words& answer);

  std::string host_;
  int slot_;
  ConnectionTable& table_;
};

}  // namespace rz
