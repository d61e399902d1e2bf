// The status latch indicators and their filling from a latch block.
#include "editors/status_latch_rules.h"

#include <fmt/format.h>

namespace rz {
namespace {

// One indicator of a channel, speed or pair group, before the group is known.
struct Role {
  // Bit within the group's latch word, palette index shown while it is set, and the counter (1..5)
  // it adds to, or 0 for none.
  int bit;
  int colour;
  int counter;
};

// Names the roles B1, B2, … in vector order, so a role's position fixes its control name: the
// channel list's fifth role (bit 2) becomes "C1_B5". Every role of one call shares the page and
// the word.
void AddGroup(std::vector<LatchIndicator>& list, int page, const std::string& group, int word,
              const std::vector<Role>& roles) {
  int n = 1;
  for (const Role& role : roles) {
    list.push_back({page, group, fmt::format("B{}", n++), word, role.bit, role.colour,
                    role.counter});
  }
}

// Each pair is {label, bit}: the first is the indicator's own label message, the second its bit.
// So E_PROC's B2 shows bit 3 of word 7 with label 500. The indicators always go on page 3.
void AddCardGroup(std::vector<LatchIndicator>& list, const std::string& group, int word,
                  const std::array<std::pair<int, int>, 3>& label_bits, int colour, int counter) {
  int n = 1;
  for (const auto& [label, bit] : label_bits)
    list.push_back({3, group, fmt::format("B{}", n++), word, bit, colour, counter, label});
}

// Push order is page order (channels, then speed and pairs, then card groups), and FillLatches'
// colours follow it index by index. That gives 4×12 + 2×4 + 2×7 + 4×3 = 82 indicators.
std::vector<LatchIndicator> BuildIndicators() {
  constexpr int kRed = kColourLightRed, kYellow = kColourYellow;
  std::vector<LatchIndicator> list;
  // Channel words 1..4: OK, PGA, processing errors, then the alarms of
  // outputs 1 and 2 side by side.
  const std::vector<Role> channel = {
      {15, kColourMagenta, 1}, {14, kRed, 4}, {4, kRed, 0},    {10, kRed, 0},
      {2, kRed, 2},            {8, kRed, 2},  {0, kYellow, 3}, {6, kYellow, 3},
      {1, kYellow, 3},         {7, kYellow, 3}, {3, kRed, 2},  {9, kRed, 2}};
  for (int c = 1; c <= 4; ++c) AddGroup(list, 1, fmt::format("C{}", c), c, channel);

  // Speed inputs share word 0: input 2 uses the bits six above input 1's.
  for (int s = 1; s <= 2; ++s) {
    // Input 2 gets shift 6, so its roles read bits 9, 8, 6 and 7 of word 0.
    const int shift = (s - 1) * 6;
    AddGroup(list, 2, fmt::format("S{}", s), 0,
             {{3 + shift, kColourMagenta, 1}, {2 + shift, kRed, 0},
              {0 + shift, kYellow, 3}, {1 + shift, kYellow, 3}});
  }
  const std::vector<Role> pair = {{15, kColourMagenta, 1}, {14, kRed, 4}, {4, kRed, 0},
                                  {2, kRed, 2},  {0, kYellow, 3}, {1, kYellow, 3},
                                  {3, kRed, 2}};
  AddGroup(list, 2, "C12", 5, pair);
  AddGroup(list, 2, "C34", 6, pair);

  // The three groups on word 7 use nine distinct bits and all count into counter 4. E_CONTROLS
  // reads word 8 and counts into counter 5.
  AddCardGroup(list, "E_PROC", 7, {{{19, 1}, {500, 3}, {507, 10}}}, kRed, 4);
  AddCardGroup(list, "E_SIGNALS", 7, {{{611, 12}, {501, 4}, {508, 11}}}, kRed, 4);
  AddCardGroup(list, "E_TRACK", 7, {{{504, 7}, {505, 8}, {506, 9}}}, kRed, 4);
  AddCardGroup(list, "E_CONTROLS", 8, {{{606, 14}, {605, 13}, {607, 15}}}, kColourLightBlue, 5);
  return list;
}

}  // namespace

const std::vector<LatchIndicator>& LatchIndicators() {
  // Built once, on the first call; the local static's initialisation is thread-safe.
  static const std::vector<LatchIndicator> list = BuildIndicators();
  return list;
}

// Skips answer[0] and copies answer[1..9] into the nine latch words.
std::optional<LatchWords> LatchWordsOf(const Words& answer) {
  if (answer.size() < kLatchesAnswerWords) return std::nullopt;
  LatchWords words{};
  for (int w = 0; w < kLatchWords; ++w) words[w] = answer[w + 1];
  return words;
}

LatchView FillLatches(const LatchWords& words) {
  LatchView view;
  for (const LatchIndicator& indicator : LatchIndicators()) {
    const bool set = (words[indicator.word] >> indicator.bit) & 1U;
    view.colours.push_back(set ? indicator.colour : kColourWhite);
    // Counter c is stored in counts[c-1]. For example, a set OK bit (bit 15 of a channel word)
    // adds one to counts[0].
    if (set && indicator.counter > 0) ++view.counts[indicator.counter - 1];
  }
  // Four counter colours are fixed. The third is yellow only when some set indicator counted into
  // counter 3; otherwise it is white.
  view.count_colours = {kColourMagenta, kColourLightRed,
                        view.counts[2] != 0 ? kColourYellow : kColourWhite, kColourLightRed,
                        kColourLightBlue};
  return view;
}

}  // namespace rz
