// Building the JUC and HBQ jumper lists.
#include "database/jumper_list.h"

#include <fmt/printf.h>

#include "cardcfg/bus_lines.h"
#include "database/bus_assignment.h"

namespace rz {
namespace {

constexpr int kOcLineBeforeRelay1 = 3;    // relay r: line 3 + r
constexpr int kRawLineBeforeRelay1 = 47;  // relay r: line 47 + r

std::string JumperName(int jumper) { return fmt::sprintf("J%d", jumper); }

// This tests bit `entry` of relay_entries. For example, entry 2 checks bit 2, which has the value
// 4. A line counts only when its use is discrete.
bool DiscreteTo(const RackSettings2& settings, int line, int entry) {
  const BusLine& bus = settings.lines[line];
  return bus.use == static_cast<uint8_t>(LineUse::kDiscrete) && (bus.relay_entries >> entry & 1u);
}

std::string LineInformation(const RackSettings2& settings, int line) {
  const BusLine& bus = settings.lines[line];
  return fmt::sprintf("%s: slot %d, %s", BusLineName(line), static_cast<int>(bus.source_slot),
                      PlainSignalName(bus.discrete_signal));
}

}  // namespace

int JucJumperOfLine(int line) {
  if (line < 0 || line >= kBusLines) return -1;
  const int low = line < kBusPairs ? 1 : 0;
  return kFirstJucJumper + 16 * ((line % 32) / 8) + 2 * (line % 8) + low;
}

int LineOfJucJumper(int jumper) {
  if (jumper < kFirstJucJumper || jumper > kLastJucJumper) return -1;
  const int n = jumper - kFirstJucJumper;
  const int line = 8 * (n / 16) + (n % 16) / 2;
  return n % 2 == 1 ? line : line + kBusPairs;
}

// Relays 1 to 5 own jumpers 1 to 25 in runs of five. The last two numbers are 80 + relay for odd
// relays and 99 + relay for even ones. For example, relay 3 gives 11 to 15, 83 and 84, and relay 2
// gives 6 to 10, 101 and 102.
std::array<int, 7> HbqRelayJumpers(int relay) {
  const int odd = relay % 2 == 1;
  const int extra = odd ? 80 + relay : 99 + relay;
  return {5 * relay - 4, 5 * relay - 3, 5 * relay - 2, 5 * relay - 1, 5 * relay, extra, extra + 1};
}

std::string PlainSignalName(int signal) { return fmt::sprintf("Signal %d", signal); }

std::vector<std::string> JucJumperList(const RackSettings2& settings, int slot,
                                       const SignalNamer& signal_name) {
  std::vector<std::string> lines = {"Jumper   Type         Line   Information",
                                    "----------------------------------------"};
  // A slot that is not a card slot still gets the two heading lines.
  if (!IsCardSlot(slot)) return lines;
  for (int jumper = kFirstJucJumper; jumper <= kLastJucJumper; ++jumper) {
    const int line = LineOfJucJumper(jumper);
    const BusLine& bus = settings.lines[line];
    const std::string name = JumperName(jumper);
    if (bus.use == static_cast<uint8_t>(LineUse::kRawSignal)) {
      // There is one row for each channel on the line, and none when ChannelsOnLine returns
      // nothing.
      for (int channel : ChannelsOnLine(settings, slot, line)) {
        // "%-6.6s" pads the jumper name to six columns and also cuts it at six.
        lines.push_back(fmt::sprintf("%-6.6s   Raw Signal   %-4d   Channel %d %s", name, line,
                                     channel, line < kBusPairs ? "(Low)" : "(High)"));
      }
    } else if (bus.use == static_cast<uint8_t>(LineUse::kDiscrete) && bus.source_slot == slot) {
      lines.push_back(fmt::sprintf("%-6.6s   Discrete     %-4d   %s", name, line,
                                   signal_name(bus.discrete_signal)));
    }
  }
  return lines;
}

std::vector<std::string> HbqJumperList(const RackSettings2& settings, int entry) {
  std::vector<std::string> lines = {"Jumper   Relay   Type       Information",
                                    "---------------------------------------"};
  if (!IsRelayEntry(entry)) return lines;
  for (int relay = 1; relay <= kRelaysPerRelayCard; ++relay) {
    const std::array<int, 7> jumpers = HbqRelayJumpers(relay);
    // The count taken before each relay lets the blank separator follow only a relay that added
    // rows.
    const size_t before = lines.size();
    auto add = [&](int jumper, const char* type, const std::string& information) {
      lines.push_back(
          fmt::sprintf("%-6.6s   %-5d   %-8.8s   %s", JumperName(jumper), relay, type, information));
    };
    if (Polarity(settings, entry, relay)) add(jumpers[0], "Polarity", "(NDE)");
    const int oc_line = kOcLineBeforeRelay1 + relay;
    // Index 5 is the relay's sixth jumper and index 6 its seventh.
    if (DiscreteTo(settings, oc_line, entry)) {
      add(jumpers[5], "OCbus", LineInformation(settings, oc_line));
    }
    const int raw_line = kRawLineBeforeRelay1 + relay;
    if (DiscreteTo(settings, raw_line, entry)) {
      add(jumpers[6], "Rawbus", LineInformation(settings, raw_line));
    }
    if (lines.size() > before) lines.push_back(" ");
  }
  return lines;
}

}  // namespace rz
