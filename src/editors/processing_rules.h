// The rules of the processing function page: the kind of a single or dual
// function, its inputs, the parameter group of each kind with its
// conversions, the refusals of kind and input choices, and the checks when
// the page is left.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/editor_field.h"
#include "cardcfg/card_config.h"

namespace rz {

// Identifiers of the parameter groups; one of them is shown for a kind.
inline constexpr char kGroupFilter[] = "E_REG_GROUP_FILTER";
inline constexpr char kGroupNb[] = "E_REG_GROUP_NB";
inline constexpr char kGroupRs[] = "E_REG_GROUP_RS";
inline constexpr char kGroupPs[] = "E_REG_GROUP_PS";
inline constexpr char kGroupGeneral[] = "E_REG_GROUP";
inline constexpr char kGroupRst[] = "E_REG_GROUP_RST";
inline constexpr char kGroupDmf[] = "E_REG_GROUP_DMF";
const std::vector<std::string>& ParameterGroups();

// Global kind index of each entry of the kind choice (the entry index is
// the stored code) and the message that labels it.
const std::vector<int>& SingleKinds();
const std::vector<int>& DualKinds();
int KindLabelMessage(int kind_index);
// Outputs of a function of that kind, and the caption messages of its
// output pages.
int OutputCountOfKind(int kind_index, bool dual);
std::vector<int> OutputCaptionMessagesOfKind(int kind_index, bool dual);

class ProcessingRules {
 public:
  // `function` 0-based: single functions 0..3, dual functions 0..1.
  ProcessingRules(CardConfig& config, int function, bool dual);

  // Loads the shown values from the record.
  void Load();
  // The controls outside the parameter groups, with each group's visibility
  // and caption.
  FieldList Fields() const;
  // The controls inside parameter group `group` (identifiers repeat between
  // groups, so each group is bound on its own).
  FieldList GroupFields(const std::string& group) const;
  // A change the user made; a refused choice shows its message and keeps the
  // previous value.
  void Change(const FieldChange& change);

  // Writes the shown values into the record, then validates: false after
  // the first refusal's message. The values stay in the record either way.
  bool Store();

  int Kind() const { return kind_; }
  bool Dual() const { return dual_; }
  int Function() const { return function_; }
  int OutputCount() const { return OutputCountOfKind(kind_, dual_); }
  std::vector<int> OutputCaptionMessages() const {
    return OutputCaptionMessagesOfKind(kind_, dual_);
  }
  // The unit class of a DMF function's output (no message), nullopt for
  // other kinds or a pair that does not fit.
  std::optional<int> DmfUnitClass() const;

  // The parameter group shown for the current kind.
  std::string ShownGroup() const;

 private:
  struct Shown {
    int input = 0;       // 0..3
    int speed = 0;       // 0 none, 1..2
    int revolution = 0;  // 0 none, 1..2
    int band = 0;        // 0 pass, 1 low-pass, 2 high-pass
    std::string low_cutoff, high_cutoff, low_slope, high_slope;
    int nb_choice = 0;
    std::string nb_low, nb_high, nb_integer;
    std::string set_point, rs_integer, ps_integer, nbfs_speed;
    int ps_direction = 0;  // 0: B_REG3_0 (P2 = 1), 1: B_REG3_1
    int as_choice = 0;
    std::string rst_first, rst_second;
    int dmf_choice = 0;
  };

  VibProcessing* Single() const;
  VibProcessing* Single(int index) const;
  int Pair() const { return dual_ ? function_ : function_ / 2; }
  int DualKindOfPair() const;
  int StoredCode() const;
  void LoadParameters();
  void ChooseKind(int index);
  bool AcceptSingleKind(int kind) const;
  bool AcceptDualKind(int kind);
  void ChooseInput(int input);
  void ChooseSpeed(int choice, bool revolution);
  void ChangeNumber(const FieldChange& change);
  const char* NumberFormat(const std::string& id) const;
  int32_t NbWord(const std::string& text, const std::string& loaded_text, int32_t loaded_word) const;
  void ChooseBand(int band);
  void FollowCutoffs();
  void WriteParameters(int32_t words[kFilterWords]) const;
  bool Validate() const;
  bool ValidateFilter() const;
  void WarnIntegration() const;
  bool CheckAlarmOrder();
  int NbSpeedUnit() const;
  double NbFactor() const;
  int SetPointFsd() const;
  FieldList FilterFields() const;
  FieldList NbFields() const;
  FieldList RsFields() const;
  FieldList PsFields() const;
  FieldList GeneralFields() const;
  FieldList RstFields() const;
  FieldList DmfFields() const;
  std::vector<std::string> InputItems() const;
  std::vector<std::string> SpeedItems() const;

  CardConfig& config_;
  int function_;
  bool dual_;
  int kind_ = 0;
  Shown shown_;
  // What was loaded: an unchanged text stores its word as it was, so that
  // leaving the page never moves a value by a conversion's rounding.
  Shown loaded_;
  int32_t loaded_words_[kFilterWords] = {};
};

}  // namespace rz
