// RelayWindow: the discrete signal window of a card record, which puts the
// card's discrete signals on the 64 lines of the rack bus. It works on its
// own line table and writes the record's `discrete` table on OK.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

#include "cardcfg/card_config.h"
#include "editors/discrete_signals.h"

class QCloseEvent;
class QPushButton;

namespace rz {

class FieldBinder;

class RelayWindow : public QWidget {
  Q_OBJECT
 public:
  // Opens the window on `config`, or raises the one already open on it.
  static RelayWindow* Open(CardConfig& config, QWidget* parent);

  // Lines and choices are enabled only from level 3.
  void ApplyLevel(int level);
  std::function<void()> on_stored;
  const DiscreteRules& Rules() const { return rules_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  RelayWindow(CardConfig& config, QWidget* parent);
  void Show();
  void Confirm();
  void Finish(bool stored);

  CardConfig& config_;
  DiscreteRules rules_;
  QWidget* form_ = nullptr;
  FieldBinder* binder_ = nullptr;
  QPushButton* assign_ = nullptr;
  int level_ = 0;
  bool finishing_ = false;
};

}  // namespace rz
