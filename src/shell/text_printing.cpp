// Page-by-page printing of fixed-pitch text lines.
#include "shell/text_printing.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <fmt/printf.h>

#include "base/messages.h"

namespace rz {

// The TypeWriter style hint lets Qt pick a fixed-pitch face when Courier New is not installed.
QFont CourierNew(int points, bool bold) {
  QFont font(QStringLiteral("Courier New"), points);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setBold(bold);
  return font;
}

bool PrintLines(const std::vector<PrintedLine>& lines, const PageLayout& layout, QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QFont normal = CourierNew(8, false);
  const QFont bold = CourierNew(8, true);
  // Metrics are taken against the printer device, so line spacing and ascent are in printer units
  // rather than screen pixels.
  const int step = QFontMetrics(normal, &printer).lineSpacing();
  const int ascent = QFontMetrics(normal, &printer).ascent();
  const int height = painter.viewport().height();
  // A footer keeps two lines free at the bottom of the page.
  const int bottom = layout.footer_format.empty() ? height : height - 2 * step;
  // `page` counts pages begun; painter.begin already opened the first page, so new_page calls
  // newPage only from the second page on.
  int page = 0;
  int y = 0;
  const auto new_page = [&] {
    if (page > 0) printer.newPage();
    ++page;
    y = 0;
    if (!layout.heading.empty()) {
      painter.setFont(bold);
      painter.drawText(0, ascent, QString::fromStdString(layout.heading));
      // The heading takes three line steps: its own line and two free lines below it.
      y = 3 * step;
    }
    if (!layout.footer_format.empty()) {
      painter.setFont(normal);
      painter.drawText(0, height - step + ascent,
                       QString::fromStdString(FormatMessage(layout.footer_format, page)));
    }
  };
  new_page();
  for (const PrintedLine& line : lines) {
    // A line fits while its bottom stays at or above `bottom`; with step 10 and bottom 100, a line
    // at y = 90 still fits (100), one at y = 95 goes to a new page.
    if (y + step > bottom) new_page();
    painter.setFont(line.bold ? bold : normal);
    painter.drawText(0, y + ascent, QString::fromStdString(line.text));
    y += step;
  }
  return painter.end();
}

}  // namespace rz
