// The serial route to a card: the card operations as layer 6 exchanges on a
// port (1..4), or on the local simulation with port 0.
#pragma once

#include <cstddef>  // card_route.h uses size_t without including it

#include "comms/card_route.h"

namespace rz {

class SerialRoute : public CardRoute {
 public:
  explicit SerialRoute(int port) : port_(port) {}

  int Download(const Words& message) override;
  int Upload(Words& answer) override;
  int ReadStatus(Words& answer) override;
  int ReadIdentification(Words& answer) override;
  int ReadLatches(Words& answer) override;
  // Only the card commands 22 and 23 exist; any other code is refused with
  // -20 before anything is sent.
  int CardCommand(int code) override;

  int Port() const { return port_; }

 private:
  int Read(uint16_t operation, size_t words, Words& answer);

  int port_;
};

}  // namespace rz
