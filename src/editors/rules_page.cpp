// The shared part of the rule-bound output pages.
#include "editors/rules_page.h"

#include <QKeySequence>
#include <QShortcut>

#include "ui/help_system.h"

namespace rz {

RulesPage::RulesPage(QWidget* form, int editable_from, const std::string& help_context)
    : form_(form ? form : new QWidget), editable_from_(editable_from) {
  binder_ = new FieldBinder(form_, [this](const FieldChange& change) {
    Change(change);
    Show();
  });
  auto* help = new QShortcut(QKeySequence::HelpContents, form_);
  help->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(help, &QShortcut::activated, form_,
                   [help_context] { HelpSystem::Instance().Show(help_context); });
}

RulesPage::~RulesPage() {
  // A form in a notebook belongs to the notebook; one never put there is
  // the page's own.
  if (form_ && !form_->parent()) delete form_;
}

void RulesPage::ApplyLevel(int level) { binder_->SetReadOnly(level < editable_from_); }

void RulesPage::Show() { binder_->Apply(Fields()); }

}  // namespace rz
