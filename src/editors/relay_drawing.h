// RelayDrawing: what the relay logic drawing shows, as plain data: the
// selected signals by the names the summary gives them, the gate that
// combines them and the relay it drives.
#pragma once

#include <string>
#include <vector>

#include "cardcfg/card_config.h"

namespace rz {

enum class RelayGate { kAnd, kOr, kVote };

struct RelayDrawing {
  std::vector<std::string> signal_names;
  RelayGate gate = RelayGate::kAnd;
  int majority = 0;      // M of an M-of-N gate
  std::string gate_text; // "AND", "OR", "2 of 3"
  std::string relay_text;  // "Relay 3"
};

// The drawing of relay `relay_number` (1..8) as `relay` selects it.
RelayDrawing DrawRelay(const Relay& relay, int relay_number);

}  // namespace rz
