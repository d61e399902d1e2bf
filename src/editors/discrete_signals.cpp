// Discrete signal codes, choice lists, bus line names and the line view.
#include "editors/discrete_signals.h"

#include <fmt/printf.h>

#include "base/messages.h"
#include "reports/signal_names.h"

namespace rz {
namespace {

constexpr int kCategoryCard = 1;
constexpr int kCategorySpeed1 = 2;
constexpr int kCategoryVib1 = 4;
constexpr int kCategoryDual1 = 8;
constexpr int kCategoryLogic = 10;
constexpr int kMsgLineBeyond = 582;
constexpr int kMsgNoSignal = 1201;

struct Code {
  int category, sub, item;
};

// The position of a code in this list is its discrete signal number: 17 card signals, then 12 per
// vibration function, 7 per dual function, 4 per speed channel and 12 logic signals. Reordering
// changes what stored tables mean.
std::array<int32_t, kDiscreteSignals> MakeCodes() {
  std::vector<Code> codes = {{1, 9, 0},   {1, 9, 1},   {1, 7, 2},  {1, 9, 3},  {1, 10, 4},
                             {1, 7, 5},   {1, 7, 6},   {1, 11, 7}, {1, 11, 8}, {1, 11, 9},
                             {1, 9, 10},  {1, 10, 11}, {1, 10, 12}, {1, 9, 13}, {1, 8, 14},
                             {1, 8, 15},  {1, 8, 16}};
  // The five signals of a processing output: A+, A-, D+, D-, error.
  constexpr int kOutputItems[] = {17, 20, 18, 21, 19};
  // Per vibration function: sub-choices 1 and 2 with item 0, then the five output items under
  // sub-choices 3 and 4.
  for (int c = kCategoryVib1; c < kCategoryVib1 + kVibChannels; ++c) {
    codes.push_back({c, 1, 0});
    codes.push_back({c, 2, 0});
    for (int sub = 3; sub <= 4; ++sub)
      for (int item : kOutputItems) codes.push_back({c, sub, item});
  }
  for (int d = kCategoryDual1; d < kCategoryDual1 + kDualChannels; ++d) {
    codes.push_back({d, 1, 0});
    codes.push_back({d, 2, 0});
    for (int item : kOutputItems) codes.push_back({d, 3, item});
  }
  for (int k = kCategorySpeed1; k < kCategorySpeed1 + kSpeedChannels; ++k) {
    for (int item : {17, 20, 19, 2}) codes.push_back({k, 0, item});
  }
  for (int item = 22; item <= 29; ++item) codes.push_back({kCategoryLogic, 5, item});
  for (int item = 22; item <= 25; ++item) codes.push_back({kCategoryLogic, 6, item});
  std::array<int32_t, kDiscreteSignals> table{};
  // Positions beyond the list stay 0, the code of no signal.
  for (size_t i = 0; i < table.size() && i < codes.size(); ++i)
    table[i] = SignalCode(codes[i].category, codes[i].sub, codes[i].item);
  return table;
}

const std::array<int32_t, kDiscreteSignals>& Codes() {
  // Built once, on the first lookup.
  static const std::array<int32_t, kDiscreteSignals> codes = MakeCodes();
  return codes;
}

std::string Zduc(int number) { return MessageOr(kZducMessages, number, ""); }

// Four line groups, each with its own message starting at `first_message`; the number shown counts
// from 1 within the group, e.g. group.first + 2 shows 3. Lines outside every group show message
// 582 with the raw line.
std::string LineText(int line, int first_message) {
  for (int g = 0; g < 4; ++g) {
    const BusLineGroup& group = kBusLineGroups[g];
    if (line >= group.first && line <= group.last)
      return FormatMessage(MessageOr(kZducMessages, first_message + g, "%d"),
                           line - group.first + 1);
  }
  return FormatMessage(MessageOr(kZducMessages, kMsgLineBeyond, "%d"), line);
}

std::string SignalText(int32_t code) {
  const int signal = DiscreteSignalOfCode(code);
  return signal < 0 ? MessageOr(kZducMessages, kMsgNoSignal, "-") : DiscreteSignalName(signal);
}

}  // namespace

int32_t SignalCode(int category, int sub, int item) {
  // Example: SignalCode(4, 3, 17) = 4 << 16 | 3 << 8 | 17 = 262929. A category outside 1..10 gives
  // 0; sub and item are cut to 8 bits.
  if (category < 1 || category > kCategoryLogic) return 0;
  return category << 16 | (sub & 0xff) << 8 | (item & 0xff);
}
int SignalCategory(int32_t code) { return code >> 16 & 0xff; }
int SignalSub(int32_t code) { return code >> 8 & 0xff; }
int SignalItem(int32_t code) { return code & 0xff; }

int32_t DiscreteSignalCode(int signal) {
  return signal >= 0 && signal < kDiscreteSignals ? Codes()[static_cast<size_t>(signal)] : 0;
}

int DiscreteSignalOfCode(int32_t code) {
  // 0 is the code of no signal, so it is answered without searching.
  if (code == 0) return -1;
  for (int i = 0; i < kDiscreteSignals; ++i)
    if (Codes()[static_cast<size_t>(i)] == code) return i;
  return -1;
}

const std::vector<SignalChoice>& SignalCategories() {
  // Keys 0, 2 and 3 take texts of their own: the numbers 116, 217 and 218
  // name revolution counts elsewhere in the program.
  static const std::vector<SignalChoice> categories = {
      {0, 1201}, {1, 515}, {2, 1202}, {3, 1203}, {4, 234},  {5, 235},
      {6, 236},  {7, 237}, {8, 238},  {9, 239},  {10, 517}};
  return categories;
}

std::vector<SignalChoice> SignalSubChoices(int category) {
  // Speed categories and category 0 have no sub-choices; their signals are found under sub 0.
  if (category == kCategoryCard) return {{7, 559}, {8, 560}, {9, 561}, {10, 562}, {11, 563}};
  if (category >= kCategoryVib1 && category < kCategoryVib1 + kVibChannels)
    return {{1, 558}, {2, 489}, {3, 248}, {4, 249}};
  if (category >= kCategoryDual1 && category < kCategoryDual1 + kDualChannels)
    return {{1, 558}, {2, 489}, {3, 248}};
  if (category == kCategoryLogic) return {{5, 518}, {6, 519}};
  return {};
}

std::vector<int> SignalItems(int category, int sub) {
  std::vector<int> items;
  // Linear scan of all signals, so the items come in signal number order.
  for (int i = 0; i < kDiscreteSignals; ++i) {
    const int32_t code = Codes()[static_cast<size_t>(i)];
    if (SignalCategory(code) == category && SignalSub(code) == sub) items.push_back(i);
  }
  return items;
}

std::string BusLineLabel(int line) { return LineText(line, 574); }
std::string BusLineListText(int line) { return LineText(line, 578); }

BusLineCodes LinesOfDiscrete(const int32_t (&discrete)[kDiscreteSignals]) {
  BusLineCodes lines{};
  for (int i = 0; i < kDiscreteSignals; ++i) {
    const int32_t line = discrete[i];
    // Signals on a line outside 0..63 appear on no line; if two signals name the same line, the
    // later signal's code is kept.
    if (line >= 0 && line < kBusLines) lines[static_cast<size_t>(line)] = DiscreteSignalCode(i);
  }
  return lines;
}

void DiscreteOfLines(const BusLineCodes& lines, int32_t (&discrete)[kDiscreteSignals]) {
  for (int i = 0; i < kDiscreteSignals; ++i) {
    discrete[i] = -1;
    for (int line = 0; line < kBusLines; ++line) {
      // Every line is checked, so a code carried by several lines ends up on the last of them.
      if (lines[static_cast<size_t>(line)] == DiscreteSignalCode(i)) discrete[i] = line;
    }
  }
}

DiscreteRules::DiscreteRules(const CardConfig& config) : lines_(LinesOfDiscrete(config.discrete)) {
  SelectLine(0);
}

void DiscreteRules::SelectLine(int line) {
  if (line < 0 || line >= kBusLines) return;
  line_ = line;
  const int32_t code = lines_[static_cast<size_t>(line)];
  // A code that belongs to no signal shows as category 0 (none).
  category_ = DiscreteSignalOfCode(code) < 0 ? 0 : SignalCategory(code);
  sub_index_ = 0;
  item_index_ = 0;
  const std::vector<SignalChoice> subs = SignalSubChoices(category_);
  // Sub-choice and item indices stay 0 when the line's code is not found in the lists.
  for (size_t i = 0; i < subs.size(); ++i)
    if (subs[i].value == SignalSub(code)) sub_index_ = static_cast<int>(i);
  const int sub = subs.empty() ? 0 : subs[static_cast<size_t>(sub_index_)].value;
  const std::vector<int> items = SignalItems(category_, sub);
  for (size_t i = 0; i < items.size(); ++i)
    if (DiscreteSignalCode(items[i]) == code) item_index_ = static_cast<int>(i);
}

int32_t DiscreteRules::ChosenCode() const {
  const std::vector<SignalChoice> subs = SignalSubChoices(category_);
  // The code is derived from the current indices each time, so a changed category or sub-choice is
  // reflected at once.
  const int sub = subs.empty() ? 0 : subs[static_cast<size_t>(sub_index_)].value;
  const std::vector<int> items = SignalItems(category_, sub);
  // An index outside the item list, e.g. under category 0 with no items, gives 0, so Assign then
  // clears the line.
  if (item_index_ < 0 || item_index_ >= static_cast<int>(items.size())) return 0;
  return DiscreteSignalCode(items[static_cast<size_t>(item_index_)]);
}

FieldList DiscreteRules::Fields() const {
  FieldList fields;
  std::vector<std::string> lines;
  for (int line = 0; line < kBusLines; ++line) {
    // Each list row is the line's name padded to 12 columns, then its signal's name or the
    // no-signal text.
    lines.push_back(fmt::sprintf("%-12s %s", BusLineListText(line),
                                 SignalText(lines_[static_cast<size_t>(line)])));
  }
  fields.push_back(ChoiceField("E_LINES", lines, line_, editable_));
  fields.push_back(LabelField("RelayID", BusLineLabel(line_)));
  fields.push_back(LabelField("ChannelID", SignalText(lines_[static_cast<size_t>(line_)])));
  std::vector<std::string> categories;
  int category_index = 0;
  for (const SignalChoice& c : SignalCategories()) {
    if (c.value == category_) category_index = static_cast<int>(categories.size());
    categories.push_back(Zduc(c.message));
  }
  fields.push_back(ChoiceField("E_CATEGORY", categories, category_index, editable_));
  const std::vector<SignalChoice> subs = SignalSubChoices(category_);
  std::vector<std::string> sub_texts;
  for (const SignalChoice& s : subs) sub_texts.push_back(Zduc(s.message));
  // Without sub-choices the list has no selection (-1) and cannot be edited.
  fields.push_back(ChoiceField("E_SUB", sub_texts, subs.empty() ? -1 : sub_index_,
                               editable_ && !subs.empty()));
  const int sub = subs.empty() ? 0 : subs[static_cast<size_t>(sub_index_)].value;
  std::vector<std::string> item_texts;
  for (int signal : SignalItems(category_, sub)) item_texts.push_back(DiscreteSignalName(signal));
  const bool has_items = !item_texts.empty();
  fields.push_back(ChoiceField("E_ITEM", item_texts, has_items ? item_index_ : -1,
                               editable_ && has_items));
  return fields;
}

void DiscreteRules::Change(const FieldChange& change) {
  if (change.id == "E_LINES") {
    SelectLine(change.index);
  } else if (change.id == "E_CATEGORY") {
    const auto& categories = SignalCategories();
    if (change.index < 0 || change.index >= static_cast<int>(categories.size())) return;
    category_ = categories[static_cast<size_t>(change.index)].value;
    sub_index_ = 0;
    item_index_ = 0;
  } else if (change.id == "E_SUB") {
    if (change.index < 0 || change.index >= static_cast<int>(SignalSubChoices(category_).size()))
      return;
    sub_index_ = change.index;
    item_index_ = 0;
  } else if (change.id == "E_ITEM") {
    // Only negative indices are turned away here; a too large one makes ChosenCode give 0.
    if (change.index >= 0) item_index_ = change.index;
  }
}

void DiscreteRules::Assign() {
  if (!editable_) return;
  // Only the edited line changes, and only in this view; the record is written by Store.
  lines_[static_cast<size_t>(line_)] = ChosenCode();
}

bool DiscreteRules::Differs(const CardConfig& config) const {
  int32_t table[kDiscreteSignals];
  // Comparison is done in table form, so line views that yield the same table count as equal.
  DiscreteOfLines(lines_, table);
  for (int i = 0; i < kDiscreteSignals; ++i)
    if (table[i] != config.discrete[i]) return true;
  return false;
}

void DiscreteRules::Store(CardConfig& config) const { DiscreteOfLines(lines_, config.discrete); }

}  // namespace rz
