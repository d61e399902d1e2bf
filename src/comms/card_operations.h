// The card operations behind the main window's card menu and rzcfg: one
// exchange through a CardRoute each, its outcome decoded for display. Before
// each operation the status line is cleared; a failed exchange shows message
// 197 of ZDUCMessages and gives nothing to display.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "comms/card_route.h"
#include "comms/card_status.h"

namespace rz {

// The lines of the status list, or nullopt after a failure.
std::optional<std::vector<std::string>> ReadCardStatus(CardRoute& route);

// The texts of the identification window's fields, or nullopt after a
// failure.
std::optional<IdentificationFields> ReadCardIdentification(CardRoute& route);

// Sends card command 22 or 23; false after a failure (a code the card does
// not know is refused by the route and reported the same way).
bool SendCardCommand(CardRoute& route, int code);

}  // namespace rz
