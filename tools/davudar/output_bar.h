// One output drawn as a vertical bar from zero to its scale, with its alert
// and danger levels as lines and the bar coloured by the level it passed.
#pragma once

#include <optional>

#include <QWidget>

#include "rackmon/card_outputs.h"

namespace rz {

class OutputBar : public QWidget {
  Q_OBJECT
 public:
  OutputBar(CardOutput output, QWidget* parent = nullptr);

  // A new reading; nullopt when there is none (serial link, card not reached).
  void SetReading(std::optional<OutputReading> reading);
  const std::optional<OutputReading>& Reading() const { return reading_; }
  const CardOutput& Output() const { return output_; }
  // The text under the bar: value and unit, and the card's alarm state.
  QString ValueText() const;
  QColor BarColor() const;

  QSize sizeHint() const override { return {110, 260}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CardOutput output_;
  std::optional<OutputReading> reading_;
};

}  // namespace rz
