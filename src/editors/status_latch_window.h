// StatusLatchWindow: the latched status bits a card reported, as coloured
// indicators on three pages, and the five counters.
#pragma once

#include <QWidget>

#include "editors/status_latch_rules.h"

namespace rz {

class StatusLatchWindow : public QWidget {
  Q_OBJECT
 public:
  // Opens the window on a latch block read from the card; nullptr when the
  // resource file lacks its forms.
  static StatusLatchWindow* Open(const LatchWords& words, QWidget* parent);
  // Below level 2 the controls are read-only, as in every card window.
  void ApplyLevel(int level);

 private:
  StatusLatchWindow(QWidget* form, const LatchWords& words, QWidget* parent);
  void Fill(const LatchWords& words);

  QWidget* form_;
};

// The colour of a 16-colour palette index.
QColor PaletteColour(int index);

}  // namespace rz
