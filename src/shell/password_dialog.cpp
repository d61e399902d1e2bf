// The password dialog over the password rules of Privileges.
#include "shell/password_dialog.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

#include "shell/byte_limit_validator.h"
#include "shell/privilege_record.h"
#include "shell/privileges.h"
#include "ui/assertion.h"
#include "ui/find_control.h"
#include "ui/form_loader.h"
#include "ui/help_system.h"

namespace rz {

// True only when OK saw a matching password. A form or control that cannot be found returns false,
// the same as cancel.
bool AskPassword(Privileges& privileges, int level, QWidget* parent) {
  std::unique_ptr<QDialog> dialog(
      qobject_cast<QDialog*>(LoadForm("PasswordDialog", parent)));
  if (!dialog) {
    AssertionFailure(__FILE__, __LINE__);
    return false;
  }
  dialog->setWindowTitle(
      QString::fromStdString(Privileges::PasswordDialogTitle(level)));
  auto* field = FindControl<QLineEdit>(dialog.get(), "E_PASSWORD");
  auto* ok = FindControl<QPushButton>(dialog.get(), "B_OK");
  auto* cancel = FindControl<QPushButton>(dialog.get(), "B_CANCEL");
  if (!field || !ok || !cancel) return false;
  // A stored password holds at most kMaxPasswordLength bytes, so a longer entry could never match
  // and typing is cut off there.
  LimitStoredBytes(field, kMaxPasswordLength);
  QDialog* window = dialog.get();
  // privileges is captured by reference and the rest by value. On a mismatch CheckPassword shows
  // its own message, and the text is then selected so that retyping replaces it.
  QObject::connect(ok, &QPushButton::clicked, window, [&privileges, level, field, window] {
    if (privileges.CheckPassword(level, field->text().toStdString())) {
      window->accept();
    } else {
      field->selectAll();
      field->setFocus();
    }
  });
  QObject::connect(cancel, &QPushButton::clicked, window, &QDialog::reject);
  // B_HELP is optional in the form; without it no help is offered.
  if (auto* help = FindOptionalControl<QPushButton>(window, "B_HELP"))
    QObject::connect(help, &QPushButton::clicked, window,
                     [] { HelpSystem::Instance().Show("HELP_PASSWORD"); });
  field->setFocus();
  return dialog->exec() == QDialog::Accepted;
}

}  // namespace rz
