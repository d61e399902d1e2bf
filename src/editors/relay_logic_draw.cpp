// The relay logic drawing.
#include "editors/relay_logic_draw.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace rz {

RelayLogicDraw::RelayLogicDraw(QWidget* parent) : QWidget(parent) {
  setObjectName("RelayLogicDraw");
  setMinimumSize(320, 200);
}

void RelayLogicDraw::SetDrawing(RelayDrawing drawing) {
  drawing_ = std::move(drawing);
  // The new drawing is only painted on the repaint that update() schedules, when paintEvent reads
  // drawing_.
  update();
}

QSize RelayLogicDraw::sizeHint() const {
  // At least four rows are reserved even for fewer names, each a font line plus 2 pixels, with 40
  // pixels of margin and a floor of 200; with an 18-pixel row and 6 names this is 6*18+40 = 148,
  // so 200.
  const int rows = std::max<int>(4, static_cast<int>(drawing_.signal_names.size()));
  return {360, std::max(200, rows * (fontMetrics().height() + 2) + 40)};
}

void RelayLogicDraw::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), palette().base());
  painter.setPen(palette().text().color());
  const QFontMetrics metrics = fontMetrics();
  const int row = metrics.height() + 2;
  const int names = static_cast<int>(drawing_.signal_names.size());
  // Signal names on the left, each with a line into the gate.
  const int names_width = 90;
  const int gate_left = names_width + 30;
  const int gate_width = 80;
  // The gate grows with the names, 5 pixels of padding above and below, and is at least 60 tall.
  const int gate_height = std::max(60, names * row + 10);
  // The gate is centred vertically but kept 10 pixels from the top, so a gate taller than the
  // widget runs off the bottom.
  const int top = std::max(10, (height() - gate_height) / 2);
  const QRect gate(gate_left, top, gate_width, gate_height);
  for (int i = 0; i < names; ++i) {
    // Each name's line meets the gate at the middle of its own row, counted from 5 pixels below
    // the gate's top edge.
    const int y = top + 5 + i * row + row / 2;
    painter.drawText(QRect(4, y - row / 2, names_width, row), Qt::AlignVCenter | Qt::AlignLeft,
                     QString::fromStdString(drawing_.signal_names[static_cast<size_t>(i)]));
    painter.drawLine(names_width + 4, y, gate_left, y);
  }
  painter.drawRect(gate);
  painter.drawText(gate, Qt::AlignCenter | Qt::TextWordWrap,
                   QString::fromStdString(drawing_.gate_text));
  // The gate's output runs to the relay, a box on the right.
  const int relay_left = gate.right() + 40;
  const int mid = gate.center().y();
  painter.drawLine(gate.right(), mid, relay_left, mid);
  const QString relay = QString::fromStdString(drawing_.relay_text);
  // The relay box is two rows tall, centred on the gate's output line, and as wide as its text
  // plus 8 pixels on each side.
  const QRect relay_box(relay_left, mid - row, metrics.horizontalAdvance(relay) + 16, 2 * row);
  painter.drawRect(relay_box);
  painter.drawText(relay_box, Qt::AlignCenter, relay);
}

}  // namespace rz
