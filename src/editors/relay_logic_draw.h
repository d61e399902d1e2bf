// RelayLogicDraw: the drawing beside the relay logic pages: the ticked
// signals by name on the left, the gate that combines them, and a line to
// the relay on the right.
#pragma once

#include <QWidget>

#include "editors/relay_drawing.h"

namespace rz {

class RelayLogicDraw : public QWidget {
  Q_OBJECT
 public:
  explicit RelayLogicDraw(QWidget* parent = nullptr);
  void SetDrawing(RelayDrawing drawing);
  const RelayDrawing& Drawing() const { return drawing_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  RelayDrawing drawing_;
};

}  // namespace rz
