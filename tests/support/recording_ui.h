// A user interface for tests: records every call instead of showing windows.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "base/user_interface.h"

namespace rz::test {

struct RecordedWindow {
  enum class Type { kError, kInformation, kPrompt, kStatus, kFileChoice };
  Type type;
  std::string text;
  std::string title;
};

class RecordingUi : public UserInterface {
 public:
  // Installs itself for the lifetime of the object.
  RecordingUi();
  ~RecordingUi() override;

  void ShowError(const std::string& text, const std::string& title,
                 WindowKind kind) override;
  void ShowInformation(const std::string& text,
                       const std::string& title) override;
  Button Prompt(const std::string& text, const std::string& title,
                ButtonSet buttons, Button default_button) override;
  void SetStatusLine(const std::string& text) override;
  std::optional<std::string> ChooseFile(const FileChoice& request) override;

  // Answers for the next prompts and file choices, in order; without one a
  // prompt answers its default button and a file choice is cancelled.
  void QueueAnswer(Button button) { answers_.push_back(button); }
  void QueueFile(std::optional<std::string> path) { files_.push_back(path); }

  const std::vector<RecordedWindow>& Windows() const { return windows_; }
  std::vector<std::string> Errors() const;
  std::vector<std::string> Informations() const;
  void Clear() { windows_.clear(); }

 private:
  UserInterface* previous_;
  std::vector<RecordedWindow> windows_;
  std::deque<Button> answers_;
  std::deque<std::optional<std::string>> files_;
};

}  // namespace rz::test
