// The status window over its form: the list, its printing and its save.
#include "shell/status_window.h"

#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "base/messages.h"
#include "shell/status_window_text.h"
#include "shell/text_printing.h"
#include "ui/find_control.h"
#include "ui/form_loader.h"

namespace rz {
namespace {

// This object name is how StatusWindowCommand finds the state among the window's direct children.
constexpr const char* kStateName = "StatusState";

// The title and lines a window shows, owned by the window.
class StatusState : public QObject {
 public:
  // Parenting to the window means the state is deleted together with the window when the window is
  // closed.
  StatusState(QWidget* window, std::string title, std::vector<std::string> lines)
      : QObject(window), title_(std::move(title)), lines_(std::move(lines)) {
    setObjectName(kStateName);
  }
  const std::string& Title() const { return title_; }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::string title_;
  std::vector<std::string> lines_;
};

void PrintFromDialog(QWidget* window, const StatusState& state) {
  QPrinter printer;
  printer.setDocName(QString::fromStdString(state.Title()));
  QPrintDialog dialog(&printer, window);
  dialog.setObjectName(QStringLiteral("StatusPrintDialog"));
  // Copies and collation are the printer's; the page range is offered too.
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  // A cancelled dialog prints nothing and shows no error.
  if (dialog.exec() != QDialog::Accepted) return;
  if (!PrintStatusLines(state.Lines(), printer)) {
    // The message texts fall back to the English literals when the tables are not open.
    ShowError(MessageOr(kZducMessages, kMsgPrinterNotReady, "The printer cannot be prepared."),
              MessageOr(kZducMessages, kMsgPrinterTitle, "Print"));
  }
}

}  // namespace

QWidget* ShowStatusWindow(QWidget* parent, const std::string& title,
                          std::vector<std::string> lines) {
  QWidget* window = LoadForm(kStatusWindowName, parent);
  if (!window) return nullptr;
  auto* list = FindControl<QListWidget>(window, "E_STATUS_LIST");
  auto* print = FindControl<QPushButton>(window, "B_PRINT");
  auto* save = FindControl<QPushButton>(window, "B_SAVE");
  // The window is deleted when a control is missing, so no half-built window is left behind.
  if (!list || !print || !save) {
    delete window;
    return nullptr;
  }
  // Setting Qt::Window makes the form a separate top-level window even though it has a parent.
  window->setWindowFlag(Qt::Window, true);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(QString::fromStdString(title));
  // The list is filled from the state's copy, so Print and Save always use the lines that are
  // shown.
  auto* state = new StatusState(window, title, std::move(lines));
  list->setFont(CourierNew(9, false));
  list->setSelectionMode(QAbstractItemView::NoSelection);
  for (const std::string& line : state->Lines()) list->addItem(QString::fromStdString(line));
  // The window is the context object, so both connections end when the window is destroyed. Each
  // click looks the state up again through StatusWindowCommand.
  QObject::connect(print, &QPushButton::clicked, window,
                   [window] { StatusWindowCommand(window, kCmdStatusPrint); });
  QObject::connect(save, &QPushButton::clicked, window,
                   [window] { StatusWindowCommand(window, kCmdStatusSave); });
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

void StatusWindowCommand(QWidget* window, int command) {
  // For a null window, or one without a StatusState, nothing happens.
  const auto* state =
      window ? window->findChild<StatusState*>(kStateName, Qt::FindDirectChildrenOnly) : nullptr;
  if (!state) return;
  if (command == kCmdStatusPrint) PrintFromDialog(window, *state);
  if (command == kCmdStatusSave) SaveStatusText(state->Title(), state->Lines());
}

bool PrintStatusLines(const std::vector<std::string>& lines, QPrinter& printer) {
  std::vector<PrintedLine> printed;
  printed.reserve(lines.size());
  for (const std::string& line : lines) printed.push_back({line, false});
  // Every line is printed in normal weight. The header is empty and the footer is "Page %d".
  return PrintLines(printed, {{}, "Page %d"}, printer);
}

}  // namespace rz
