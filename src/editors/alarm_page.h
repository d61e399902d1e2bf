// The alarm page (AlarmWindow) of a processing output.
#pragma once

#include <memory>

#include "cardcfg/card_config.h"
#include "editors/alarm_rules.h"
#include "editors/rules_page.h"

namespace rz {

// Fields returns an empty list until Reload creates rules_, while Change dereferences rules_
// directly, so it relies on Reload having run first.
class AlarmPage : public RulesPage {
 public:
  AlarmPage(CardConfig& config, int function, int output, bool dual);
  void Reload() override;
  bool Store() override;

 protected:
  FieldList Fields() const override { return rules_ ? rules_->Fields() : FieldList{}; }
  void Change(const FieldChange& change) override { rules_->Change(change); }

 private:
  CardConfig& config_;
  int function_, output_;
  bool dual_;
  std::unique_ptr<AlarmRules> rules_;
};

}  // namespace rz
