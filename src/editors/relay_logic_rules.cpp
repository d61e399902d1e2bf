// The relay logic editor's rules: check box bit maps, function and majority.
#include "editors/relay_logic_rules.h"

#include <fmt/format.h>

#include <charconv>

#include "base/messages.h"

namespace rz {
namespace {

constexpr int kMsgFirstLogic = 322;
constexpr int kMsgSecondLogic = 323;
constexpr int kMsgVoting = 483;
constexpr int kMsgMajorityRange = 1200;

std::string Zduc(int number, const char* fallback) {
  return MessageOr(kZducMessages, number, fallback);
}

// Boxes are numbered from 1 in the order of `bits`, so for E_STATUS with {1, 2, 6, 5} the box
// E_STATUS_B3 stands for bit 6 of the card word.
std::vector<RelayBox> Group(const std::string& group, RelayWord word, std::vector<int> bits) {
  std::vector<RelayBox> boxes;
  for (size_t i = 0; i < bits.size(); ++i)
    boxes.push_back({fmt::format("{}_B{}", group, i + 1), word, bits[i]});
  return boxes;
}

void Append(std::vector<RelayBox>& to, std::vector<RelayBox> boxes) {
  to.insert(to.end(), boxes.begin(), boxes.end());
}

// The lists run in page order, so index 0 is LogPage1. The four vibration channels get the same
// twelve bits, each in its own word. S1 and S2 share the speed word with different bits, and no
// list uses bit 15 of that word.
std::vector<std::vector<RelayBox>> MakeBoxes() {
  std::vector<std::vector<RelayBox>> pages(4);
  Append(pages[0], Group("E_STATUS", RelayWord::kCard, {1, 2, 6, 5}));
  Append(pages[0], Group("E_CONTROLS", RelayWord::kMisc, {14, 13, 15}));
  constexpr RelayWord kVib[] = {RelayWord::kVib1, RelayWord::kVib2, RelayWord::kVib3,
                                RelayWord::kVib4};
  for (int c = 0; c < kVibChannels; ++c)
    Append(pages[1], Group(fmt::format("C{}", c + 1), kVib[c],
                           {15, 14, 4, 10, 2, 8, 0, 6, 1, 7, 3, 9}));
  Append(pages[2], Group("S1", RelayWord::kSpeed, {3, 2, 0, 1}));
  Append(pages[2], Group("S2", RelayWord::kSpeed, {9, 8, 6, 7}));
  Append(pages[2], Group("D1", RelayWord::kDual1, {15, 14, 4, 2, 0, 1, 3}));
  Append(pages[2], Group("D2", RelayWord::kDual2, {15, 14, 4, 2, 0, 1, 3}));
  Append(pages[3], Group("E_PROC", RelayWord::kCard, {0, 3, 10}));
  Append(pages[3], Group("E_SIGNALS", RelayWord::kCard, {12, 4, 11}));
  Append(pages[3], Group("E_ERROR_LOG", RelayWord::kMisc, {0}));
  Append(pages[3], Group("E_TRACK", RelayWord::kCard, {7, 8, 9}));
  return pages;
}

// The return after the switch is reached only for a value outside the enum.
int32_t& Word(Relay& relay, RelayWord word) {
  switch (word) {
    case RelayWord::kSpeed: return relay.speed_mask;
    case RelayWord::kVib1: return relay.vib_mask[0];
    case RelayWord::kVib2: return relay.vib_mask[1];
    case RelayWord::kVib3: return relay.vib_mask[2];
    case RelayWord::kVib4: return relay.vib_mask[3];
    case RelayWord::kDual1: return relay.dual_mask[0];
    case RelayWord::kDual2: return relay.dual_mask[1];
    case RelayWord::kCard: return relay.card_mask;
    case RelayWord::kMisc: return relay.misc_mask;
  }
  return relay.misc_mask;
}

int32_t Word(const Relay& relay, RelayWord word) {
  // The const overload reuses the mutable one; it only reads through the returned reference.
  return Word(const_cast<Relay&>(relay), word);
}

// The search runs over every page, so an identifier that names no box, such as E_FUNCTION, gives
// nullptr. The returned pointer points into the static lists of RelayBoxes.
const RelayBox* FindBox(const std::string& id) {
  for (int page = 1; page <= 4; ++page) {
    for (const RelayBox& box : RelayBoxes(page))
      if (box.id == id) return &box;
  }
  return nullptr;
}

// Only spaces are trimmed, and the rest must be one whole decimal number in 1..kMaxMajority. " 3 "
// gives 3, while "", "3a", "0", "-2" and "40000" give nullopt.
std::optional<int> ParseMajority(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  size_t last = text.find_last_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  long value = 0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  if (value < 1 || value > kMaxMajority) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

const std::vector<RelayBox>& RelayBoxes(int page) {
  // The lists are built once, on the first call.
  static const std::vector<std::vector<RelayBox>> pages = MakeBoxes();
  static const std::vector<RelayBox> none;
  // A page outside 1..4 gets an empty list.
  return page >= 1 && page <= 4 ? pages[page - 1] : none;
}

RelayLogicRules::RelayLogicRules(const Relay& relay) : shown_(relay) {
  // A nonzero vote selects voting whatever bit 15 holds; otherwise bit 15 of the speed word picks
  // the second logic.
  if (relay.vote != 0) {
    function_ = kVoting;
    majority_ = std::to_string(relay.vote);
  } else {
    function_ = (relay.speed_mask >> kRelaySpeedLogicBit & 1) ? kSecondLogic : kFirstLogic;
  }
  // The choice, not a box, owns bit 15 of the speed word and the vote.
  shown_.speed_mask &= ~(1 << kRelaySpeedLogicBit);
  // With bit 15 and the vote cleared, shown_ holds only ticks, and Store can rebuild both from
  // function_ alone.
  shown_.vote = 0;
}

bool RelayLogicRules::Ticked(const RelayBox& box) const {
  return (Word(shown_, box.word) >> box.bit & 1) != 0;
}

int RelayLogicRules::Majority() const { return ParseMajority(majority_).value_or(0); }

FieldList RelayLogicRules::Fields() const {
  FieldList fields;
  fields.push_back(ChoiceField("E_FUNCTION",
                               {Zduc(kMsgFirstLogic, "AND"), Zduc(kMsgSecondLogic, "OR"),
                                Zduc(kMsgVoting, "Voting")},
                               function_));
  // The majority field and its label are visible only while voting is chosen.
  const bool voting = function_ == kVoting;
  EditorField majority = NumberField("E_MAJORITY", majority_, "1..32767");
  majority.visible = voting;
  fields.push_back(majority);
  EditorField label = LabelField("P_MAJORITY", Zduc(544, "Majority"), voting);
  fields.push_back(label);
  // Every box of all four pages is listed; each page's form binds the identifiers it holds.
  for (int page = 1; page <= 4; ++page) {
    for (const RelayBox& box : RelayBoxes(page)) fields.push_back(CheckField(box.id, Ticked(box)));
  }
  return fields;
}

void RelayLogicRules::Change(const FieldChange& change) {
  if (change.id == "E_FUNCTION") {
    // An index outside the three choices is ignored and leaves the function as it was.
    if (change.index < kFirstLogic || change.index > kVoting) return;
    const bool was_voting = function_ == kVoting;
    function_ = change.index;
    // Leaving voting clears the text, and entering it with a text that does not parse (an empty
    // one included) shows "1" through Showing.
    if (was_voting && function_ != kVoting) majority_.clear();
    if (!was_voting && function_ == kVoting) Showing();
    return;
  }
  if (change.id == "E_MAJORITY") {
    // The text is kept as typed; only Validate and Majority parse it.
    majority_ = change.text;
    return;
  }
  // Any other identifier that names a box sets its bit when the index is nonzero and clears it on
  // 0; unknown identifiers change nothing.
  if (const RelayBox* box = FindBox(change.id)) {
    int32_t& word = Word(shown_, box->word);
    if (change.index != 0) {
      word |= 1 << box->bit;
    } else {
      word &= ~(1 << box->bit);
    }
  }
}

void RelayLogicRules::Showing() {
  if (function_ == kVoting && !ParseMajority(majority_)) majority_ = "1";
}

std::optional<RelayLogicError> RelayLogicRules::Validate() const {
  // Only the voting function needs a valid majority; the two logic choices pass whatever the text
  // holds.
  if (function_ == kVoting && !ParseMajority(majority_))
    return RelayLogicError{"E_MAJORITY", kMsgMajorityRange};
  return std::nullopt;
}

void RelayLogicRules::Store(Relay& relay) const {
  // The block is cleared first, so only bits that some box covers come back from shown_. Bits of
  // the loaded block that no box covers, and any other fields, end as their defaults.
  relay = Relay{};
  for (int page = 1; page <= 4; ++page) {
    for (const RelayBox& box : RelayBoxes(page)) {
      if (Ticked(box)) Word(relay, box.word) |= 1 << box.bit;
    }
  }
  if (function_ == kVoting) {
    // An unparsable text would store a vote of 0, which reads back as plain logic, so Validate
    // must pass first.
    relay.vote = Majority();
  } else if (function_ == kSecondLogic) {
    relay.speed_mask |= 1 << kRelaySpeedLogicBit;
  }
}

}  // namespace rz
