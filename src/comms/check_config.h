// The consistency check run before a download (and by the summary report
// and the rack window), and the slot check against the card's
// identification.
#pragma once

#include "cardcfg/card_config.h"
#include "comms/card_route.h"

namespace rz {

// 0 when consistent, 1 when a rule failed; each failure has been shown as
// its ZDUCMessages message. Adaptive factors beyond an output's measurable
// range are lowered in the record (messages 539, 540) without failing the
// check; `modified` is then set.
int CheckConfig(CardConfig& config, bool* modified = nullptr);

// Compares the record's slot with the slot number and slot assignment of
// the card's identification; may ask the user, and may set slot_number to
// the card's. True when the download may go on.
bool CheckSlot(CardConfig& config, CardRoute& route);

}  // namespace rz
