// The rules of the privilege levels: names, passwords, password changes, acquisition.
#pragma once

#include <optional>
#include <string>

#include "base/privilege_level.h"
#include "shell/privilege_record.h"

namespace rz {

// The fixed pass phrase that the super level accepts besides its password.
inline constexpr const char* kSuperPassPhrase = "mauve gate";

// One row of the level table.
struct LevelInfo {
  int level;
  int status_message;  // CPUCMessages: 133..137, the status-bar text
  int menu_message;    // ZDUCMessages: 441, 405, 406, 442; 0 for level 4
  int command;         // 10043..10046; 0 for level 4 (no menu entry)
  const char* menu_id; // "E_PUI_PRIV_READ" ...; "" for level 4
};

// Levels 0..4; any other value gives the row of level 0.
const LevelInfo& LevelInfoOf(int level);
// 10043..10046 -> 0..3; nullopt for any other command.
std::optional<int> LevelOfCommand(int command);

// The fields of one password change: new text and confirmation per level.
struct PasswordChange {
  std::string user_new, user_confirm;
  std::string master_new, master_confirm;
  std::string super_new, super_confirm;
};

// The level rules over the process-wide level (base/privilege_level.h) and
// the passwords of the privilege record, which the caller owns.
class Privileges {
 public:
  explicit Privileges(PrivilegeRecord& record) : record_(record) {}

  int Level() const { return CurrentPrivilegeLevel(); }
  // Sets the level without any check (after a password was accepted, the
  // access codes, the idle rule).
  void SetLevel(int level) { SetPrivilegeLevel(level); }

  // Raising needs the target level's password; the same or a lower level
  // is set at once.
  bool NeedsPassword(int requested) const { return requested > Level(); }

  // Exact, case-sensitive comparison with the stored password of `level`;
  // level 3 also accepts "mauve gate". A wrong entry shows message 443 of
  // ZDUCMessages and returns false; the dialog stays open.
  bool CheckPassword(int level, const std::string& text) const;
  // The same comparison without a message.
  bool PasswordMatches(int level, const std::string& text) const;

  // Status-bar text of the current level (CPUCMessages 133..137).
  std::string StatusText() const;
  // The level's name: its privilege menu text (ZDUCMessages 441, 405, 406,
  // 442); level 4, which has no menu entry, uses its status-bar text.
  static std::string LevelName(int level);
  // PasswordDialog title: "%s (%s)" with message 402 and the level's name.
  static std::string PasswordDialogTitle(int level);

  // Change passwords (10052) is offered at level 3 and above.
  bool CanChangePasswords() const { return Level() >= kSuper; }
  // Below level 4 the password of the current level is asked first; at
  // level 4 nothing is asked (nullopt).
  std::optional<int> ChangePasswordsAsks() const;
  // Whether the fields of `field_level` (1 user, 2 master, 3 super) are
  // enabled in ModifyPasswordDialog: only those up to the current level.
  bool PasswordFieldsEnabled(int field_level) const {
    return field_level <= Level();
  }
  // OK of ModifyPasswordDialog. Each enabled non-empty new password must
  // equal its confirmation, else message 411 of ZDUCMessages, nothing
  // changes and false is returned (the dialog stays open). Then each
  // enabled non-empty new password replaces the stored one (at most 31
  // characters; the dialog limits the fields to that length so that what
  // is typed is what is stored). Empty fields leave their password.
  bool ApplyPasswordChange(const PasswordChange& change);
  // After a change below level 4 the privilege file is written at once; at
  // level 4 the change waits for the end of the program.
  bool MustWriteAfterChange() const { return Level() < kTopLevel; }

  // Acquisition start keeps the level and drops to read only; stop puts
  // the kept level back.
  void EnterAcquisition();
  void LeaveAcquisition();
  int LevelBeforeAcquisition() const { return level_before_acquisition_; }

 private:
  PrivilegeRecord& record_;
  int level_before_acquisition_ = kReadOnly;
};

}  // namespace rz
