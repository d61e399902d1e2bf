// Recording user interface for tests.
#include "support/recording_ui.h"

namespace rz::test {

// The constructor passes itself to SetUi and keeps what SetUi returned; the destructor hands that
// value back to SetUi.
RecordingUi::RecordingUi() : previous_(SetUi(this)) {}
RecordingUi::~RecordingUi() { SetUi(previous_); }

// The window kind is not kept; only type, text and title are recorded.
void RecordingUi::ShowError(const std::string& text, const std::string& title,
                            WindowKind) {
  windows_.push_back({RecordedWindow::Type::kError, text, title});
}

void RecordingUi::ShowInformation(const std::string& text,
                                  const std::string& title) {
  windows_.push_back({RecordedWindow::Type::kInformation, text, title});
}

// The prompt is recorded before it is answered; queued answers are used first in, first out, and
// with none queued the caller's default_button comes back.
Button RecordingUi::Prompt(const std::string& text, const std::string& title,
                           ButtonSet, Button default_button) {
  windows_.push_back({RecordedWindow::Type::kPrompt, text, title});
  if (answers_.empty()) return default_button;
  const Button answer = answers_.front();
  answers_.pop_front();
  return answer;
}

// A status line has no title, so it is recorded with an empty one.
void RecordingUi::SetStatusLine(const std::string& text) {
  windows_.push_back({RecordedWindow::Type::kStatus, text, ""});
}

// The request's title is stored in the text field; a queued nullopt cancels just as an empty queue
// does.
std::optional<std::string> RecordingUi::ChooseFile(const FileChoice& request) {
  windows_.push_back({RecordedWindow::Type::kFileChoice, request.title, ""});
  if (files_.empty()) return std::nullopt;
  auto answer = files_.front();
  files_.pop_front();
  return answer;
}

// Texts come out in the order the windows were recorded; Informations does the same for
// information windows.
std::vector<std::string> RecordingUi::Errors() const {
  std::vector<std::string> texts;
  for (const auto& w : windows_)
    if (w.type == RecordedWindow::Type::kError) texts.push_back(w.text);
  return texts;
}

std::vector<std::string> RecordingUi::Informations() const {
  std::vector<std::string> texts;
  for (const auto& w : windows_)
    if (w.type == RecordedWindow::Type::kInformation) texts.push_back(w.text);
  return texts;
}

}  // namespace rz::test
