// The discrete signal window.
#include "editors/relay_window.h"
#include "editors/editor_buttons_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <map>

#include "base/messages.h"
#include "base/privilege_level.h"
#include "ui/field_binder.h"
#include "ui/form_loader.h"
#include "ui/help_system.h"

namespace rz {
namespace {

// The level from which the lines, choices and Assign button are editable, compared against the
// level given to ApplyLevel.
constexpr int kMsgKeepChanges = 155;
constexpr int kMsgTitle = 282;
constexpr int kEditableFrom = 3;  // super
constexpr const char* kHelp = "HELP_DISCRETE";

// Falls back to the given English text when the message table has no entry for the number.
QString Text(int number, const char* fallback) {
  return QString::fromStdString(MessageOr(kZducMessages, number, fallback));
}

// One window per card record, keyed by the record's address; each QPointer turns null once its
// window is deleted on close, so the next Open on that record builds a fresh window.
std::map<const CardConfig*, QPointer<RelayWindow>>& OpenWindows() {
  static std::map<const CardConfig*, QPointer<RelayWindow>> windows;
  return windows;
}

}  // namespace

RelayWindow* RelayWindow::Open(CardConfig& config, QWidget* parent) {
  // operator[] adds an empty slot the first time a record is opened.
  QPointer<RelayWindow>& slot = OpenWindows()[&config];
  if (!slot) {
    slot = new RelayWindow(config, parent);
    // The level is applied right after construction; until then level_ is 0, so the Assign button
    // does nothing.
    slot->ApplyLevel(CurrentPrivilegeLevel());
  }
  slot->show();
  slot->raise();
  slot->activateWindow();
  return slot;
}

RelayWindow::RelayWindow(CardConfig& config, QWidget* parent)
    : QWidget(parent, Qt::Window), config_(config), rules_(config) {
  setObjectName("RelayWindow");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Text(kMsgTitle, "Discrete Signals"));
  auto* layout = new QVBoxLayout(this);
  form_ = LoadForm("RelayWindow");
  if (!form_) form_ = new QWidget;
  layout->addWidget(form_);
  // Each edit goes to the rules first and then the whole field list is applied again, so values
  // the rules derive from the edit show at once.
  binder_ = new FieldBinder(form_, [this](const FieldChange& change) {
    rules_.Change(change);
    Show();
  });
  assign_ = form_->findChild<QPushButton*>("B_ASSIGN");
  if (assign_) {
    connect(assign_, &QPushButton::clicked, this, [this] {
      // Checked here as well as by disabling the button in ApplyLevel.
      if (level_ < kEditableFrom) return;
      rules_.Assign();
      Show();
    });
  }

  AddEditorButtons(this, layout, [this] { Confirm(); }, [this] { close(); }, kHelp);
  auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
  connect(f1, &QShortcut::activated, this, [] { HelpSystem::Instance().Show(kHelp); });
  Show();
}

void RelayWindow::ApplyLevel(int level) {
  level_ = level;
  const bool editable = level >= kEditableFrom;
  rules_.SetEditable(editable);
  binder_->SetReadOnly(!editable);
  if (assign_) assign_->setEnabled(editable);
  Show();
}

void RelayWindow::Show() { binder_->Apply(rules_.Fields()); }

// The record is written, and on_stored told, only when the working table differs from it; OK on an
// unchanged table just closes.
void RelayWindow::Confirm() {
  const bool stored = rules_.Differs(config_);
  if (stored) rules_.Store(config_);
  Finish(stored);
}

void RelayWindow::Finish(bool stored) {
  // The window deletes itself on close, so the callback is copied to a local before close();
  // finishing_ makes closeEvent accept without asking.
  const std::function<void()> heard = on_stored;
  finishing_ = true;
  close();
  if (stored && heard) heard();
}

void RelayWindow::closeEvent(QCloseEvent* event) {
  if (finishing_) {
    event->accept();
    return;
  }
  // Only a user who may change the lines is asked; anything but yes keeps
  // the record as it was.
  bool stored = false;
  // Below the editable level, or with nothing changed, the window closes without a prompt.
  if (level_ >= kEditableFrom && rules_.Differs(config_)) {
    const Button answer =
        Prompt(MessageOr(kZducMessages, kMsgKeepChanges, "Keep the changes?"), std::nullopt,
               ButtonSet::kYesNo, Button::kYes);
    if (answer == Button::kYes) {
      rules_.Store(config_);
      stored = true;
    }
  }
  // finishing_ is set so any further close event on the way out is accepted without prompting
  // again.
  event->accept();
  finishing_ = true;
  if (stored && on_stored) on_stored();
}

}  // namespace rz
