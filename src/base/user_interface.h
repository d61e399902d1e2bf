// The one interface through which all code reaches the user.
//
// Core code never opens a window: it calls these functions with texts it has
// prepared. The Qt layer installs an implementation that shows windows, the
// command-line tools one that writes to standard error, and the tests a
// recorder that keeps every call for inspection.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rz {

// The icon of a message window.
enum class WindowKind { kError, kWarning, kInformation, kQuestion };

// Buttons a prompt window can offer, and the one the user pressed.
enum class ButtonSet { kOk, kOkCancel, kYesNo, kYesNoCancel, kRetryCancel };
enum class Button { kOk, kCancel, kYes, kNo, kRetry };

// What a file choice window is asked for.
struct FileChoice {
  enum class Mode { kOpen, kSave, kFolder };
  Mode mode = Mode::kOpen;
  std::string title;
  std::string folder;                 // where the window starts
  std::string name;                   // proposed file name (save)
  std::vector<std::string> patterns;  // e.g. "*.cfg"
};

class UserInterface {
 public:
  virtual ~UserInterface() = default;

  // A modal error window with one acknowledge button. The title is final:
  // the callers in messages.h resolve default titles.
  virtual void ShowError(const std::string& text, const std::string& title,
                         WindowKind kind) = 0;
  virtual void ShowInformation(const std::string& text,
                               const std::string& title) = 0;
  virtual Button Prompt(const std::string& text, const std::string& title,
                        ButtonSet buttons, Button default_button) = 0;
  // The main window's status line; background threads report here.
  virtual void SetStatusLine(const std::string& text) = 0;
  // Empty when the user cancelled.
  virtual std::optional<std::string> ChooseFile(const FileChoice& request) = 0;
};

// The process-wide user interface. Until one is installed a default writes
// every text to standard error and answers prompts with their default.
UserInterface& Ui();
// Installs `ui` (not owned) and returns the one it replaces; nullptr puts the
// default back.
UserInterface* SetUi(UserInterface* ui);

// Writes to standard error; prompts answer with their default button.
class ConsoleUserInterface : public UserInterface {
 public:
  void ShowError(const std::string& text, const std::string& title,
                 WindowKind kind) override;
  void ShowInformation(const std::string& text,
                       const std::string& title) override;
  Button Prompt(const std::string& text, const std::string& title,
                ButtonSet buttons, Button default_button) override;
  void SetStatusLine(const std::string& text) override;
  std::optional<std::string> ChooseFile(const FileChoice& request) override;
};

}  // namespace rz
