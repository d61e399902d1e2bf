// RelayLogicRules: what the relay logic editor shows of one relay block, the
// signals ticked on its four pages, the combination (plain logic of two
// kinds or M-out-of-N voting) and its majority, and how they go back into
// the block.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/editor_field.h"
#include "cardcfg/card_config.h"

namespace rz {

// The words of a relay block that check boxes set bits in.
enum class RelayWord { kSpeed, kVib1, kVib2, kVib3, kVib4, kDual1, kDual2, kCard, kMisc };

// One check box of the editor: its identifier, the word and bit it stands for.
// Check boxes are named "<group>_B<n>": the group ("C2", "E_STATUS") and the
// box's number within it, as one form needs unique names.
struct RelayBox {
  std::string id;
  RelayWord word;
  int bit;
};

// The check boxes of LogPage1..LogPage4 (page 1..4).
const std::vector<RelayBox>& RelayBoxes(int page);

// The function choice.
enum RelayFunction { kFirstLogic = 0, kSecondLogic = 1, kVoting = 2 };

inline constexpr int kRelaySpeedLogicBit = 15;
inline constexpr int kMaxMajority = 32767;

// A check that refused: the control and the message to show.
struct RelayLogicError {
  std::string id;
  int message;
};

class RelayLogicRules {
 public:
  explicit RelayLogicRules(const Relay& relay);

  // Fields of every page; a form takes those it holds.
  FieldList Fields() const;
  void Change(const FieldChange& change);
  // The function page is shown: a voting majority outside 1..32767 becomes 1.
  void Showing();

  std::optional<RelayLogicError> Validate() const;
  // Clears `relay` and writes the ticked bits and the combination. Only
  // after Validate passed.
  void Store(Relay& relay) const;

  int Function() const { return function_; }
  bool Ticked(const RelayBox& box) const;
  // The majority as shown; 0 when the field is empty or not a number.
  int Majority() const;

 private:
  Relay shown_{};  // the ticked bits; bit 15 of the speed word is the choice's
  int function_ = kFirstLogic;
  std::string majority_;  // the text of E_MAJORITY
};

}  // namespace rz
