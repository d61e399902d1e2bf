// The adaptive monitoring page (AdaptiveWindow) of a processing output,
// built in code, with the button that opens its chart.
#pragma once

#include <QPointer>

#include <memory>

#include "cardcfg/card_config.h"
#include "editors/adaptive_chart.h"
#include "editors/adaptive_rules.h"
#include "editors/rules_page.h"

namespace rz {

class AdaptivePage : public RulesPage {
 public:
  AdaptivePage(CardConfig& config, int function, int output, bool dual);
  ~AdaptivePage() override;
  void Reload() override;
  bool Store() override;
  // Opens the chart window, or brings it to the front and draws it again.
  AdaptiveDisplay* OpenChart();
  AdaptiveDisplay* ChartWindow() const { return chart_; }

 protected:
  FieldList Fields() const override { return rules_ ? rules_->Fields() : FieldList{}; }
  void Change(const FieldChange& change) override { rules_->Change(change); }

 private:
  void Redraw();

  CardConfig& config_;
  int function_, output_;
  bool dual_;
  std::unique_ptr<AdaptiveRules> rules_;
  QPointer<AdaptiveDisplay> chart_;
};

}  // namespace rz
