// The logic word editor window.
#include "editors/logic_word_window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/messages.h"
#include "base/privilege_level.h"
#include "editors/help_key.h"
#include "ui/field_binder.h"
#include "ui/form_loader.h"

namespace rz {
namespace {
constexpr int kMsgTitle = 321;
constexpr int kEditableFrom = 2;
}  // namespace

// Returns nullptr without creating a window when the form cannot be loaded; the privilege level is
// applied before the window is first shown.
LogicWordWindow* LogicWordWindow::Open(int32_t& word, int number, QWidget* parent) {
  QWidget* form = LoadForm("LogAlarmAdvWindow");
  if (!form) return nullptr;
  auto* window = new LogicWordWindow(word, number, form, parent);
  window->ApplyLevel(CurrentPrivilegeLevel());
  window->show();
  return window;
}

LogicWordWindow::LogicWordWindow(int32_t& word, int number, QWidget* form, QWidget* parent)
    : QWidget(parent, Qt::Window), rules_(word, number), form_(form) {
  setObjectName("LogAlarmAdvWindow");
  // Closing the window destroys it, so each Open builds a new window from the record.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromStdString(
      MessageOr(kZducMessages, kMsgTitle, "Logic Word %d", number)));
  form_->setObjectName("LogAlarmAdvForm");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(form_);
  // Each change goes to the rules, then every field is shown again from them, so the form follows
  // the rules' state.
  binder_ = new FieldBinder(form_, [this](const FieldChange& change) {
    rules_.Change(change);
    Show();
  });
  Show();
  if (auto* ok = form_->findChild<QPushButton*>("B_OK"))
    connect(ok, &QPushButton::clicked, this, &LogicWordWindow::Confirm);
  if (auto* cancel = form_->findChild<QPushButton*>("B_CANCEL"))
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
  AddHelpKey(this, "HELP_LOGIC_WORD");
}

void LogicWordWindow::Show() {
  const FieldList fields = rules_.Fields();
  binder_->Apply(fields);
  // The check items' texts carry their relay number.
  for (int item = 1; item <= kLogicBasicFunctions; ++item) {
    const std::string id = "E_BASIC_" + std::to_string(item);
    auto* box = form_->findChild<QCheckBox*>(QString::fromStdString(id));
    const EditorField* label = FindField(fields, id + "_LABEL");
    if (box && label) box->setText(QString::fromStdString(label->text));
  }
}

void LogicWordWindow::ApplyLevel(int level) {
  // Below level 2 the fields are read-only and OK is disabled; Cancel still closes the window.
  binder_->SetReadOnly(level < kEditableFrom);
  if (auto* ok = form_->findChild<QPushButton*>("B_OK")) ok->setEnabled(level >= kEditableFrom);
}

void LogicWordWindow::Confirm() {
  binder_->Flush();
  // Changed is taken before Store, because after Store the word equals Word() and no change could
  // be seen.
  const bool changed = rules_.Changed();
  rules_.Store();
  // The callback is copied before close(), which with WA_DeleteOnClose schedules the window's
  // deletion; it is called only when the word really changed.
  const std::function<void()> stored = on_stored;
  close();
  if (changed && stored) stored();
}

}  // namespace rz
