// The rules of the card level that need no window: which commands it
// carries out, which of them fill the work area, and what the card
// commands and status latches are.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "comms/card_route.h"

namespace rz {

// Whether the card level carries out `command` for an open card: the card
// codes 10000 to 10107 but for the privilege, password and help commands
// the main window keeps, and Save, export and import of the card.
bool CardLevelHandles(int command);

// The commands whose window fills the work area and that Refresh repeats:
// the status list, the identification and the status latches.
bool IsWorkAreaCommand(int command);

// The card command (22 or 23) that a menu command sends, if it sends one.
std::optional<int> CardCommandOf(int command);

// The lowest privilege level a command needs when it runs: Save 2, sending
// the configuration 1, everything else 0.
int LevelNeeded(int command);

}  // namespace rz
