// AnalogDavudar: the eight analog outputs of a card record, edited on a
// working copy through AnalogDialog, one signal at a time.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "editors/analog_output_rules.h"

class QCloseEvent;

namespace rz {

class FieldBinder;

class AnalogWindow : public QWidget {
  Q_OBJECT
 public:
  // Opens the editor on `config`, which must outlive it; nullptr when the
  // resource file lacks its form.
  static AnalogWindow* Open(CardConfig& config, QWidget* parent);
  // Signals are routed from privilege level 3.
  void ApplyLevel(int level);
  // Opens AnalogDialog for `signal` 0..17 (what choosing it in E_SETUP does).
  void OpenDialog(int signal);
  // The dialog open over the window, or nullptr.
  QDialog* Dialog() const { return dialog_; }
  // Heard after the working copy was stored into a changed record.
  std::function<void()> on_stored;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  AnalogWindow(CardConfig& config, QWidget* form, QWidget* parent);
  void Show();
  void Confirm();
  void StoreAndTell();

  AnalogOutputRules rules_;
  QWidget* form_;
  FieldBinder* binder_;
  QPointer<QDialog> dialog_;
  bool finished_ = false;
};

}  // namespace rz
