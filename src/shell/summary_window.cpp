// The summary window over its form, its printing and the CSV export.
#include "shell/summary_window.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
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
#include "ui/find_control.h"
#include "ui/form_loader.h"
#include "ui/window_front.h"

namespace rz {
namespace {

constexpr const char* kStateName = "SummaryState";

QFont CourierNew(int points, bool bold) {
  QFont font(QStringLiteral("Courier New"), points);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setBold(bold);
  return font;
}

// The report a window shows; the buttons' connections live as long as it,
// so a refill drops the old ones with the old report.
class SummaryState : public QObject {
 public:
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
    for (int i = 0; i < line.blank_before; ++i) add({}, normal);
    add(line.text, line.bold ? bold : normal);
    for (int i = 0; i < line.blank_after; ++i) add({}, normal);
  }
  text->moveCursor(QTextCursor::Start);
}

void PrintFromDialog(QWidget* window, const SummaryState* state) {
  QPrinter printer;
  QPrintDialog dialog(&printer, window);
  dialog.setObjectName(QStringLiteral("SummaryPrintDialog"));
  if (dialog.exec() != QDialog::Accepted) return;
  PrintSummary(state->Lines(), state->Title(), printer);
}

QWidget* OpenWindow(QWidget* parent) {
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
  delete window->findChild<SummaryState*>(kStateName, Qt::FindDirectChildrenOnly);
  // The page title names the configuration, or its rack when it has no file.
  const std::string title = file_name.empty() ? GetText(config.rack_id) : file_name;
  auto* state = new SummaryState(window, SummaryReport(config, file_name), title);
  Fill(text, state->Lines());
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
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QFont normal = CourierNew(8, false);
  const QFont bold = CourierNew(8, true);
  painter.setFont(normal);
  const int step = QFontMetrics(normal, &printer).lineSpacing();
  const int ascent = QFontMetrics(normal, &printer).ascent();
  const int bottom = painter.viewport().height();
  const QString heading = QString::fromStdString(fmt::sprintf("ZDU %s", title));
  int y = 0;
  const auto new_page = [&](bool first) {
    if (!first) printer.newPage();
    painter.setFont(bold);
    painter.drawText(0, ascent, heading);
    y = 3 * step;
  };
  const auto draw = [&](const std::string& text, bool is_bold) {
    if (y + step > bottom) new_page(false);
    painter.setFont(is_bold ? bold : normal);
    painter.drawText(0, y + ascent, QString::fromStdString(text));
    y += step;
  };
  new_page(true);
  for (const ReportLine& line : lines) {
    for (int i = 0; i < line.blank_before; ++i) draw({}, false);
    draw(line.text, line.bold);
    for (int i = 0; i < line.blank_after; ++i) draw({}, false);
  }
  return painter.end();
}

}  // namespace rz
