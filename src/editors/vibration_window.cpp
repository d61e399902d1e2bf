// The processing editor window: function page and output notebooks.
#include "editors/vibration_window.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

#include "base/message_table.h"
#include "base/messages.h"
#include "base/privilege_level.h"
#include "editors/editor_buttons_window.h"
#include "editors/editor_notebook.h"
#include "editors/output_notebook.h"
#include "editors/processing_page.h"
#include "ui/field_binder.h"
#include "ui/help_system.h"

namespace rz {
namespace {

constexpr int kMsgFunctionCaption = 65;
constexpr int kMsgKeepChanges = 155;
constexpr int kMsgWindowTitle = 1184;  // "Processing function %d" / "Dual function %d"
constexpr int kMsgDualWindowTitle = 1185;

// A single function-local pointer records the open editor; QPointer becomes null once the window
// is deleted (it deletes itself on close), so Current() then returns nullptr and Open can make a
// new window.
QPointer<VibrationWindow>& OpenWindow() {
  static QPointer<VibrationWindow> window;
  return window;
}

QString Zduc(int number, const char* fallback) {
  return QString::fromStdString(MessageOr(kZducMessages, number, fallback));
}

}  // namespace

VibrationWindow* VibrationWindow::Current() { return OpenWindow().data(); }

// A second editor is never built while one is open: the open one is raised and focused, and the
// caller gets nullptr rather than a window.
VibrationWindow* VibrationWindow::Open(CardConfig& config, int function, bool dual,
                                       QWidget* parent) {
  if (VibrationWindow* open = Current()) {
    open->raise();
    open->activateWindow();
    return nullptr;
  }
  auto* window = new VibrationWindow(config, function, dual, parent);
  OpenWindow() = window;
  window->show();
  return window;
}

// copy_ is taken before any page can edit config_; Changed() compares against it and a No on
// closing copies it back. changes_at_open_ keeps the binder's change counter so Changed() can tell
// whether the user touched anything.
VibrationWindow::VibrationWindow(CardConfig& config, int function, bool dual, QWidget* parent)
    : QWidget(parent, Qt::Window),
      config_(config),
      copy_(std::make_unique<CardConfig>(config)),
      function_(function),
      dual_(dual) {
  setObjectName(kVibrationWindowName);
  changes_at_open_ = FieldBinder::UserChanges();
  setAttribute(Qt::WA_DeleteOnClose);
  const std::string title = FormatMessage(
      MessageOr(kZducMessages, dual ? kMsgDualWindowTitle : kMsgWindowTitle,
                dual ? "Dual function %d" : "Processing function %d"),
      function + 1);
  setWindowTitle(QString::fromStdString(title));

  notebook_ = new EditorNotebook(this);
  notebook_->setObjectName("PROCESSING_NOTEBOOK");
  auto page = std::make_unique<ProcessingPage>(config_, function_, dual_);
  function_page_ = page.get();
  notebook_->AddPage(std::move(page), Zduc(kMsgFunctionCaption, "Function"));
  // The function page decides how many outputs exist, so a change of its kind rebuilds the output
  // tabs.
  function_page_->on_kind_changed = [this] { OutputsFollowKind(); };
  BuildOutputs();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(notebook_);
  AddEditorButtons(this, layout, [this] { Confirm(); }, [this] { close(); },
                   dual_ ? "HELP_DUAL_PROCESS" : "HELP_SINGLE_PROCESS");
  ApplyLevel(CurrentPrivilegeLevel());
}

QString VibrationWindow::OutputCaption(int output) const {
  const std::vector<int> captions = function_page_->OutputCaptionMessages();
  // When the function page names fewer captions than outputs, the message number is 639 plus the
  // output, e.g. output 1 gives 640.
  const int number = output < static_cast<int>(captions.size()) ? captions[output] : 639 + output;
  return Zduc(number, output == 0 ? "Output 1" : "Output 2");
}

void VibrationWindow::BuildOutputs() {
  // Page 0 is the function page, so PageCount() - 1 output pages exist; extra ones are removed
  // from the end and missing ones appended, e.g. wanted 2 with PageCount() 2 appends output 1.
  const int wanted = function_page_->OutputCount();
  while (notebook_->PageCount() - 1 > wanted) notebook_->RemovePage(notebook_->PageCount() - 1);
  while (notebook_->PageCount() - 1 < wanted) {
    const int output = notebook_->PageCount() - 1;
    // The lambda asks the function page each time it is called, so output pages see later changes
    // of its DMF unit class.
    auto dmf = [this] { return function_page_->DmfUnitClass(); };
    auto page = std::make_unique<OutputNotebook>(config_, function_, output, dual_, dmf);
    notebook_->AddPage(std::move(page), OutputCaption(output));
  }
  // Kept pages get their captions again because the new kind may rename them; new pages then take
  // the window's level.
  for (int output = 0; output < wanted; ++output)
    notebook_->setTabText(output + 1, OutputCaption(output));
  notebook_->ApplyLevel(level_);
}

void VibrationWindow::OutputsFollowKind() { BuildOutputs(); }

void VibrationWindow::ApplyLevel(int level) {
  level_ = level;
  notebook_->ApplyLevel(level);
}

bool VibrationWindow::Changed() const {
  // True when the binder counted a user change since opening or when any byte of the record
  // differs from the snapshot.
  return changes_at_open_ != FieldBinder::UserChanges() ||
         std::memcmp(&config_, copy_.get(), sizeof(CardConfig)) != 0;
}

bool VibrationWindow::Confirm() {
  if (!notebook_->StoreAll()) return false;
  // Every page stores before the function page's checks run; if they fail, its tab is shown.
  if (!function_page_->Confirm()) {
    notebook_->setCurrentIndex(0);
    return false;
  }
  // Measured before closing, and confirmed_ set first, so closeEvent accepts without a prompt and
  // on_stored is heard only after a real change.
  const bool changed = Changed();
  confirmed_ = true;
  close();
  if (changed && on_stored) on_stored();
  return true;
}

void VibrationWindow::closeEvent(QCloseEvent* event) {
  if (confirmed_ || !Changed()) {
    event->accept();
    return;
  }
  const Button answer =
      Prompt(MessageOr(kZducMessages, kMsgKeepChanges, "Keep the changes?"), std::nullopt,
             ButtonSet::kYesNoCancel, Button::kYes);
  if (answer == Button::kCancel) {
    event->ignore();
    return;
  }
  if (answer == Button::kYes) {
    // Yes runs the same store and checks as OK; if either fails the window stays open with the
    // edits.
    if (!notebook_->StoreAll() || !function_page_->Confirm()) {
      event->ignore();
      return;
    }
    confirmed_ = true;
    event->accept();
    if (on_stored) on_stored();
    return;
  }
  // No: the record goes back to what it was when the editor opened.
  std::memcpy(&config_, copy_.get(), sizeof(CardConfig));
  event->accept();
}

}  // namespace rz
