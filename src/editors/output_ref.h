// Which processing output an editor page works on, and the record fields
// that belong to it: its ProcOutput, its kind, its tag and user unit text.
#pragma once

#include <algorithm>

#include "cardcfg/card_config.h"
#include "cardcfg/code_tables.h"

namespace rz {

class OutputRef {
 public:
  // `function` is 0-based (single 0..3, dual 0..1), `output` 0 or 1 (always
  // 0 for a dual function, which has one output).
  OutputRef(CardConfig& config, int function, int output, bool dual)
      : config_(&config),
        function_(std::clamp(function, 0, (dual ? kDualChannels : kVibChannels) - 1)),
        output_(dual ? 0 : std::clamp(output, 0, kOutputsPerChannel - 1)),
        dual_(dual) {}

  CardConfig& Config() const { return *config_; }
  int Function() const { return function_; }
  int Output() const { return output_; }
  bool Dual() const { return dual_; }

  ProcOutput& Out() const {
    return dual_ ? config_->dual_proc[function_].out[0]
                 : config_->vib_proc[function_].out[output_];
  }
  // The global kind index of the function.
  int Kind() const {
    return dual_ ? KindIndexOfDual(config_->dual_proc[function_].kind)
                 : KindIndexOfSingle(config_->vib_proc[function_].kind);
  }
  char (&Tag() const)[kUnitTextSize] {
    return dual_ ? config_->dual_out_tag[function_]
                 : config_->out_tag[OutputIndex(function_ + 1, output_ + 1)];
  }
  char (&UserUnit() const)[kUnitTextSize] {
    return dual_ ? config_->dual_out_user_unit[function_]
                 : config_->out_user_unit[OutputIndex(function_ + 1, output_ + 1)];
  }

 private:
  CardConfig* config_;
  int function_;
  int output_;
  bool dual_;
};

}  // namespace rz
