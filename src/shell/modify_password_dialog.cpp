// The password change dialog over Privileges::ApplyPasswordChange.
#include "shell/modify_password_dialog.h"

#include <QDialog>
#include <QLabel>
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
namespace {

// Either pointer is null when the loaded form lacks that field; later code checks before using it.
struct LevelFields {
  QLineEdit* new_field;
  QLineEdit* confirm;
};

// Finds one level's fields and greys them when the level is out of reach.
LevelFields BindLevel(QDialog* dialog, const char* key, bool enabled) {
  // For key "USER" the labels are P_USER_LEVEL, P_USER_NEW and P_USER_CONFIRM, and the fields are
  // E_USER_NEW and E_USER_CONFIRM.
  const std::string k(key);
  const std::string ids[] = {"P_" + k + "_LEVEL", "P_" + k + "_NEW",
                             "P_" + k + "_CONFIRM"};
  for (const std::string& id : ids)
    if (auto* label = FindControl<QLabel>(dialog, id.c_str())) label->setEnabled(enabled);
  LevelFields fields{
      FindControl<QLineEdit>(dialog, ("E_" + k + "_NEW").c_str()),
      FindControl<QLineEdit>(dialog, ("E_" + k + "_CONFIRM").c_str())};
  for (QLineEdit* field : {fields.new_field, fields.confirm}) {
    if (!field) continue;
    field->setEnabled(enabled);
    // Each field is limited to kMaxPasswordLength stored bytes, whether or not it is enabled.
    LimitStoredBytes(field, kMaxPasswordLength);
  }
  return fields;
}

// A missing or greyed field reads as an empty string, so a level out of reach sends empty new and
// confirm values.
std::string Text(QLineEdit* field) {
  return field && field->isEnabled() ? field->text().toStdString() : std::string();
}

}  // namespace

bool ModifyPasswords(Privileges& privileges, QWidget* parent) {
  // The unique_ptr owns the loaded dialog and deletes it when this function returns, whichever way
  // it exits.
  std::unique_ptr<QDialog> dialog(
      qobject_cast<QDialog*>(LoadForm("ModifyPasswordDialog", parent)));
  if (!dialog) {
    AssertionFailure(__FILE__, __LINE__);
    return false;
  }
  QDialog* window = dialog.get();
  // Arguments 1, 2 and 3 select the user, master and super fields.
  const LevelFields user = BindLevel(window, "USER", privileges.PasswordFieldsEnabled(1));
  const LevelFields master = BindLevel(window, "MASTER", privileges.PasswordFieldsEnabled(2));
  const LevelFields super = BindLevel(window, "SUPER", privileges.PasswordFieldsEnabled(3));
  auto* ok = FindControl<QPushButton>(window, "B_OK");
  auto* cancel = FindControl<QPushButton>(window, "B_CANCEL");
  // Without OK and Cancel the dialog is never shown and the result is false.
  if (!ok || !cancel) return false;
  // The lambda captures privileges by reference and window as a raw pointer. Both stay valid
  // because the dialog only runs inside exec below, and the connection dies with the window.
  QObject::connect(ok, &QPushButton::clicked, window, [&privileges, window, user, master, super] {
    PasswordChange change;
    change.user_new = Text(user.new_field);
    change.user_confirm = Text(user.confirm);
    change.master_new = Text(master.new_field);
    change.master_confirm = Text(master.confirm);
    change.super_new = Text(super.new_field);
    change.super_confirm = Text(super.confirm);
    // When the change is refused, the dialog stays open so the entries can be corrected.
    if (privileges.ApplyPasswordChange(change)) window->accept();
  });
  QObject::connect(cancel, &QPushButton::clicked, window, &QDialog::reject);
  if (auto* help = FindOptionalControl<QPushButton>(window, "B_HELP"))
    QObject::connect(help, &QPushButton::clicked, window,
                     [] { HelpSystem::Instance().Show("HELP_MODIFY_PASSWORD"); });
  // Returns true only when the dialog ends accepted, which in the shown code happens only after
  // ApplyPasswordChange succeeds.
  return dialog->exec() == QDialog::Accepted;
}

}  // namespace rz
