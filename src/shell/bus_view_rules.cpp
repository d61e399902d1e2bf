// The bus view texts.
#include "shell/bus_view_rules.h"

#include "base/messages.h"
#include "database/bus_assignment.h"

namespace rz {

int RelayOfLine(int line) {
  if (line >= 4 && line <= 19) return line - 3;
  if (line >= 48 && line <= 63) return line - 47;
  return 0;
}

std::string PolarityText(const RackSettings2& settings, int entry, int line) {
  // A line without a relay never reaches Polarity and always reads "(NE)".
  const int relay = RelayOfLine(line);
  return relay != 0 && Polarity(settings, entry, relay) ? "(NDE)" : "(NE)";
}

// The raw signal occupies two lines: `pair` and `pair + kBusPairs`.
BusNode RawSignalNode(int slot, int channel, int pair) {
  return {MessageOr(kCpucMessages, kMsgRawAssignment, "Slot %d, channel %d: lines %d and %d",
                    slot, channel, pair, pair + kBusPairs),
          {}};
}

BusNode DiscreteNode(const RackSettings2& settings, int line) {
  const BusLine& bus = settings.lines[line];
  BusNode node{MessageOr(kCpucMessages, kMsgDiscreteAssignment, "Line %d: signal %d", line,
                         static_cast<int>(bus.discrete_signal)),
               {}};
  // Adds one child per set bit of relay_entries. For example, 0b101 adds children for entries 0
  // and 2, each labelled with its relay-card slot and polarity.
  for (int entry = 0; entry < kRelaySlotEntries; ++entry) {
    if (!(bus.relay_entries & (1u << entry))) continue;
    node.children.push_back({MessageOr(kCpucMessages, kMsgDiscreteRelaySlot, "Slot %d %s",
                                       RelayEntrySlot(entry),
                                       PolarityText(settings, entry, line)),
                             {}});
  }
  return node;
}

// Raw signals come first, ordered by slot and then channel. A negative RawPairOf means the channel
// has no pair and is skipped. Discrete lines follow in line order.
std::vector<BusNode> BusTree(const RackSettings2& settings) {
  std::vector<BusNode> nodes;
  for (int slot = kFirstCardSlot; slot <= kLastCardSlot; ++slot)
    for (int channel = 1; channel <= kRawChannelsPerSlot; ++channel)
      if (const int pair = RawPairOf(settings, slot, channel); pair >= 0)
        nodes.push_back(RawSignalNode(slot, channel, pair));
  for (int line = 0; line < kBusLines; ++line)
    if (settings.lines[line].use == static_cast<uint8_t>(LineUse::kDiscrete))
      nodes.push_back(DiscreteNode(settings, line));
  return nodes;
}

std::vector<BusNode> CardTree(const RackSettings2& settings, const std::vector<int>& slots) {
  std::vector<BusNode> nodes;
  // One card node per entry of `slots`, in the order given. A slot listed twice gives two
  // identical nodes. With the fallback text, slot 5 is labelled "Card slot 5".
  for (int slot : slots) {
    BusNode card{MessageOr(kCpucMessages, kMsgCardSlotLabel, "Card slot") + " " +
                     std::to_string(slot),
                 {}};
    for (int channel = 1; channel <= kRawChannelsPerSlot; ++channel)
      if (const int pair = RawPairOf(settings, slot, channel); pair >= 0)
        card.children.push_back(RawSignalNode(slot, channel, pair));
    for (int line = 0; line < kBusLines; ++line) {
      const BusLine& bus = settings.lines[line];
      if (bus.use == static_cast<uint8_t>(LineUse::kDiscrete) && bus.source_slot == slot)
        card.children.push_back(DiscreteNode(settings, line));
    }
    nodes.push_back(std::move(card));
  }
  return nodes;
}

int DiscreteLineOf(const RackSettings2& settings, int slot, int signal) {
  for (int line = 0; line < kBusLines; ++line) {
    const BusLine& bus = settings.lines[line];
    if (bus.use == static_cast<uint8_t>(LineUse::kDiscrete) && bus.source_slot == slot &&
        bus.discrete_signal == signal)
      return line;
  }
  return -1;
}

std::string RawAssignmentText(const RackSettings2& settings, int slot, int channel) {
  const int pair = RawPairOf(settings, slot, channel);
  return pair < 0 ? std::string() : RawSignalNode(slot, channel, pair).text;
}

std::string DiscreteAssignmentText(const RackSettings2& settings, int slot, int signal) {
  const int line = DiscreteLineOf(settings, slot, signal);
  if (line < 0)
    return MessageOr(kCpucMessages, kMsgDiscreteWithoutLine, "Slot %d, signal %d: no line", slot,
                     signal);
  std::string text = DiscreteNode(settings, line).text;
  for (const BusNode& child : DiscreteNode(settings, line).children) text += "\n" + child.text;
  return text;
}

}  // namespace rz
