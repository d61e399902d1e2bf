// The About dialog's texts from the program identity.
#include "shell/about_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <memory>

#include "shell/program_identity.h"
#include "ui/assertion.h"
#include "ui/find_control.h"
#include "ui/form_loader.h"

namespace rz {

// The unique_ptr deletes the dialog on return. If the form is missing or is not a QDialog, the
// assertion is reported and nothing is shown. Each missing label or button is skipped. Because
// exec() blocks, OK's accept ends the call.
void ShowAboutDialog(QWidget* parent) {
  std::unique_ptr<QDialog> dialog(
      qobject_cast<QDialog*>(LoadForm("AboutDialog", parent)));
  if (!dialog) {
    AssertionFailure(__FILE__, __LINE__);
    return;
  }
  const QString version = QString::fromStdString(AboutVersionText());
  dialog->setWindowTitle(version);
  if (auto* label = FindControl<QLabel>(dialog.get(), "P_VERSION")) label->setText(version);
  if (auto* label = FindControl<QLabel>(dialog.get(), "P_LDX"))
    label->setText(QString::fromStdString(AboutProductText()));
  if (auto* ok = FindControl<QPushButton>(dialog.get(), "B_OK"))
    QObject::connect(ok, &QPushButton::clicked, dialog.get(), &QDialog::accept);
  dialog->exec();
}

}  // namespace rz
