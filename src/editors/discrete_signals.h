// The card's 99 discrete signals as the discrete signal window offers them:
// their fixed signal codes (category, sub-choice, item), the three-level
// choice lists, the names of the 64 bus lines, and the window's view of the
// `discrete` table as one signal code per bus line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/editor_field.h"
#include "cardcfg/bus_lines.h"
#include "cardcfg/card_config.h"

namespace rz {

// A signal code: category key in bits 16..23, sub-choice in 8..15, item in
// 0..7. Category key 0 (none) gives code 0.
int32_t SignalCode(int category, int sub, int item);
int SignalCategory(int32_t code);
int SignalSub(int32_t code);
int SignalItem(int32_t code);

// The fixed code of discrete signal 0..98; 0 outside. A stored `discrete`
// table keeps its meaning only while these stay as they are.
int32_t DiscreteSignalCode(int signal);
// The discrete signal whose code is `code`, or -1.
int DiscreteSignalOfCode(int32_t code);

// One entry of a choice list: the value it stands for and its text's number.
struct SignalChoice {
  int value;
  int message;
};
// The eleven categories, keys 0..10.
const std::vector<SignalChoice>& SignalCategories();
// The sub-choices of a category; empty when it has none (sub 0).
std::vector<SignalChoice> SignalSubChoices(int category);
// The discrete signals of a category and sub-choice, in signal order.
std::vector<int> SignalItems(int category, int sub);

// "JUC line 3": the label of bus line 0..63 (messages 574..577 with the line's
// number in its group; 582 with the line number beyond).
std::string BusLineLabel(int line);
// The same in lists (messages 578..581, 582 beyond).
std::string BusLineListText(int line);

using BusLineCodes = std::array<int32_t, kBusLines>;

// The view of `discrete`: the code each line carries, 0 for none. Entries
// outside 0..63 are on no line.
BusLineCodes LinesOfDiscrete(const int32_t (&discrete)[kDiscreteSignals]);
// The table back: for each signal the last line carrying its code, -1 for
// none.
void DiscreteOfLines(const BusLineCodes& lines, int32_t (&discrete)[kDiscreteSignals]);

// The discrete signal window's rules: the line being edited, the
// three-level choice and the assignment.
class DiscreteRules {
 public:
  explicit DiscreteRules(const CardConfig& config);

  FieldList Fields() const;
  void Change(const FieldChange& change);
  // Puts the chosen signal on the line being edited (B_ASSIGN).
  void Assign();
  void SetEditable(bool editable) { editable_ = editable; }

  const BusLineCodes& Lines() const { return lines_; }
  // True when storing would change the record's table.
  bool Differs(const CardConfig& config) const;
  void Store(CardConfig& config) const;

 private:
  void SelectLine(int line);
  int32_t ChosenCode() const;

  BusLineCodes lines_{};
  int line_ = 0;
  int category_ = 0;  // key
  int sub_index_ = 0;
  int item_index_ = 0;
  bool editable_ = true;
};

}  // namespace rz
