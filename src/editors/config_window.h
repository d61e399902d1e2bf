// ConfigWindow: the input channel editor, a notebook of the vibration or the
// speed inputs of one card record, confirmed with OK or closed with a
// question when something changed.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

#include "cardcfg/card_config.h"
#include "cardcfg/sensor_library.h"

class QCloseEvent;

namespace rz {

class EditorNotebook;
class InputPage;

enum class ConfigMode { kVibration, kSpeed };

class ConfigWindow : public QWidget {
  Q_OBJECT
 public:
  // Opens the editor of `mode` on `config`, showing page `first_page`
  // (0-based); an editor of that mode already open on the record is raised
  // and turned to that page instead. The record and the library must
  // outlive the window; without a library the type lists are empty.
  static ConfigWindow* Open(CardConfig& config, ConfigMode mode, int first_page,
                            QWidget* parent, const SensorLibrary* sensors = nullptr);

  // The privilege level changed: pages become read-only or editable.
  void ApplyLevel(int level);
  // Heard after a close that left the record changed.
  std::function<void()> on_stored;

  EditorNotebook* Notebook() const { return notebook_; }
  ConfigMode Mode() const { return mode_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  ConfigWindow(CardConfig& config, ConfigMode mode, const SensorLibrary& sensors,
               QWidget* parent);
  void Confirm();        // OK
  void RequestClose();   // Cancel or the window's close
  void Finish(bool check_pairs);
  bool Changed() const;
  void UpdateCaption(int index);

  CardConfig& config_;
  const CardConfig copy_;  // the record as it was when the editor opened
  ConfigMode mode_;
  EditorNotebook* notebook_ = nullptr;
  std::vector<InputPage*> pages_;
  bool finishing_ = false;
  // A close asked for by the window system is decided inside its event.
  bool in_close_event_ = false;
  bool close_accepted_ = false;
};

}  // namespace rz
