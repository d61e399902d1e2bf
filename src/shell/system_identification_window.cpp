// The identification and debug windows over their forms.
#include "shell/system_identification_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "comms/card_status.h"
#include "comms/card_operations.h"
#include "ui/assertion.h"
#include "ui/find_control.h"
#include "ui/form_loader.h"
#include "ui/window_front.h"

namespace rz {
namespace {

// A form without a line edit of this id is skipped without any message, so a renamed control
// leaves its field blank.
void SetField(QWidget* window, const char* id, const std::string& text) {
  if (auto* field = FindControl<QLineEdit>(window, id))
    field->setText(QString::fromStdString(text));
}

// Loads `name` as a window of its own below `parent`, deleted on close.
QWidget* LoadWindow(const char* name, QWidget* parent) {
  // With `parent` given, the form would otherwise be drawn inside the parent's area; the
  // Qt::Window flag set below turns it into a window of its own that still stays tied to the
  // parent.
  QWidget* window = LoadForm(name, parent);
  if (!window) {
    AssertionFailure(__FILE__, __LINE__);  // the form ships in menu.znc
    return nullptr;
  }
  window->setWindowFlag(Qt::Window, true);
  // Closing deletes the widget, so a caller must not keep the returned pointer past the window's
  // close.
  window->setAttribute(Qt::WA_DeleteOnClose);
  return window;
}

// The connection uses `window` as its context, so it ends when the window is deleted; a button
// missing from the form leaves the window without that way to close.
void CloseOnClick(QWidget* window, const char* id) {
  if (auto* button = FindControl<QPushButton>(window, id))
    QObject::connect(button, &QPushButton::clicked, window, &QWidget::close);
}

}  // namespace

void FillSystemIdentification(QWidget* window, const IdentificationFields& fields) {
  SetField(window, "E_SERIAL_NUMBER", fields.serial_number);
  SetField(window, "E_ZDU_HARDWARE_PN", fields.hardware_pn);
  SetField(window, "E_ZDU_SOFTWARE_PN", fields.software_pn);
  if (fields.juc_type) SetField(window, "E_JUC_TYPE", *fields.juc_type);
  SetField(window, "E_JUC_SLN", fields.slot_number);
  SetField(window, "E_JUC_SA", fields.slot_assignment);
}

QWidget* OpenSystemIdentificationWindow(CardRoute& route, QWidget* parent) {
  // The card is read before the form is loaded, so a failed exchange creates no window at all.
  const auto fields = ReadCardIdentification(route);
  if (!fields) return nullptr;
  QWidget* window = LoadWindow("SystemIdentification", parent);
  if (!window) return nullptr;
  FillSystemIdentification(window, *fields);
  // show comes first; raise and activateWindow then put the visible window above the others and
  // give it focus.
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

QWidget* ReadSystemIdentification(CardRoute& route) {
  const auto fields = ReadCardIdentification(route);
  if (!fields) return nullptr;
  // No parent, no Qt::Window flag and no delete-on-close here: the caller owns the returned page
  // and decides where it goes.
  QWidget* page = LoadForm("SystemIdentification");
  if (!page) {
    AssertionFailure(__FILE__, __LINE__);  // the form ships in menu.znc
    return nullptr;
  }
  FillSystemIdentification(page, *fields);
  return page;
}

QWidget* OpenDebugWindow(DebugWindow which, QWidget* parent) {
  const bool read = which == DebugWindow::kRead;
  const char* name = read ? "DebugRead" : "DebugWrite";
  // When BringWindowToFront returns a window of this name, that one is returned and no second copy
  // is loaded or wired.
  if (QWidget* open = BringWindowToFront(name)) return open;
  QWidget* window = LoadWindow(name, parent);
  if (!window) return nullptr;
  // The two forms use different button ids, B_DR_* for DebugRead and B_DW_* for DebugWrite.
  CloseOnClick(window, read ? "B_DR_OK" : "B_DW_OK");
  CloseOnClick(window, read ? "B_DR_CANCEL" : "B_DW_CANCEL");
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace rz
