// One page (LogPage1..LogPage4) of the relay logic editor, bound to the
// rules that all four pages share.
#pragma once

#include <functional>

#include "editors/relay_logic_rules.h"
#include "editors/rules_page.h"

namespace rz {

class RelayLogicPage : public RulesPage {
 public:
  // `page` is 1..4. The pages only change `rules`; the window stores them
  // into the record on OK.
  RelayLogicPage(RelayLogicRules& rules, int page);
  void Reload() override;
  bool Store() override;
  // Heard after each change the user made on the page.
  std::function<void()> on_change;

 protected:
  FieldList Fields() const override { return rules_.Fields(); }
  void Change(const FieldChange& change) override;

 private:
  RelayLogicRules& rules_;
  int page_;
};

}  // namespace rz
