// The name dialogs of the database tree.
#include "shell/new_name_dialog.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

#include "database/names.h"
#include "shell/byte_limit_validator.h"
#include "ui/assertion.h"
#include "ui/find_control.h"
#include "ui/form_loader.h"

namespace rz {

// Returns TAG exactly as it was handed to create, and only after create accepted it. A form or
// control that cannot be found returns an empty text, the same as cancel.
std::string RunNewNameDialog(const std::string& form, QWidget* parent, const CreateNamed& create) {
  std::unique_ptr<QDialog> dialog(qobject_cast<QDialog*>(LoadForm(form, parent)));
  if (!dialog) {
    AssertionFailure(__FILE__, __LINE__);
    return {};
  }
  auto* tag = FindControl<QLineEdit>(dialog.get(), "TAG");
  auto* desc = FindControl<QLineEdit>(dialog.get(), "DESC");
  auto* ok = FindControl<QPushButton>(dialog.get(), "B_OK");
  auto* cancel = FindControl<QPushButton>(dialog.get(), "B_CANCEL");
  if (!tag || !desc || !ok || !cancel) return {};
  // The record fields keep 63 bytes and a terminating zero.
  LimitStoredBytes(tag, kMaxNameLength);
  LimitStoredBytes(desc, kMaxNameLength);
  std::string created;
  // When create refuses, it shows its own message; focus goes back to TAG and the dialog keeps
  // running. Nothing is recorded, so a later cancel still returns an empty text.
  QObject::connect(ok, &QPushButton::clicked, dialog.get(), [&] {
    const std::string name = tag->text().toStdString();
    if (!create(name, desc->text().toStdString())) {
      tag->setFocus();
      return;
    }
    created = name;
    dialog->accept();
  });
  QObject::connect(cancel, &QPushButton::clicked, dialog.get(), &QDialog::reject);
  dialog->exec();
  return created;
}

}  // namespace rz
