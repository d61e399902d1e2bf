// RelayLogicWindow: the relay logic editor of one relay of a card record, a
// notebook of LogPage1..LogPage4 beside the drawing of the logic, stored
// into the record's relay block on OK.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "cardcfg/card_config.h"
#include "editors/relay_logic_rules.h"

class QCloseEvent;

namespace rz {

class EditorNotebook;
class RelayLogicDraw;

class RelayLogicWindow : public QWidget {
  Q_OBJECT
 public:
  // Opens the editor of relay `relay` (0..7) on `config`, or raises the one
  // already open on it. The record must outlive the window.
  static RelayLogicWindow* Open(CardConfig& config, int relay, QWidget* parent);

  void ApplyLevel(int level);
  // Heard after a close that changed the record.
  std::function<void()> on_stored;

  EditorNotebook* Notebook() const { return notebook_; }
  RelayLogicDraw* Drawing() const { return drawing_; }
  int RelayIndex() const { return relay_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  RelayLogicWindow(CardConfig& config, int relay, QWidget* parent);
  void Confirm();
  void RequestClose();
  void Finish(bool stored);
  bool Changed() const;
  void Redraw();

  CardConfig& config_;
  int relay_;
  RelayLogicRules rules_;
  Relay baseline_{};  // what storing the block untouched would write
  EditorNotebook* notebook_ = nullptr;
  RelayLogicDraw* drawing_ = nullptr;
  bool finishing_ = false;
  bool in_close_event_ = false;
  bool close_accepted_ = false;
};

}  // namespace rz
