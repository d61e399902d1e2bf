// The alarm page of a processing output.
#include "editors/alarm_page.h"

#include "ui/form_loader.h"

namespace rz {
namespace {
constexpr int kEditableFrom = 2;  // master
}

AlarmPage::AlarmPage(CardConfig& config, int function, int output, bool dual)
    : RulesPage(LoadForm("AlarmWindow"), kEditableFrom, "HELP_VIBRATION_ALARMS"),
      config_(config),
      function_(function),
      output_(output),
      dual_(dual) {
  // The rules load (and clamp) when the page is first shown, not when the
  // notebook is built behind another page.
}

void AlarmPage::Reload() {
  rules_ = std::make_unique<AlarmRules>(config_, function_, output_, dual_);
  Show();
}

bool AlarmPage::Store() {
  if (!rules_) return true;  // never shown: nothing was changed
  Binder().Flush();
  const bool stored = rules_->Store();
  Show();
  return stored;
}

}  // namespace rz
