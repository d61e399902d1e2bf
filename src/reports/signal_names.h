// Names of the card's signals as the summary prints them: the signals a
// relay combines, the relays a logic word combines, the 99 discrete signals
// and the 18 signals an analog output can carry.
#pragma once

#include <string>
#include <vector>

#include "comms/card_image.h"

namespace rz {

// Names of the signals a relay block selects ("S1A+", "V21D-", "D34SOK",
// "MCR", "AR"), in the order speed, vibration channels 1..4, dual pairs,
// card and miscellaneous signals. Bit 15 of the speed mask chooses the
// logic and names nothing.
std::vector<std::string> RelaySignalNames(const ImageRelay& relay);

// A relay as the report describes it: "OR(S1A+, V11D+)" for plain logic
// (messages 1052 and 1053), "VOTE 2/3(...)" for M-out-of-N voting (message
// 1054 with M and N); empty for a relay that selects nothing.
std::string RelayDescription(const ImageRelay& relay);
// A logic word: "AND(BF1, BF2)"; empty when it selects no relay.
std::string LogicWordDescription(uint16_t word);

// Short name of discrete signal 0..98 ("MCR", "V1SOK", "V12A+", "D34ERR",
// "S2A-", "BF3", "AF4"); empty outside 0..98.
std::string DiscreteSignalName(int signal);

// Text of signal 0..17 of the analog outputs: message 250 + i for 0..15,
// 361 + i for 16 and 17.
std::string AnalogSignalName(int signal);

}  // namespace rz
