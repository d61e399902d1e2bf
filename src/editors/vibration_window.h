// VibrationWindow: the processing editor of one function of a card: the
// function page, then one output notebook per output (settings, alarms,
// adaptive monitoring). Only one is open at a time.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "cardcfg/card_config.h"

class QCloseEvent;

namespace rz {

class EditorNotebook;
class ProcessingPage;

inline constexpr const char* kVibrationWindowName = "VibrationWindow";

class VibrationWindow : public QWidget {
  Q_OBJECT
 public:
  // Opens the editor of single function `function` (0..3) or dual function
  // (0..1) on `config`, which must outlive the window. While a processing
  // editor is open another is refused: the open one comes to the front and
  // nullptr is returned.
  static VibrationWindow* Open(CardConfig& config, int function, bool dual, QWidget* parent);
  // The open processing editor, if any.
  static VibrationWindow* Current();

  // Read-only below level 3 (the alarm and adaptive pages from level 2).
  void ApplyLevel(int level);
  // Heard after the editor changed the record.
  std::function<void()> on_stored;

  int Function() const { return function_; }
  bool Dual() const { return dual_; }
  EditorNotebook* Notebook() const { return notebook_; }
  ProcessingPage* FunctionPage() const { return function_page_; }

  // OK: every page stores and the function page runs its confirmation
  // checks; the window closes when all pass.
  bool Confirm();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  VibrationWindow(CardConfig& config, int function, bool dual, QWidget* parent);
  void BuildOutputs();
  void OutputsFollowKind();
  QString OutputCaption(int output) const;
  bool Changed() const;

  CardConfig& config_;
  std::unique_ptr<CardConfig> copy_;  // the record when the editor opened
  int function_;
  bool dual_;
  int level_ = 0;
  bool confirmed_ = false;
  long changes_at_open_ = 0;
  EditorNotebook* notebook_ = nullptr;
  ProcessingPage* function_page_ = nullptr;
};

}  // namespace rz
