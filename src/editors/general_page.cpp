// The outputs page of a processing output.
#include "editors/general_page.h"

#include "ui/form_loader.h"

namespace rz {
namespace {
constexpr int kEditableFrom = 3;  // super
}

// The members are declared in this order, so MakeRules runs after dmf_unit_class_ is set. Show
// then fills the form.
GeneralPage::GeneralPage(CardConfig& config, int function, int output, bool dual,
                         std::function<std::optional<int>()> dmf_unit_class)
    : RulesPage(LoadForm("GeneralWindow"), kEditableFrom, "HELP_PROC_DAVUDAR"),
      config_(config),
      function_(function),
      output_(output),
      dual_(dual),
      dmf_unit_class_(std::move(dmf_unit_class)),
      rules_(MakeRules()) {
  Show();
}

std::unique_ptr<GeneralRules> GeneralPage::MakeRules() const {
  // Without a callback the units offered are not narrowed to a DMF class.
  const std::optional<int> dmf = dmf_unit_class_ ? dmf_unit_class_() : std::nullopt;
  return std::make_unique<GeneralRules>(config_, function_, output_, dual_, dmf);
}

void GeneralPage::Reload() {
  // The rules are rebuilt so that a changed kind or DMF class is picked up; edits that were never
  // stored are dropped.
  rules_ = MakeRules();
  Show();
}

bool GeneralPage::Store() {
  // Flush passes text that was typed but not committed through Change before checking. Show then
  // refreshes the form whether or not the store succeeded.
  Binder().Flush();
  const bool stored = rules_->Store();
  Show();
  return stored;
}

}  // namespace rz
