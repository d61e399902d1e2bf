// A page of the relay logic editor.
#include "editors/relay_logic_page.h"

#include <fmt/format.h>

#include <QLineEdit>

#include "base/messages.h"
#include "ui/form_loader.h"

namespace rz {
namespace {
constexpr int kEditableFrom = 2;  // master
}

RelayLogicPage::RelayLogicPage(RelayLogicRules& rules, int page)
    : RulesPage(LoadForm(fmt::format("LogPage{}", page)), kEditableFrom, "HELP_RELAY_LOGIC"),
      rules_(rules),
      page_(page) {
  Show();
}

void RelayLogicPage::Change(const FieldChange& change) {
  rules_.Change(change);
  if (on_change) on_change();
}

void RelayLogicPage::Reload() {
  if (page_ == 1) rules_.Showing();
  Show();
}

bool RelayLogicPage::Store() {
  Binder().Flush();
  if (page_ != 1) return true;
  if (const auto error = rules_.Validate()) {
    ShowMessage(kZducMessages, error->message);
    if (auto* edit = Widget()->findChild<QLineEdit*>(QString::fromStdString(error->id)))
      edit->setFocus();
    return false;
  }
  return true;
}

}  // namespace rz
