// Names of relay, discrete and analog signals.
#include "reports/signal_names.h"

#include <fmt/printf.h>

#include <array>

#include "base/messages.h"
#include "cardcfg/card_config.h"

namespace rz {
namespace {

constexpr int kSpeedLogicBit = 15;
constexpr int kVoteMessage = 1054;
constexpr int kFirstLogicMessage = 1052;  // 1052 for logic 0, 1053 for 1

constexpr std::array<const char*, 13> kCardNames = {
    "MCR", "CMF", "COF", "CPE", "CIE", "CA", "CD", "CSOL", "CTL", "CTOR", "CDSE", "CISE", "CCME"};

// Message text without formatting arguments; a table that is not open gives empty text.
std::string Zduc(int number) { return MessageText(kZducMessages, number).value_or(std::string()); }

bool Bit(uint16_t word, int bit) { return (word >> bit & 1) != 0; }

// The five signals of a processing output, in the order of their mask bits.
constexpr std::array<const char*, 5> kOutputSignals = {"A+", "A-", "D+", "D-", "ERR"};

void AddSpeedNames(uint16_t mask, std::vector<std::string>& names) {
  for (int s = 0; s < kSpeedChannels; ++s) {
    // Input s owns bits 6*s to 6*s+3: input 1 uses bits 0-3 and input 2 uses bits 6-9. The
    // remaining bits of each group of six name nothing here.
    const int base = 6 * s;
    const int n = s + 1;
    if (Bit(mask, base + 0)) names.push_back(fmt::sprintf("S%dA+", n));
    if (Bit(mask, base + 1)) names.push_back(fmt::sprintf("S%dA-", n));
    if (Bit(mask, base + 2)) names.push_back(fmt::sprintf("ERR%d", n));
    if (Bit(mask, base + 3)) names.push_back(fmt::sprintf("SOK%d", n));
  }
}

void AddVibNames(int channel, uint16_t mask, std::vector<std::string>& names) {
  for (int o = 0; o < kOutputsPerChannel; ++o) {
    for (int i = 0; i < 5; ++i) {
      // Output o uses bits 6*o to 6*o+4 in the order of kOutputSignals. For example, bit 7 is the
      // A- signal of output 2, named V<channel>2A-.
      if (Bit(mask, 6 * o + i))
        names.push_back(fmt::sprintf("V%d%d%s", channel, o + 1, kOutputSignals[i]));
    }
  }
  // PSE and SOK sit at fixed bits 14 and 15, whatever the number of outputs.
  if (Bit(mask, 14)) names.push_back(fmt::sprintf("V%dPSE", channel));
  if (Bit(mask, 15)) names.push_back(fmt::sprintf("V%dSOK", channel));
}

void AddDualNames(int pair, uint16_t mask, std::vector<std::string>& names) {
  // Pair d names channels 2d+1 and 2d+2, so pair 1 gives the prefix D34. Only bits 0-4, 14 and 15
  // are read.
  const int a = 2 * pair + 1;
  for (int i = 0; i < 5; ++i) {
    if (Bit(mask, i)) names.push_back(fmt::sprintf("D%d%d%s", a, a + 1, kOutputSignals[i]));
  }
  if (Bit(mask, 14)) names.push_back(fmt::sprintf("D%d%dPSE", a, a + 1));
  if (Bit(mask, 15)) names.push_back(fmt::sprintf("D%d%dSOK", a, a + 1));
}

void AddMiscNames(uint16_t mask, std::vector<std::string>& names) {
  if (Bit(mask, 0)) names.push_back("SL");
  if (Bit(mask, 13)) names.push_back("DTM");
  if (Bit(mask, 14)) names.push_back("DBP");
  if (Bit(mask, 15)) names.push_back("AR");
}

// "LOGIC(a, b, c)".
std::string ListOf(const std::string& head, const std::vector<std::string>& names) {
  std::string text = head + "(";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += ", ";
    text += names[i];
  }
  return text + ")";
}

}  // namespace

std::vector<std::string> RelaySignalNames(const ImageRelay& relay) {
  std::vector<std::string> names;
  AddSpeedNames(relay.speed_mask, names);
  for (int v = 0; v < kVibChannels; ++v) AddVibNames(v + 1, relay.vib_mask[v], names);
  for (int d = 0; d < kDualChannels; ++d) AddDualNames(d, relay.dual_mask[d], names);
  // Bit i of the card mask names kCardNames[i], so only bits 0-12 are read.
  for (size_t i = 0; i < kCardNames.size(); ++i) {
    if (Bit(relay.card_mask, static_cast<int>(i))) names.push_back(kCardNames[i]);
  }
  AddMiscNames(relay.misc_mask, names);
  return names;
}

std::string RelayDescription(const ImageRelay& relay) {
  const std::vector<std::string> names = RelaySignalNames(relay);
  if (names.empty()) return {};
  // A nonzero vote gives M out of N, where N is the count of named signals. Vote 2 with three
  // names gives the text of message 1054 followed by "2/3" and then the list of the three names.
  if (relay.vote != 0) {
    return ListOf(fmt::sprintf("%s %d/%d", Zduc(kVoteMessage), int{relay.vote},
                               static_cast<int>(names.size())),
                  names);
  }
  // Without voting, bit 15 of the speed mask picks message 1053 over 1052 as the list head.
  return ListOf(Zduc(kFirstLogicMessage + (Bit(relay.speed_mask, kSpeedLogicBit) ? 1 : 0)), names);
}

std::string LogicWordDescription(uint16_t word) {
  std::vector<std::string> relays;
  for (int r = 0; r < kRelays; ++r) {
    // Bit r names relay BF(r+1), so bit 0 gives BF1.
    if (Bit(word, r)) relays.push_back(fmt::sprintf("BF%d", r + 1));
  }
  if (relays.empty()) return {};
  // Bit 15 of the word chooses the head message, as for relays.
  return ListOf(Zduc(kFirstLogicMessage + (Bit(word, 15) ? 1 : 0)), relays);
}

std::string DiscreteSignalName(int signal) {
  if (signal < 0 || signal >= kDiscreteSignals) return {};
  // Numbering: 0-12 are card signals and 13-16 are SL, DTM, DBP and AR. Then come 12 per vibration
  // channel from 17, 7 per dual pair from 65, 4 per speed input from 79, BF from 87 and AF from
  // 95.
  if (signal < 13) return kCardNames[static_cast<size_t>(signal)];
  if (signal < 17) {
    constexpr std::array<const char*, 4> kMisc = {"SL", "DTM", "DBP", "AR"};
    return kMisc[static_cast<size_t>(signal - 13)];
  }
  if (signal < 65) {
    // Example: 40 is 23 past 17, giving channel 2 and item 11. The output is (11-2)/5+1 = 2 and
    // the signal index is 4, so the name is V22ERR.
    const int channel = (signal - 17) / 12 + 1;
    const int item = (signal - 17) % 12;
    if (item == 0) return fmt::sprintf("V%dSOK", channel);
    if (item == 1) return fmt::sprintf("V%dPSE", channel);
    const int output = (item - 2) / 5 + 1;
    return fmt::sprintf("V%d%d%s", channel, output, kOutputSignals[static_cast<size_t>((item - 2) % 5)]);
  }
  if (signal < 79) {
    // Example: 72 is 7 past 65, so a = 3 and item 0, giving D34SOK.
    const int a = (signal - 65) / 7 * 2 + 1;
    const int item = (signal - 65) % 7;
    if (item == 0) return fmt::sprintf("D%d%dSOK", a, a + 1);
    if (item == 1) return fmt::sprintf("D%d%dPSE", a, a + 1);
    return fmt::sprintf("D%d%d%s", a, a + 1, kOutputSignals[static_cast<size_t>(item - 2)]);
  }
  if (signal < 87) {
    const int n = (signal - 79) / 4 + 1;
    constexpr std::array<const char*, 4> kSpeed = {"S%dA+", "S%dA-", "ERR%d", "SOK%d"};
    // Example: 84 is 5 past 79, so n = 2 and format 1 is used, giving S2A-.
    return fmt::sprintf(kSpeed[static_cast<size_t>((signal - 79) % 4)], n);
  }
  if (signal < 95) return fmt::sprintf("BF%d", signal - 87 + 1);
  // Every signal from 95 up to the range limit is AF: 98 gives AF4.
  return fmt::sprintf("AF%d", signal - 95 + 1);
}

std::string AnalogSignalName(int signal) {
  if (signal < 0 || signal >= kSignals) return {};
  // Example: signal 3 gives message 253. A signal at kSignalFirstSpeedRaw or above uses 361 +
  // signal instead.
  return Zduc(signal < kSignalFirstSpeedRaw ? 250 + signal : 361 + signal);
}

}  // namespace rz
