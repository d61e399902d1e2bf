// The serial route to a card: the card operations as layer 6 exchanges on a
// port (1..4), or on the local simulation with port 0.
#pragma once

#include <cstddef>  // card_route.h uses size_t without including it

#include "comms/card_commands.h"
#include "comms/card_route.h"

namespace rz {

class SerialRoute : public CardRoute {
 public:
  // The route keeps its link (frame counter, simulation store) for as long
  // as it lives: whoever owns the route owns that state.
  explicit SerialRoute(int port, LineOpener opener = OpenSerialLine)
      : link_(port, std::move(opener)) {}

  int Download(const Words& message) override;
  int Upload(Words& answer) override;
  int ReadStatus(Words& answer) override;
  int ReadIdentification(Words& answer) override;
  int ReadLatches(Words& answer) override;
  // Only the card commands 22 and 23 exist; any other code is refused with
  // -20 before anything is sent.
  int CardCommand(int code) override;

  int Port() const { return link_.Port(); }
  CardLink& Link() { return link_; }

 private:
  int Read(uint16_t operation, size_t words, Words& answer);

  CardLink link_;
};

}  // namespace rz
