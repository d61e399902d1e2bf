// The idle rule with an injected clock.
#include "shell/idle_rule.h"

#include <gtest/gtest.h>

#include "english_messages.h"
#include "shell/command_codes.h"
#include "shell/privileges.h"
#include "support/recording_ui.h"

namespace rz {
namespace {

class IdleRuleTest : public ::testing::Test {
 protected:
  // Each test starts at master level, so there is something to revert. The destructor resets the
  // level to read-only for the tests that follow.
  IdleRuleTest() { SetPrivilegeLevel(kMaster); }
  ~IdleRuleTest() override { SetPrivilegeLevel(kReadOnly); }

  // Runs the once-a-second check for every second up to `until`.
  void RunUntil(int64_t until) {
    // Advances the clock by one second before each check, so the check at second N sees `now_ ==
    // N`.
    while (now_ < until) {
      ++now_;
      rule_.Check(privileges_, [this](int command) { sent_.push_back(command); });
    }
  }

  int64_t now_ = 0;
  IdleRule rule_{[this] { return now_; }};
  PrivilegeRecord record_ = DefaultPrivilegeRecord();
  Privileges privileges_{record_};
  std::vector<int> sent_;
  test::EnglishMessages messages_;
  test::RecordingUi ui_;
};

TEST_F(IdleRuleTest, RevertsOnceAfterHalfAnHour) {
  RunUntil(1800);
  // Reverting needs more than 1800 idle seconds, so the first revert comes at second 1801.
  EXPECT_EQ(privileges_.Level(), kMaster) << "1800 s is not yet more than 1800";
  RunUntil(1801);
  EXPECT_EQ(privileges_.Level(), kReadOnly);
  EXPECT_EQ(ui_.Informations(),
            std::vector<std::string>{
                "No input for 30 minutes: reverting to Read-Only Privilege level."});
  EXPECT_EQ(sent_, std::vector<int>{kCmdSetReadOnly});
  // Long after the revert, there is still one window and one command: the rule does not fire again
  // at read-only level.
  RunUntil(6000);
  EXPECT_EQ(ui_.Windows().size(), 1u);
  EXPECT_EQ(sent_.size(), 1u);
}

TEST_F(IdleRuleTest, ActivityRestartsTheCount) {
  RunUntil(1799);
  // Activity at 1799 restarts the count. It holds through 1799 + 1800 and reverts at 1799 + 1801.
  rule_.NoteActivity();
  RunUntil(1799 + 1800);
  EXPECT_EQ(privileges_.Level(), kMaster);
  RunUntil(1799 + 1801);
  EXPECT_EQ(privileges_.Level(), kReadOnly);
}

TEST_F(IdleRuleTest, ReadOnlyNeverReverts) {
  SetPrivilegeLevel(kReadOnly);
  RunUntil(5000);
  EXPECT_TRUE(ui_.Windows().empty());
  EXPECT_TRUE(sent_.empty());
}

TEST_F(IdleRuleTest, FallbackTextWithoutTheTable) {
  // With the tables cleared and no sender, the fixed fallback text is shown and the level still
  // drops.
  MessageTables::Instance().Clear();
  RevertToReadOnly(privileges_, nullptr);
  EXPECT_EQ(ui_.Informations(),
            std::vector<std::string>{"Reverting to Read-Only Privilege level"});
  EXPECT_EQ(privileges_.Level(), kReadOnly);
}

}  // namespace
}  // namespace rz
