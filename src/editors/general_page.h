// The outputs page (GeneralWindow) of a processing output.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "cardcfg/card_config.h"
#include "editors/general_rules.h"
#include "editors/rules_page.h"

namespace rz {

class GeneralPage : public RulesPage {
 public:
  // `dmf_unit_class` is asked on every reload: the kind and the single
  // functions of a DMF pair may have changed on the function page.
  GeneralPage(CardConfig& config, int function, int output, bool dual,
              std::function<std::optional<int>()> dmf_unit_class);
  void Reload() override;
  bool Store() override;

 protected:
  FieldList Fields() const override { return rules_->Fields(); }
  void Change(const FieldChange& change) override { rules_->Change(change); }

 private:
  std::unique_ptr<GeneralRules> MakeRules() const;

  CardConfig& config_;
  int function_, output_;
  bool dual_;
  std::function<std::optional<int>()> dmf_unit_class_;
  std::unique_ptr<GeneralRules> rules_;
};

}  // namespace rz
