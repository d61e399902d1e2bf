// The Qt windows behind rz::UserInterface.
#pragma once

#include <functional>
#include <mutex>

#include "base/user_interface.h"

namespace rz {

// Error, information and prompt windows as modal message boxes (object
// names ErrorWindow, InformationWindow, PromptWindow), the status line
// forwarded to whoever shows it, and the platform's file dialogs. Every
// window is made on the user-interface thread: a call from another thread
// is posted there and waits for the user's answer.
class QtUserInterface : public UserInterface {
 public:
  // Receives status line texts on the user-interface thread.
  using StatusSink = std::function<void(const std::string&)>;

  void ShowError(const std::string& text, const std::string& title,
                 WindowKind kind) override;
  void ShowInformation(const std::string& text,
                       const std::string& title) override;
  Button Prompt(const std::string& text, const std::string& title,
                ButtonSet buttons, Button default_button) override;
  // Safe from any thread: texts from other threads are queued to the
  // user-interface thread.
  void SetStatusLine(const std::string& text) override;
  std::optional<std::string> ChooseFile(const FileChoice& request) override;

  // The main window installs its status field here; nullptr removes it.
  void SetStatusSink(StatusSink sink);

 private:
  Button PromptHere(const std::string& text, const std::string& title,
                    ButtonSet buttons, Button default_button);
  std::optional<std::string> ChooseFileHere(const FileChoice& request);
  void DeliverStatus(const std::string& text);
  std::mutex sink_mutex_;
  StatusSink sink_;
};

}  // namespace rz
