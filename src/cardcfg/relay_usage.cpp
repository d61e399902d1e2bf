// Whether a relay of the card record is in use.
#include "cardcfg/relay_usage.h"

namespace rz {

bool RelayUnused(const Relay& relay) {
  int32_t any = relay.speed_mask & kSpeedSignalBits;
  for (int32_t mask : relay.vib_mask) any |= mask;
  for (int32_t mask : relay.dual_mask) any |= mask;
  any |= relay.card_mask | relay.misc_mask;
  return any == 0;
}

}  // namespace rz
