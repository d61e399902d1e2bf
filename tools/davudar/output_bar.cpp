// Drawing of one output bar.
#include "output_bar.h"

#include <algorithm>

#include <QPainter>

#include "base/message_table.h"
#include "base/messages.h"
#include "cardcfg/value_format.h"

namespace rz {
namespace {

// The alarm states as the event log names them: state 1 is flag bit 4,
// 2 bit 5, 3 bit 0, 4 bit 1.
int AlarmStateMessage(int state) {
  // Any state outside 1 to 4 gives 0, which ValueText takes as no alarm line.
  switch (state) {
    case 1: return 1310;
    case 2: return 1313;
    case 3: return 1311;
    case 4: return 1312;
    default: return 0;
  }
}

constexpr int kMargin = 6;
// Three text lines are kept under the bar for the value and the alarm state, and one line above it
// for the tag.
constexpr int kTextLines = 3;

}  // namespace

OutputBar::OutputBar(CardOutput output, QWidget* parent) : QWidget(parent), output_(std::move(output)) {
  setObjectName(QString::fromStdString(output_.tag));
  setMinimumSize(90, 200);
  setMaximumWidth(160);
}

void OutputBar::SetReading(std::optional<OutputReading> reading) {
  reading_ = reading;
  // `update` only schedules a repaint; paintEvent draws the new reading later.
  update();
}

QString OutputBar::ValueText() const {
  if (!reading_) return QStringLiteral("---");
  // Speeds are shown as whole numbers. Other kinds are formatted against their full scale.
  const std::string value = output_.definition.kind == kValueSpeed
                                ? FormatMessage("%.0f", reading_->value)
                                : FormatOutputValue(reading_->value, output_.definition.fsd);
  QString text = QString::fromStdString(value + " " + output_.unit);
  if (const int number = AlarmStateMessage(reading_->alarm_state)) {
    text += "\n" + QString::fromStdString(MessageOr(kCpucMessages, number, "Alarm state %d",
                                                    reading_->alarm_state));
  }
  return text;
}

QColor OutputBar::BarColor() const {
  // Without a reading the bar is grey. Any band other than danger or alert is green.
  if (!reading_) return Qt::lightGray;
  switch (BandOf(output_, reading_->value)) {
    case LevelBand::kDanger: return Qt::red;
    case LevelBand::kAlert: return Qt::yellow;
    default: return Qt::green;
  }
}

void OutputBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int line = fontMetrics().height();
  // The bar area lies below the tag line and above the text lines. At a height of 260 with
  // 16-pixel lines, it is 260 − 12 − 64 = 184 pixels high.
  const QRect area(kMargin, kMargin + line, width() - 2 * kMargin,
                   height() - 2 * kMargin - (kTextLines + 1) * line);
  painter.drawText(QRect(0, 0, width(), line + kMargin), Qt::AlignCenter,
                   QString::fromStdString(output_.tag));
  painter.drawRect(area);
  // A scale that is not positive is treated as 1, so `y_of` never divides by zero.
  const double top = output_.scale > 0 ? output_.scale : 1;
  const auto y_of = [&](double value) {
    // Values are clamped to the area: 150 on a scale of 100 fills the bar, and a negative value
    // leaves it empty.
    const double part = std::clamp(value / top, 0.0, 1.0);
    return area.bottom() - static_cast<int>(part * area.height());
  };
  if (reading_) {
    const int y = y_of(reading_->value);
    // Starts one pixel inside the left edge so the outline stays visible.
    painter.fillRect(QRect(area.left() + 1, y, area.width() - 1, area.bottom() - y), BarColor());
  }
  const auto level_line = [&](const std::optional<double>& level, QColor color) {
    // An output without this level draws no line. Each line reaches 3 pixels past the frame on
    // both sides.
    if (!level) return;
    painter.setPen(QPen(color, 2, Qt::DashLine));
    painter.drawLine(area.left() - 3, y_of(*level), area.right() + 3, y_of(*level));
  };
  level_line(output_.alert, QColor(230, 160, 0));
  level_line(output_.danger, Qt::red);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(QRect(0, area.bottom() + kMargin, width(), kTextLines * line),
                   Qt::AlignHCenter | Qt::AlignTop, ValueText());
}

}  // namespace rz
