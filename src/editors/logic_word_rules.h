// Rules of the logic word editor: the basic functions of relays 1..8 (bits
// 0..7) and the choice of the combining function (bit 15).
#pragma once

#include <cstdint>

#include "base/editor_field.h"

namespace rz {

inline constexpr int kLogicBasicFunctions = 8;

// Control names: the check items of E_BASIC are "E_BASIC_1".."E_BASIC_8",
// the two choices of E_FUNCTION "E_FUNCTION_1" and "E_FUNCTION_2".
class LogicWordRules {
 public:
  // `word` is one logic_word of the record; `number` 1..4.
  LogicWordRules(int32_t& word, int number);

  FieldList Fields() const;
  void Change(const FieldChange& change);
  // The word becomes function index x 32768 plus the ticked bits; every
  // other bit is cleared.
  void Store();
  bool Changed() const { return Word() != *word_; }
  int32_t Word() const;
  int Number() const { return number_; }

 private:
  int32_t* word_;
  int number_;
  bool basic_[kLogicBasicFunctions] = {};
  int function_ = 0;
};

}  // namespace rz
