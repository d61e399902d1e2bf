// CardEditors: the editor windows open on the card of the card level (input
// editors, the processing editor, the analog outputs, the logic words) and
// the status latch window, opened from the tree's editor entries and the
// menus, told of level changes, and closed before the card is.
#pragma once

#include <QPointer>

#include <functional>

#include "cardcfg/card_config.h"
#include "cardcfg/sensor_library.h"
#include "editors/analog_window.h"
#include "editors/config_window.h"
#include "editors/relay_logic_window.h"
#include "editors/relay_window.h"
#include "editors/logic_word_window.h"
#include "editors/status_latch_window.h"
#include "editors/vibration_window.h"

class QWidget;

namespace rz {

class CardEditors {
 public:
  // True for the commands that open an editor.
  static bool Opens(int command);

  // Opens the editor of `command` on `config`; `stored` is heard after an
  // editor changed the record.
  void Open(int command, CardConfig& config, QWidget* parent, std::function<void()> stored);
  void ApplyLevel(int level);
  // Shows latch words read from the card, replacing a window of an earlier read.
  void ShowLatches(const LatchWords& words, QWidget* parent);

  // Closes every editor, each asking whether to keep its changes. False
  // when the user chose to stay in one of them.
  bool CloseAll();
  // Closes them without asking: the record they edit is going away.
  void Discard();

  ConfigWindow* Inputs(int mode) const { return config_windows_[mode]; }
  VibrationWindow* Processing() const { return processing_; }
  RelayLogicWindow* RelayLogic(int relay) const { return relay_logic_[relay]; }
  RelayWindow* Discrete() const { return discrete_; }
  AnalogWindow* Analog() const { return analog_; }
  LogicWordWindow* LogicWord(int index) const { return logic_words_[index]; }
  StatusLatchWindow* Latches() const { return latches_; }

 private:
  QPointer<ConfigWindow> config_windows_[2];
  QPointer<VibrationWindow> processing_;
  QPointer<RelayLogicWindow> relay_logic_[kRelays];
  QPointer<RelayWindow> discrete_;
  QPointer<AnalogWindow> analog_;
  QPointer<LogicWordWindow> logic_words_[kLogicWords];
  QPointer<StatusLatchWindow> latches_;
  // The sensor library of the input editors, read when the first opens.
  SensorLibrary sensors_;
  bool sensors_loaded_ = false;
};

}  // namespace rz
