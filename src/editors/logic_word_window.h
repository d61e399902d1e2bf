// LogAlarmAdvWindow: the editor of one logic word of the card record.
#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

#include "editors/logic_word_rules.h"

namespace rz {

class FieldBinder;

class LogicWordWindow : public QWidget {
  Q_OBJECT
 public:
  // Opens the editor of logic word `number` (1..4); `word` must outlive it.
  static LogicWordWindow* Open(int32_t& word, int number, QWidget* parent);
  // Editable from privilege level 2.
  void ApplyLevel(int level);
  // Heard after OK changed the word.
  std::function<void()> on_stored;

 private:
  LogicWordWindow(int32_t& word, int number, QWidget* form, QWidget* parent);
  void Show();
  void Confirm();

  LogicWordRules rules_;
  QWidget* form_;
  FieldBinder* binder_;
};

}  // namespace rz
