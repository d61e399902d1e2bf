// CutoffDialog: the three choices for a band that is too wide.
#include "editors/cutoff_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "base/message_table.h"
#include "base/messages.h"
#include "ui/find_control.h"
#include "ui/form_loader.h"
#include "ui/help_system.h"

namespace rz {

CutoffChoice AskCutoffChoice(const CutoffProposal& proposal, QWidget* parent) {
  std::unique_ptr<QWidget> form(LoadForm("CutoffDialog", parent));
  auto* dialog = qobject_cast<QDialog*>(form.get());
  // A form that is not a dialog is treated like a closed dialog: both cutoffs kept.
  if (!dialog) return CutoffChoice::kKeep;
  const auto text = [](int number, double value) {
    return QString::fromStdString(MessageOr(kZducMessages, number, "%.1lf", value));
  };
  auto* choice1 = FindControl<QRadioButton>(dialog, "E_CHOICE1");
  auto* choice2 = FindControl<QRadioButton>(dialog, "E_CHOICE2");
  auto* choice3 = FindControl<QRadioButton>(dialog, "E_CHOICE3");
  if (!choice1 || !choice2 || !choice3) return CutoffChoice::kKeep;
  // Each choice shows its proposed cutoff with one decimal, e.g. 500.0 for choice 1.
  choice1->setText(text(1075, proposal.new_high_hz));
  choice2->setText(text(1076, proposal.new_low_hz));
  // The third choice is preselected, so OK without a change keeps both cutoffs.
  choice3->setChecked(true);
  // The warning shows the ratio limit without decimals, e.g. 100.
  FindControl<QLabel>(dialog, "P_WARNING")
      ->setText(QString::fromStdString(MessageOr(kZducMessages, 1079, "%.0lf", proposal.limit)));
  QObject::connect(FindControl<QPushButton>(dialog, "B_OK"), &QPushButton::clicked, dialog,
                   &QDialog::accept);
  if (auto* help = FindOptionalControl<QPushButton>(dialog, "B_HELP")) {
    QObject::connect(help, &QPushButton::clicked, dialog,
                     [] { HelpSystem::Instance().Show("HELP_CUTOFF_DIALOG"); });
  }
  // Any result other than Accepted, e.g. closing the window, keeps both cutoffs.
  if (dialog->exec() != QDialog::Accepted) return CutoffChoice::kKeep;
  if (choice1->isChecked()) return CutoffChoice::kNewHigh;
  if (choice2->isChecked()) return CutoffChoice::kNewLow;
  return CutoffChoice::kKeep;
}

}  // namespace rz
