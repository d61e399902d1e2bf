// ProcessingPage: the function page of a processing editor, binding the
// processing rules to the form "Processing" or "ProcessingDualCh".
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cardcfg/card_config.h"
#include "editors/editor_page.h"
#include "editors/processing_rules.h"
#include "ui/field_binder.h"

namespace rz {

class FilterDraw;

class ProcessingPage : public EditorPage {
 public:
  // `function` 0-based: single functions 0..3, dual functions 0..1.
  ProcessingPage(CardConfig& config, int function, bool dual);
  ~ProcessingPage() override;

  QWidget* Widget() const override { return form_; }
  void Reload() override;
  bool Store() override;
  void ApplyLevel(int level) override;

  // The window rebuilds its output pages when the kind changed.
  std::function<void()> on_kind_changed;

  // OK: stores, then offers a narrower band when the cutoffs of a band
  // filter lie too far apart. False when the store refused.
  bool Confirm();
  int OutputCount() const { return rules_.OutputCount(); }
  std::vector<int> OutputCaptionMessages() const { return rules_.OutputCaptionMessages(); }
  std::optional<int> DmfUnitClass() { return rules_.DmfUnitClass(); }

  FilterDraw* Draw() const { return draw_; }

 private:
  void Changed(const FieldChange& change);
  void Refresh();
  void Flush();

  CardConfig& config_;
  ProcessingRules rules_;
  QPointer<QWidget> form_;
  // The binders are children of the form and go with it.
  QPointer<FieldBinder> binder_;
  std::map<std::string, QPointer<FieldBinder>> group_binders_;
  FilterDraw* draw_ = nullptr;
  bool refreshing_ = false;
};

}  // namespace rz
