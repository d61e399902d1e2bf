// The level rules: raising and lowering, passwords, password changes, acquisition.
#include "shell/privileges.h"

#include <gtest/gtest.h>

#include "english_messages.h"
#include "shell/command_codes.h"
#include "support/recording_ui.h"

namespace rz {
namespace {

class PrivilegesTest : public ::testing::Test {
 protected:
  // The passwords are set after privileges_ is built, yet its checks see them: privileges_ works
  // on record_ itself, and ApplyPasswordChange later updates record_ in place.
  PrivilegesTest() {
    SetStoredPassword(record_, 1, "lark");
    SetStoredPassword(record_, 2, "beacon");
    SetStoredPassword(record_, 3, "anvil");
    SetPrivilegeLevel(kReadOnly);
  }
  // The level is global, so it is reset to read-only for the next test.
  ~PrivilegesTest() override { SetPrivilegeLevel(kReadOnly); }
  test::EnglishMessages messages_;
  test::RecordingUi ui_;
  PrivilegeRecord record_ = DefaultPrivilegeRecord();
  // Declared after record_, so record_ is initialized before privileges_ takes it.
  Privileges privileges_{record_};
};

TEST_F(PrivilegesTest, LevelTableAndCommands) {
  const struct {
    int level;
    const char* status;
    const char* name;
  } rows[] = {
      {0, "Privilege: Read Only", "Read Only"},
      {1, "Privilege: User", "User"},
      {2, "Privilege: Master", "Master"},
      {3, "Privilege: Super", "Super"},
      {4, "Privilege: Top Level", "Privilege: Top Level"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.level);
    privileges_.SetLevel(row.level);
    EXPECT_EQ(CurrentPrivilegeLevel(), row.level);
    EXPECT_EQ(privileges_.StatusText(), row.status);
    // Level 4 has no separate name: LevelName returns the whole status text.
    EXPECT_EQ(Privileges::LevelName(row.level), row.name);
  }
  EXPECT_EQ(LevelOfCommand(kCmdSetReadOnly), 0);
  EXPECT_EQ(LevelOfCommand(kCmdSetSuper), 3);
  // Changing passwords is a command but sets no level.
  EXPECT_EQ(LevelOfCommand(kCmdChangePasswords), std::nullopt);
  EXPECT_EQ(LevelInfoOf(4).command, 0) << "level 4 has no menu entry";
  EXPECT_EQ(Privileges::PasswordDialogTitle(2), "Password (Master)");
}

TEST_F(PrivilegesTest, RaisingAsksLoweringDoesNot) {
  privileges_.SetLevel(kSuper);
  // Only a level above the current one asks for a password; the same level or a lower one does
  // not.
  EXPECT_FALSE(privileges_.NeedsPassword(kUser));
  EXPECT_FALSE(privileges_.NeedsPassword(kSuper));
  privileges_.SetLevel(kUser);
  EXPECT_TRUE(privileges_.NeedsPassword(kMaster));
}

TEST_F(PrivilegesTest, PasswordsCompareExactlyAndThePassPhraseOpensSuperOnly) {
  const struct {
    int level;
    const char* text;
    bool accepted;
  } cases[] = {
      {1, "lark", true},        {1, "Lark", false},     {1, "lark ", false},
      {2, "beacon", true},      {2, "lark", false},     {3, "anvil", true},
      {3, "mauve gate", true},  {2, "mauve gate", false}, {1, "mauve gate", false},
      {3, "Mauve Gate", false}, {3, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " " + c.text);
    ui_.Clear();
    // Comparison is exact: case and a trailing space matter, and an empty text is refused. The
    // pass phrase opens level 3 only. Each refusal shows one "Wrong password." error, and an
    // accepted text shows nothing.
    EXPECT_EQ(privileges_.CheckPassword(c.level, c.text), c.accepted);
    EXPECT_EQ(ui_.Errors(), c.accepted ? std::vector<std::string>{}
                                       : std::vector<std::string>{"Wrong password."});
  }
}

TEST_F(PrivilegesTest, PasswordFieldsFollowTheLevel) {
  const struct {
    int level;
    bool user, master, super;
    bool menu;
    std::optional<int> asks;
  } rows[] = {
      {0, false, false, false, false, 0},
      {1, true, false, false, false, 1},
      {2, true, true, false, false, 2},
      {3, true, true, true, true, 3},
      {4, true, true, true, true, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.level);
    privileges_.SetLevel(row.level);
    // A level's fields are enabled for every level up to the current one.
    EXPECT_EQ(privileges_.PasswordFieldsEnabled(1), row.user);
    EXPECT_EQ(privileges_.PasswordFieldsEnabled(2), row.master);
    EXPECT_EQ(privileges_.PasswordFieldsEnabled(3), row.super);
    // Only levels 3 and 4 may change passwords. ChangePasswordsAsks gives the current level as the
    // one whose password is asked for, and none at level 4. Only level 4 skips writing the file
    // after a change.
    EXPECT_EQ(privileges_.CanChangePasswords(), row.menu);
    EXPECT_EQ(privileges_.ChangePasswordsAsks(), row.asks);
    EXPECT_EQ(privileges_.MustWriteAfterChange(), row.level < 4);
  }
}

TEST_F(PrivilegesTest, ConfirmationMismatchChangesNothing) {
  privileges_.SetLevel(kSuper);
  PasswordChange change;
  change.user_new = change.user_confirm = "newuser";
  change.super_new = "newsuper";
  change.super_confirm = "newsupe";
  // The user pair matches but the super pair differs, so the whole change is refused and neither
  // password changes.
  EXPECT_FALSE(privileges_.ApplyPasswordChange(change));
  EXPECT_EQ(ui_.Errors(),
            std::vector<std::string>{"The new password and its confirmation differ."});
  EXPECT_EQ(StoredPassword(record_, 1), "lark") << "no level half changed";
  EXPECT_EQ(StoredPassword(record_, 3), "anvil");
}

TEST_F(PrivilegesTest, EmptyFieldsLeaveTheirPasswords) {
  privileges_.SetLevel(kSuper);
  // A change with every field empty succeeds and changes nothing.
  EXPECT_TRUE(privileges_.ApplyPasswordChange({}));
  EXPECT_EQ(StoredPassword(record_, 1), "lark");
  EXPECT_EQ(StoredPassword(record_, 2), "beacon");
  EXPECT_EQ(StoredPassword(record_, 3), "anvil");

  PasswordChange change;
  change.master_new = change.master_confirm = "harbour";
  // Only the master pair is filled, so only that password changes, and CheckPassword accepts the
  // new one at once.
  EXPECT_TRUE(privileges_.ApplyPasswordChange(change));
  EXPECT_EQ(StoredPassword(record_, 1), "lark");
  EXPECT_EQ(StoredPassword(record_, 2), "harbour");
  EXPECT_TRUE(ui_.Windows().empty());
  EXPECT_TRUE(privileges_.CheckPassword(kMaster, "harbour"));
}

TEST_F(PrivilegesTest, FieldsAboveTheLevelAreNotApplied) {
  privileges_.SetLevel(kUser);
  PasswordChange change;
  change.user_new = change.user_confirm = "wren";
  change.super_new = change.super_confirm = "taken";
  // At user level the super fields are ignored without error, and the change still succeeds for
  // the user password.
  EXPECT_TRUE(privileges_.ApplyPasswordChange(change));
  EXPECT_EQ(StoredPassword(record_, 1), "wren");
  EXPECT_EQ(StoredPassword(record_, 3), "anvil");
}

TEST_F(PrivilegesTest, AcquisitionDropsToReadOnlyAndRestores) {
  for (int level : {kMaster, kSuper, kTopLevel}) {
    SCOPED_TRACE(level);
    privileges_.SetLevel(level);
    // Entering acquisition drops to read-only, and leaving restores the level held before, for
    // each of levels 2 to 4.
    privileges_.EnterAcquisition();
    EXPECT_EQ(privileges_.Level(), kReadOnly);
    privileges_.LeaveAcquisition();
    EXPECT_EQ(privileges_.Level(), level);
  }
}

}  // namespace
}  // namespace rz
