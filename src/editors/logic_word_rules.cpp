// The logic word editor's rules.
#include "editors/logic_word_rules.h"

#include <fmt/format.h>

#include "base/messages.h"

namespace rz {
namespace {

constexpr int kMsgRelay = 320;
constexpr int kMsgFirstFunction = 322, kMsgSecondFunction = 323;
// Bit 15 (32768) holds the combining function: 0 for the first choice, 1 for the second.
constexpr int32_t kFunctionBit = 0x8000;

// An empty message text falls back too, so no control is left without a label.
std::string Text(int number, const std::string& fallback) {
  std::string text = MessageOr(kZducMessages, number, fallback);
  return text.empty() ? fallback : text;
}

}  // namespace

LogicWordRules::LogicWordRules(int32_t& word, int number) : word_(&word), number_(number) {
  // Only bits 0..7 and bit 15 are read; any other bit of the word is dropped when the word is
  // stored.
  for (int bit = 0; bit < kLogicBasicFunctions; ++bit) basic_[bit] = (word >> bit) & 1;
  function_ = (word & kFunctionBit) != 0 ? 1 : 0;
}

FieldList LogicWordRules::Fields() const {
  FieldList fields;
  for (int bit = 0; bit < kLogicBasicFunctions; ++bit) {
    fields.push_back(CheckField(fmt::format("E_BASIC_{}", bit + 1), basic_[bit]));
    fields.push_back(LabelField(fmt::format("E_BASIC_{}_LABEL", bit + 1),
                                MessageOr(kZducMessages, kMsgRelay, "Relay %d", bit + 1)));
  }
  EditorField function = ChoiceField(
      "E_FUNCTION", {Text(kMsgFirstFunction, "AND"), Text(kMsgSecondFunction, "OR")}, function_);
  function.option_ids = {"E_FUNCTION_1", "E_FUNCTION_2"};
  fields.push_back(function);
  return fields;
}

void LogicWordRules::Change(const FieldChange& change) {
  if (change.id == "E_FUNCTION") {
    // Any other index is ignored and the previous choice is kept; a check item counts as ticked
    // only for index 1.
    if (change.index == 0 || change.index == 1) function_ = change.index;
    return;
  }
  for (int bit = 0; bit < kLogicBasicFunctions; ++bit) {
    if (change.id == fmt::format("E_BASIC_{}", bit + 1)) basic_[bit] = change.index == 1;
  }
}

int32_t LogicWordRules::Word() const {
  // Example: the second function with relays 1 and 3 ticked gives 32768 + 1 + 4 = 32773.
  int32_t word = function_ * kFunctionBit;
  for (int bit = 0; bit < kLogicBasicFunctions; ++bit) {
    if (basic_[bit]) word |= 1 << bit;
  }
  return word;
}

void LogicWordRules::Store() { *word_ = Word(); }

}  // namespace rz
