// The editor windows of the open card.
#include "shell/card_editors.h"

#include "base/privilege_level.h"
#include "editors/config_window.h"
#include "editors/vibration_window.h"
#include "shell/command_codes.h"

namespace rz {

// Each range test depends on the command codes being numbered consecutively from its first code to
// its last.
bool CardEditors::Opens(int command) {
  return (command >= kCmdVibrationInput1 && command <= kCmdSpeedInput2) ||
         command == kCmdVibrationConfig || command == kCmdSpeedConfig ||
         (command >= kCmdProcessing1 && command <= kCmdDualProcessing2) ||
         command == kCmdRelays || (command >= kCmdRelayLogic1 && command <= kCmdRelayLogic8) ||
         command == kCmdAnalogOutputs || (command >= kCmdLogAlarm1 && command <= kCmdLogAlarm4);
}

namespace {
// Raises an open window instead of opening a second one on the same data.
template <typename Window>
bool Raised(const QPointer<Window>& window) {
  // A QPointer becomes null once its window is destroyed, so a closed window is opened again
  // rather than raised.
  if (!window) return false;
  window->raise();
  window->activateWindow();
  return true;
}
}  // namespace

void CardEditors::Open(int command, CardConfig& config, QWidget* parent,
                       std::function<void()> stored) {
  if (command == kCmdRelays) {
    // Open may return null. Only a window that opened gets the callback and is remembered for
    // ApplyLevel, CloseAll and Discard.
    if (RelayWindow* window = RelayWindow::Open(config, parent)) {
      window->on_stored = std::move(stored);
      discrete_ = window;
    }
    return;
  }
  if (command >= kCmdRelayLogic1 && command <= kCmdRelayLogic8) {
    // The relay index is zero-based: kCmdRelayLogic3 gives relay 2.
    const int relay = command - kCmdRelayLogic1;
    if (RelayLogicWindow* window = RelayLogicWindow::Open(config, relay, parent)) {
      window->on_stored = std::move(stored);
      relay_logic_[relay] = window;
    }
    return;
  }
  if (command == kCmdAnalogOutputs) {
    if (Raised(analog_)) return;
    analog_ = AnalogWindow::Open(config, parent);
    if (analog_) analog_->on_stored = std::move(stored);
    return;
  }
  if (command >= kCmdLogAlarm1 && command <= kCmdLogAlarm4) {
    const int index = command - kCmdLogAlarm1;
    // Each logic word has its own window. kCmdLogAlarm2 uses index 1 and passes 2 as the word's
    // number.
    if (Raised(logic_words_[index])) return;
    logic_words_[index] = LogicWordWindow::Open(config.logic_word[index], index + 1, parent);
    if (logic_words_[index]) logic_words_[index]->on_stored = std::move(stored);
    return;
  }
  if (command >= kCmdProcessing1 && command <= kCmdDualProcessing2) {
    // The processing codes must come before the dual ones for this test to work. `function` is the
    // offset within whichever range matched, so kCmdDualProcessing2 gives function 1 of the dual
    // kind.
    const bool dual = command >= kCmdDualProcessing1;
    const int function = dual ? command - kCmdDualProcessing1 : command - kCmdProcessing1;
    if (VibrationWindow* window = VibrationWindow::Open(config, function, dual, parent)) {
      window->on_stored = std::move(stored);
      processing_ = window;
    }
    return;
  }
  // Only input and config commands reach this point. A config command opens page 0, and an input
  // command opens the page of its offset from the first input of its mode.
  ConfigMode mode = ConfigMode::kVibration;
  int page = 0;
  if (command == kCmdSpeedConfig || command == kCmdSpeedInput1 || command == kCmdSpeedInput2) {
    mode = ConfigMode::kSpeed;
    if (command != kCmdSpeedConfig) page = command - kCmdSpeedInput1;
  } else if (command != kCmdVibrationConfig) {
    page = command - kCmdVibrationInput1;
  }
  // The sensor library is read once, when the first input editor opens, and both input windows
  // then share it by pointer.
  if (!sensors_loaded_) {
    sensors_loaded_ = true;
    sensors_.Load();
  }
  ConfigWindow* window = ConfigWindow::Open(config, mode, page, parent, &sensors_);
  if (!window) return;
  window->on_stored = std::move(stored);
  config_windows_[mode == ConfigMode::kSpeed ? 1 : 0] = window;
}

void CardEditors::ApplyLevel(int level) {
  // A QPointer is null for a window that has closed, so only open windows hear the new level.
  for (auto& window : config_windows_) {
    if (window) window->ApplyLevel(level);
  }
  if (processing_) processing_->ApplyLevel(level);
  for (auto& window : relay_logic_) {
    if (window) window->ApplyLevel(level);
  }
  if (discrete_) discrete_->ApplyLevel(level);
  if (analog_) analog_->ApplyLevel(level);
  for (auto& window : logic_words_) {
    if (window) window->ApplyLevel(level);
  }
  if (latches_) latches_->ApplyLevel(level);
}

void CardEditors::ShowLatches(const LatchWords& words, QWidget* parent) {
  // Deleting the data of a null QPointer deletes nullptr, which does nothing, so the first call
  // needs no check.
  delete latches_.data();
  latches_ = StatusLatchWindow::Open(words, parent);
}

// Stops at the first window that refuses to close; the windows checked before it are already
// closed. The close results of the logic-word and latch windows are ignored, so those windows
// never keep the card open.
bool CardEditors::CloseAll() {
  for (auto& window : config_windows_) {
    if (window && !window->close()) return false;
  }
  for (auto& window : relay_logic_) {
    if (window && !window->close()) return false;
  }
  if (discrete_ && !discrete_->close()) return false;
  if (processing_ && !processing_->close()) return false;
  if (analog_ && !analog_->close()) return false;
  for (auto& window : logic_words_) {
    if (window) window->close();
  }
  if (latches_) latches_->close();
  return true;
}

void CardEditors::Discard() {
  // Deleting without close() skips each window's question about keeping its changes.
  for (auto& window : config_windows_) delete window.data();
  delete processing_.data();
  for (auto& window : relay_logic_) delete window.data();
  delete discrete_.data();
  delete analog_.data();
  for (auto& window : logic_words_) delete window.data();
  delete latches_.data();
}

}  // namespace rz
