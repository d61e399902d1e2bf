// OutputNotebook: the small notebook of one processing output, with its
// outputs page, alarm page and adaptive monitoring page.
#pragma once

#include <QPointer>

#include <functional>
#include <optional>

#include "cardcfg/card_config.h"
#include "editors/editor_notebook.h"
#include "editors/editor_page.h"

namespace rz {

class OutputNotebook : public EditorPage {
 public:
  // `function` is 0-based (single 0..3, dual 0..1), `output` 0 or 1;
  // `dmf_unit_class` gives the unit class a DMF output is narrowed to, or
  // nullopt for no narrowing.
  OutputNotebook(CardConfig& config, int function, int output, bool dual,
                 std::function<std::optional<int>()> dmf_unit_class);
  ~OutputNotebook() override;

  QWidget* Widget() const override { return notebook_; }
  // The inner page shown is reloaded, stored; the level reaches all three.
  void Reload() override;
  bool Store() override;
  void ApplyLevel(int level) override;

  EditorNotebook* Notebook() const { return notebook_; }

  enum PageIndex { kGeneralPage = 0, kAlarmPage = 1, kAdaptivePage = 2 };

 private:
  QPointer<EditorNotebook> notebook_;
};

}  // namespace rz
