// The analog output editor window and its routing dialog.
#include "editors/analog_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "base/messages.h"
#include "base/privilege_level.h"
#include "editors/help_key.h"
#include "ui/field_binder.h"
#include "ui/form_loader.h"

namespace rz {
namespace {

constexpr int kMsgKeepChanges = 155;
constexpr int kRoutingFromLevel = 3;

// Entries of outputs that carry another signal cannot be picked.
void EnableEntries(QComboBox* combo, const std::vector<bool>& enabled) {
  // Entries are disabled only through a QStandardItemModel; with any other model the list stays
  // fully enabled. The loop stops at whichever of the rows or the flags runs out first.
  auto* model = qobject_cast<QStandardItemModel*>(combo->model());
  if (!model) return;
  for (int row = 0; row < model->rowCount() && row < static_cast<int>(enabled.size()); ++row) {
    if (QStandardItem* item = model->item(row)) item->setEnabled(enabled[row]);
  }
}

}  // namespace

AnalogWindow* AnalogWindow::Open(CardConfig& config, QWidget* parent) {
  QWidget* form = LoadForm("AnalogDavudar");
  if (!form) return nullptr;
  auto* window = new AnalogWindow(config, form, parent);
  // The privilege level is applied before the window is shown, so E_SETUP never appears enabled to
  // a user below level 3.
  window->ApplyLevel(CurrentPrivilegeLevel());
  window->show();
  return window;
}

AnalogWindow::AnalogWindow(CardConfig& config, QWidget* form, QWidget* parent)
    : QWidget(parent, Qt::Window), rules_(config), form_(form) {
  setObjectName("AnalogDavudar");
  // The window deletes itself after closing, so a pointer returned by Open is valid only until
  // then.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(form_->windowTitle());
  form_->setObjectName("AnalogDavudarForm");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(form_);
  binder_ = new FieldBinder(form_, [this](const FieldChange& change) {
    // A choice in E_SETUP opens the dialog, and Show then puts the list back to index -1, so
    // choosing the same signal again still opens it.
    if (change.id == "E_SETUP" && change.index >= 0) OpenDialog(change.index);
    Show();
  });
  Show();
  if (auto* ok = form_->findChild<QPushButton*>("B_OK"))
    connect(ok, &QPushButton::clicked, this, &AnalogWindow::Confirm);
  if (auto* cancel = form_->findChild<QPushButton*>("B_CANCEL")) {
    connect(cancel, &QPushButton::clicked, this, [this] {
      finished_ = true;  // Cancel discards without asking
      close();
    });
  }
  AddHelpKey(this, "HELP_ANALOG");
}

void AnalogWindow::Show() { binder_->Apply(rules_.Fields()); }

void AnalogWindow::ApplyLevel(int level) {
  if (auto* setup = form_->findChild<QComboBox*>("E_SETUP"))
    setup->setEnabled(level >= kRoutingFromLevel);
}

void AnalogWindow::OpenDialog(int signal) {
  // Only one dialog at a time; dialog_ is a QPointer, so it becomes null once the dialog deletes
  // itself after closing.
  if (dialog_) return;
  auto* dialog = qobject_cast<QDialog*>(LoadForm("AnalogDialog", this));
  if (!dialog) return;
  dialog_ = dialog;
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // Return commits the value typed, as in every editor, instead of
  // confirming the dialog with the other value still unchecked.
  for (auto* button : dialog->findChildren<QPushButton*>()) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  AddHelpKey(dialog, "HELP_ANALOG_DIALOG");
  // The rules are shared by the binder callback, the redraw function and the OK handler, and live
  // until the last of them is destroyed.
  auto rules = std::make_shared<AnalogSignalRules>(rules_, signal);
  // Held through a pointer because the binder's callback must call the redraw function, which
  // itself needs the binder and so can only be assigned after the binder is created.
  auto show = std::make_shared<std::function<void()>>();
  auto* binder = new FieldBinder(dialog, [rules, show](const FieldChange& change) {
    rules->Change(change);
    (*show)();
  });
  *show = [dialog, binder, rules] {
    binder->Apply(rules->Fields());
    if (auto* channels = dialog->findChild<QComboBox*>("E_JUC_CHANNELS"))
      EnableEntries(channels, rules->EnabledEntries());
  };
  (*show)();
  if (auto* ok = dialog->findChild<QPushButton*>("B_OK")) {
    connect(ok, &QPushButton::clicked, dialog, [this, dialog, binder, rules] {
      // Runs before Confirm so that an entry still being edited reaches the rules and is checked.
      binder->Flush();
      if (!rules->Confirm()) return;  // the message was shown; the dialog stays
      dialog->accept();
      // Redraws the window's groups from the working table that Confirm has just updated.
      Show();
    });
  }
  if (auto* cancel = dialog->findChild<QPushButton*>("B_CANCEL"))
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  dialog->open();
}

void AnalogWindow::StoreAndTell() {
  // Read before Store, because after Store the working table always equals the record and nothing
  // would count as changed.
  const bool changed = rules_.Changed();
  rules_.Store();
  if (changed && on_stored) on_stored();
}

void AnalogWindow::Confirm() {
  // Set before close so that closeEvent stores nothing more and does not ask.
  finished_ = true;
  StoreAndTell();
  close();
}

void AnalogWindow::closeEvent(QCloseEvent* event) {
  // An open dialog is rejected first, so its unconfirmed values never reach the working table.
  if (dialog_) dialog_->reject();
  if (!finished_ && rules_.Changed()) {
    const Button answer =
        Prompt(MessageOr(kZducMessages, kMsgKeepChanges, "Keep the changes?"), std::nullopt,
               ButtonSet::kYesNo, Button::kYes);
    // The question defaults to Yes; No drops the working copy.
    if (answer == Button::kYes) StoreAndTell();
  }
  // Marks the window as finished, so a further close event does not ask again.
  finished_ = true;
  event->accept();
}

}  // namespace rz
