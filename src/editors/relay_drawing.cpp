// The plain data of the relay logic drawing.
#include "editors/relay_drawing.h"

#include "base/messages.h"
#include "comms/card_image.h"
#include "editors/relay_logic_rules.h"
#include "reports/signal_names.h"

namespace rz {
namespace {

// The gate texts come from the message table, with the quoted strings used as fallbacks when a
// message is missing.
constexpr int kMsgRelay = 320;
constexpr int kMsgGateFirst = 1204;
constexpr int kMsgGateSecond = 1205;
constexpr int kMsgGateVote = 1206;

// The card's own 16-bit form of the block, which the summary names.
ImageRelay ImageOf(const Relay& relay) {
  // The image starts zeroed, and each 32-bit mask is cut to its low 16 bits by the casts, so any
  // higher bits never reach the signal names.
  ImageRelay image{};
  image.speed_mask = static_cast<uint16_t>(relay.speed_mask);
  for (int v = 0; v < kVibChannels; ++v) image.vib_mask[v] = static_cast<uint16_t>(relay.vib_mask[v]);
  for (int d = 0; d < kDualChannels; ++d)
    image.dual_mask[d] = static_cast<uint16_t>(relay.dual_mask[d]);
  image.card_mask = static_cast<uint16_t>(relay.card_mask);
  image.misc_mask = static_cast<uint16_t>(relay.misc_mask);
  image.vote = static_cast<uint16_t>(relay.vote);
  return image;
}

}  // namespace

RelayDrawing DrawRelay(const Relay& relay, int relay_number) {
  RelayDrawing drawing;
  drawing.signal_names = RelaySignalNames(ImageOf(relay));
  // The count of named signals is the N of an M-of-N gate, so a vote of 2 with three names gives
  // the fallback text "2 of 3".
  const int n = static_cast<int>(drawing.signal_names.size());
  // A nonzero vote wins over bit kRelaySpeedLogicBit of the speed word; only when the vote is 0
  // does that bit choose OR over AND.
  if (relay.vote != 0) {
    drawing.gate = RelayGate::kVote;
    drawing.majority = relay.vote;
    drawing.gate_text = MessageOr(kZducMessages, kMsgGateVote, "%d of %d", relay.vote, n);
  } else if (relay.speed_mask >> kRelaySpeedLogicBit & 1) {
    drawing.gate = RelayGate::kOr;
    drawing.gate_text = MessageOr(kZducMessages, kMsgGateSecond, "OR");
  } else {
    drawing.gate = RelayGate::kAnd;
    drawing.gate_text = MessageOr(kZducMessages, kMsgGateFirst, "AND");
  }
  drawing.relay_text = MessageOr(kZducMessages, kMsgRelay, "Relay %d", relay_number);
  return drawing;
}

}  // namespace rz
