// The summary window over its form, its printing and the CSV export.
#include "shell/summary_window.h"

#include <QFont>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

#include <fmt/printf.h>

#include <memory>

#include "base/fixed_text.h"
#include "reports/summary_files.h"
#include "reports/summary_text.h"
#include "shell/text_printing.h"
#include "ui/find_control.h"
#include "ui/form_loader.h"
#include "ui/window_front.h"

namespace rz {
namespace {

// This object name is how ShowSummary finds, and deletes, the previous report's state.
constexpr const char* kStateName = "SummaryState";

// The report a window shows; the buttons' connections live as long as it,
// so a refill drops the old ones with the old report.
class SummaryState : public QObject {
 public:
  // The state is parented to the window, so it lives no longer than the window.
  SummaryState(QWidget* window, ReportLines lines, std::string title)
      : QObject(window), lines_(std::move(lines)), title_(std::move(title)) {
    setObjectName(kStateName);
  }
  const ReportLines& Lines() const { return lines_; }
  const std::string& Title() const { return title_; }

 private:
  ReportLines lines_;
  std::string title_;
};

// Each line becomes its own text block. The first block is written without insertBlock, so the
// text has no empty leading paragraph.
void Fill(QTextEdit* text, const ReportLines& lines) {
  text->clear();
  QTextCursor cursor(text->document());
  QTextCharFormat normal;
  normal.setFont(CourierNew(9, false));
  QTextCharFormat bold;
  bold.setFont(CourierNew(9, true));
  bool first = true;
  const auto add = [&](const std::string& line, const QTextCharFormat& format) {
    if (!first) cursor.insertBlock();
    first = false;
    cursor.setCharFormat(format);
    cursor.insertText(QString::fromStdString(line), format);
  };
  for (const ReportLine& line : lines) {
    // For example, a line with blank_before 1 and text "A" gives the blocks "" and then "A".
    for (int i = 0; i < line.blank_before; ++i) add({}, normal);
    add(line.text, line.bold ? bold : normal);
    for (int i = 0; i < line.blank_after; ++i) add({}, normal);
  }
  // This moves the caret, and so the view, back to the top after a refill.
  text->moveCursor(QTextCursor::Start);
}

void PrintFromDialog(QWidget* window, const SummaryState* state) {
  QPrinter printer;
  QPrintDialog dialog(&printer, window);
  dialog.setObjectName(QStringLiteral("SummaryPrintDialog"));
  if (dialog.exec() != QDialog::Accepted) return;
  // The result of PrintSummary is ignored here, so a printer that cannot be started shows nothing.
  PrintSummary(state->Lines(), state->Title(), printer);
}

QWidget* OpenWindow(QWidget* parent) {
  // A summary window that is already open is reused, and ShowSummary then refills it.
  if (QWidget* open = BringWindowToFront(kSummaryWindowName)) return open;
  QWidget* window = LoadForm(kSummaryWindowName, parent);
  if (!window) {
    AssertionFailure(__FILE__, __LINE__);  // the form ships in menu.znc
    return nullptr;
  }
  window->setWindowFlag(Qt::Window, true);
  window->setAttribute(Qt::WA_DeleteOnClose);
  return window;
}

}  // namespace

QWidget* ShowSummary(QWidget* parent, const CardConfig& config, const std::string& file_name) {
  QWidget* window = OpenWindow(parent);
  if (!window) return nullptr;
  auto* text = FindControl<QTextEdit>(window, "E_SUMMARY");
  auto* print = FindControl<QPushButton>(window, "B_PRINT");
  auto* save = FindControl<QPushButton>(window, "B_SAVE");
  if (!text || !print || !save) return nullptr;
  // Deleting the old state also removes the click connections that used it as context, so a refill
  // never leaves two Print or Save handlers. On the first fill this deletes nullptr, which does
  // nothing.
  delete window->findChild<SummaryState*>(kStateName, Qt::FindDirectChildrenOnly);
  // The page title names the configuration, or its rack when it has no file.
  const std::string title = file_name.empty() ? GetText(config.rack_id) : file_name;
  auto* state = new SummaryState(window, SummaryReport(config, file_name), title);
  Fill(text, state->Lines());
  // The state is the context object, so these connections end when the next refill deletes it.
  QObject::connect(print, &QPushButton::clicked, state,
                   [window, state] { PrintFromDialog(window, state); });
  QObject::connect(save, &QPushButton::clicked, state,
                   [state] { SaveSummaryAs(state->Lines()); });
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

bool ExportSummaryCsvFile(const CardConfig& config, const std::string& file_name) {
  return ExportSummaryCsv(config, file_name) == SaveResult::kSaved;
}

bool PrintSummary(const ReportLines& lines, const std::string& title, QPrinter& printer) {
  std::vector<PrintedLine> printed;
  for (const ReportLine& line : lines) {
    // Blank lines are expanded exactly as in Fill, so the printed layout matches the screen line
    // for line.
    for (int i = 0; i < line.blank_before; ++i) printed.push_back({});
    printed.push_back({line.text, line.bold});
    for (int i = 0; i < line.blank_after; ++i) printed.push_back({});
  }
  // The header is "ZDU " followed by the title, and there is no footer.
  return PrintLines(printed, {fmt::sprintf("ZDU %s", title), {}}, printer);
}

}  // namespace rz
