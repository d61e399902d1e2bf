// The process-wide user interface and its console default.
#include "base/user_interface.h"

#include <atomic>
#include <cstdio>

namespace rz {
namespace {

// A function-local static is built on first use, so Ui() always has an object to return.
ConsoleUserInterface& ConsoleUi() {
  static ConsoleUserInterface console;
  return console;
}

// Atomic, so SetUi and Ui on different threads do not race on the pointer. The pointed-to object's
// lifetime stays with the caller.
std::atomic<UserInterface*> current_ui{nullptr};

}  // namespace

UserInterface& Ui() {
  UserInterface* ui = current_ui.load();
  // The console default is used before any SetUi and after SetUi(nullptr).
  return ui ? *ui : ConsoleUi();
}

// Returns the previous interface so the caller can put it back later.
UserInterface* SetUi(UserInterface* ui) { return current_ui.exchange(ui); }

void ConsoleUserInterface::ShowError(const std::string& text,
                                     const std::string& title, WindowKind) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

void ConsoleUserInterface::ShowInformation(const std::string& text,
                                           const std::string& title) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

Button ConsoleUserInterface::Prompt(const std::string& text,
                                    const std::string& title, ButtonSet,
                                    Button default_button) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  // Reads no input. The answer is always the caller's default button.
  return default_button;
}

void ConsoleUserInterface::SetStatusLine(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
}

std::optional<std::string> ConsoleUserInterface::ChooseFile(const FileChoice&) {
  // The console cannot ask, so every file choice acts as cancelled.
  return std::nullopt;
}

}  // namespace rz
