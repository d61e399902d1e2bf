// The editor windows of the open card.
#include "shell/card_editors.h"

#include "base/privilege_level.h"
#include "editors/config_window.h"
#include "editors/vibration_window.h"
#include "shell/command_codes.h"

namespace rz {

bool CardEditors::Opens(int command) {
  return (command >= kCmdVibrationInput1 && command <= kCmdSpeedInput2) ||
         command == kCmdVibrationConfig || command == kCmdSpeedConfig ||
         (command >= kCmdProcessing1 && command <= kCmdDualProcessing2) ||
         command == kCmdRelays || (command >= kCmdRelayLogic1 && command <= kCmdRelayLogic8);
}

void CardEditors::Open(int command, CardConfig& config, QWidget* parent,
                       std::function<void()> stored) {
  if (command == kCmdRelays) {
    if (RelayWindow* window = RelayWindow::Open(config, parent)) {
      window->on_stored = std::move(stored);
      discrete_ = window;
    }
    return;
  }
  if (command >= kCmdRelayLogic1 && command <= kCmdRelayLogic8) {
    const int relay = command - kCmdRelayLogic1;
    if (RelayLogicWindow* window = RelayLogicWindow::Open(config, relay, parent)) {
      window->on_stored = std::move(stored);
      relay_logic_[relay] = window;
    }
    return;
  }
  if (command >= kCmdProcessing1 && command <= kCmdDualProcessing2) {
    const bool dual = command >= kCmdDualProcessing1;
    const int function = dual ? command - kCmdDualProcessing1 : command - kCmdProcessing1;
    if (VibrationWindow* window = VibrationWindow::Open(config, function, dual, parent)) {
      window->on_stored = std::move(stored);
      processing_ = window;
    }
    return;
  }
  ConfigMode mode = ConfigMode::kVibration;
  int page = 0;
  if (command == kCmdSpeedConfig || command == kCmdSpeedInput1 || command == kCmdSpeedInput2) {
    mode = ConfigMode::kSpeed;
    if (command != kCmdSpeedConfig) page = command - kCmdSpeedInput1;
  } else if (command != kCmdVibrationConfig) {
    page = command - kCmdVibrationInput1;
  }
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
  for (auto& window : config_windows_) {
    if (window) window->ApplyLevel(level);
  }
  if (processing_) processing_->ApplyLevel(level);
  for (auto& window : relay_logic_) {
    if (window) window->ApplyLevel(level);
  }
  if (discrete_) discrete_->ApplyLevel(level);
}

bool CardEditors::CloseAll() {
  for (auto& window : config_windows_) {
    if (window && !window->close()) return false;
  }
  for (auto& window : relay_logic_) {
    if (window && !window->close()) return false;
  }
  if (discrete_ && !discrete_->close()) return false;
  return !processing_ || processing_->close();
}

void CardEditors::Discard() {
  for (auto& window : config_windows_) delete window.data();
  delete processing_.data();
  for (auto& window : relay_logic_) delete window.data();
  delete discrete_.data();
}

}  // namespace rz
