// The rules of the privilege levels: names, passwords, password changes, acquisition.
#include "shell/privileges.h"

#include <array>

#include "base/messages.h"
#include "shell/command_codes.h"

namespace rz {
namespace {

// Indexed by level: row n must describe level n because LevelInfoOf returns kLevels[level]. The
// level 4 row has no menu message, command or menu id.
const std::array<LevelInfo, 5> kLevels = {{
    {kReadOnly, 133, 441, kCmdSetReadOnly, "E_PUI_PRIV_READ"},
    {kUser, 134, 405, kCmdSetUser, "E_PUI_PRIV_USER"},
    {kMaster, 135, 406, kCmdSetMaster, "E_PUI_PRIV_MASTER"},
    {kSuper, 136, 442, kCmdSetSuper, "E_PUI_PRIV_SUPER"},
    {kTopLevel, 137, 0, 0, ""},
}};

// English names for when a table cannot be opened.
const std::array<const char*, 5> kFallbackNames = {
    "Read Only", "User", "Master", "Super", "Top Level"};

// Holds references into the PasswordChange, so it is used only inside ApplyPasswordChange while
// the change is alive.
struct NewPassword {
  int level;
  const std::string& text;
  const std::string& confirm;
};

}  // namespace

const LevelInfo& LevelInfoOf(int level) {
  // Any out-of-range level falls back to row 0; for example, -1 or 7 gives the read-only row.
  if (level < kReadOnly || level > kTopLevel) level = kReadOnly;
  return kLevels[static_cast<size_t>(level)];
}

std::optional<int> LevelOfCommand(int command) {
  if (command < kCmdSetReadOnly || command > kCmdSetSuper) return std::nullopt;
  // Depends on the four commands being consecutive; for example, 10045 - 10043 gives level 2.
  return command - kCmdSetReadOnly;
}

bool Privileges::PasswordMatches(int level, const std::string& text) const {
  // Levels 0 and 4 have no password, so any text fails for them.
  if (level < kUser || level > kSuper) return false;
  if (level == kSuper && text == kSuperPassPhrase) return true;
  return text == StoredPassword(record_, level);
}

bool Privileges::CheckPassword(int level, const std::string& text) const {
  if (PasswordMatches(level, text)) return true;
  ShowMessage(kZducMessages, 443);
  return false;
}

std::string Privileges::StatusText() const {
  // Passing the level through LevelInfoOf maps an out-of-range current level to 0 before it
  // indexes kFallbackNames.
  const int level = LevelInfoOf(Level()).level;
  return MessageOr(kCpucMessages, LevelInfoOf(level).status_message,
                   kFallbackNames[static_cast<size_t>(level)]);
}

std::string Privileges::LevelName(int level) {
  const LevelInfo& info = LevelInfoOf(level);
  const char* fallback = kFallbackNames[static_cast<size_t>(info.level)];
  // Level 4 has no menu message, so its name comes from its status text in CPUCMessages.
  if (info.menu_message == 0) {
    return MessageOr(kCpucMessages, info.status_message, fallback);
  }
  return MessageOr(kZducMessages, info.menu_message, fallback);
}

std::string Privileges::PasswordDialogTitle(int level) {
  return FormatMessage(std::string("%s (%s)"),
                       MessageOr(kZducMessages, 402, "Password"),
                       LevelName(level));
}

std::optional<int> Privileges::ChangePasswordsAsks() const {
  // Below top level the current level's own password is asked; for example, level 3 asks for the
  // level 3 password.
  if (Level() >= kTopLevel) return std::nullopt;
  return Level();
}

bool Privileges::ApplyPasswordChange(const PasswordChange& change) {
  const std::array<NewPassword, 3> fields = {{
      {kUser, change.user_new, change.user_confirm},
      {kMaster, change.master_new, change.master_confirm},
      {kSuper, change.super_new, change.super_confirm},
  }};
  // Every field is checked before any password changes, so a mismatch in
  // one level never leaves the others half changed.
  for (const NewPassword& field : fields) {
    // Skips disabled fields, which are those above the current level, and empty ones; an empty
    // field keeps its password even when a confirmation was typed.
    if (!PasswordFieldsEnabled(field.level) || field.text.empty()) continue;
    if (field.text != field.confirm) {
      ShowMessage(kZducMessages, 411);
      return false;
    }
  }
  for (const NewPassword& field : fields) {
    if (!PasswordFieldsEnabled(field.level) || field.text.empty()) continue;
    SetStoredPassword(record_, field.level, field.text);
  }
  return true;
}

void Privileges::EnterAcquisition() {
  // Each call overwrites the kept level, so calling this a second time without LeaveAcquisition
  // keeps read only as the level to restore.
  level_before_acquisition_ = Level();
  SetLevel(kReadOnly);
}

// Restores the kept level without asking for a password; without an earlier EnterAcquisition this
// is the initial kReadOnly.
void Privileges::LeaveAcquisition() { SetLevel(level_before_acquisition_); }

}  // namespace rz
