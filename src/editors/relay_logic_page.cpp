// A page of the relay logic editor.
#include "editors/relay_logic_page.h"

#include <fmt/format.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>

#include <algorithm>

#include "base/messages.h"
#include "ui/form_loader.h"

namespace rz {
namespace {
constexpr int kEditableFrom = 2;  // master

// The row labels stand in a group of their own beside the channels' groups
// of check boxes: every grid of the page gets the same row heights, and the
// spare height goes below the last row, so a box stays level with its label.
void AlignGridRows(QWidget* form) {
  if (!form) return;
  const QList<QGridLayout*> grids = form->findChildren<QGridLayout*>();
  int height = 0;
  for (QGridLayout* grid : grids) {
    for (int i = 0; i < grid->count(); ++i) {
      if (QWidget* widget = grid->itemAt(i)->widget())
        if (!qobject_cast<QGroupBox*>(widget)) height = std::max(height, widget->sizeHint().height());
    }
  }
  for (QGridLayout* grid : grids) {
    if (grid->parentWidget() == form) continue;  // the page's own grid of groups
    const int rows = grid->rowCount();
    for (int row = 0; row < rows; ++row) grid->setRowMinimumHeight(row, height);
    grid->setRowStretch(rows, 1);
  }
}
}  // namespace

RelayLogicPage::RelayLogicPage(RelayLogicRules& rules, int page)
    : RulesPage(LoadForm(fmt::format("LogPage{}", page)), kEditableFrom, "HELP_RELAY_LOGIC"),
      rules_(rules),
      page_(page) {
  AlignGridRows(Widget());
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
