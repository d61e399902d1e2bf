// The register of open message tables: open by name, reference counts,
// release of the last reference.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/message_table.h"

namespace rz {
namespace {

// Ten slots with only slot index 2 filled as number 3 give a filled slot, an empty slot, and both
// ends of the range to probe.
class MessageTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageTables::Instance().Clear();
    entries_.resize(10);
    entries_[2] = {3, "three"};
  }
  void TearDown() override { MessageTables::Instance().Clear(); }
  MessageEntries entries_;
};

TEST_F(MessageTablesTest, OpenWithoutEntriesFailsUntilATableIsRegistered) {
  MessageTables& tables = MessageTables::Instance();
  // Opening by name alone only finds a registered table. When none exists it returns nullptr and
  // takes no reference.
  EXPECT_EQ(tables.Open("T"), nullptr);
  EXPECT_EQ(tables.References("T"), 0);

  auto first = tables.Open("T", &entries_);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Text(3), "three");
  // Slot 4 is empty, and 0 and 11 lie outside the ten slots; all three give nullopt rather than a
  // text.
  EXPECT_EQ(first->Text(4), std::nullopt);  // empty slot
  EXPECT_EQ(first->Text(0), std::nullopt);
  EXPECT_EQ(first->Text(11), std::nullopt);

  // A later open finds the registered table, whatever entries it brings.
  MessageEntries other(10);
  other[2] = {3, "drei"};
  // The second entries are ignored, so the table still says "three". Each of the three successful
  // opens counts one reference, including the one made without entries.
  auto second = tables.Open("T", &other);
  EXPECT_EQ(second, first);
  EXPECT_EQ(tables.Open("T"), first);
  EXPECT_EQ(tables.References("T"), 3);
}

TEST_F(MessageTablesTest, TheLastReleaseRemovesTheTable) {
  MessageTables& tables = MessageTables::Instance();
  auto kept = tables.Open("T", &entries_);
  // The returned pointer is discarded, but the reference it took still counts until released.
  tables.Open("T");
  tables.Release("T");
  EXPECT_EQ(tables.References("T"), 1);
  EXPECT_NE(tables.Open("T"), nullptr);
  tables.Release("T");
  tables.Release("T");
  EXPECT_EQ(tables.References("T"), 0);
  // Once the count reaches 0 the name is unregistered, so opening without entries fails again.
  EXPECT_EQ(tables.Open("T"), nullptr);
  // A holder keeps its own copy alive after the removal.
  EXPECT_EQ(kept->Text(3), "three");
  // Releasing what is not open changes nothing.
  tables.Release("T");
  EXPECT_EQ(tables.References("T"), 0);
}

// A reference opens in its constructor and releases in its destructor. Its Text gives "" where the
// table gives nullopt, both for an empty slot and for a name that is not open.
TEST_F(MessageTablesTest, RefsTakeAndGiveBackOneReferenceEach) {
  {
    MessageTableRef owner("T", &entries_);
    ASSERT_TRUE(owner);
    {
      MessageTableRef user("T");
      EXPECT_TRUE(user);
      EXPECT_EQ(user.Text(3), "three");
      EXPECT_EQ(user.Text(5), "");
      EXPECT_EQ(MessageTables::Instance().References("T"), 2);
    }
    EXPECT_EQ(MessageTables::Instance().References("T"), 1);
    MessageTableRef missing("U");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.Text(3), "");
  }
  EXPECT_EQ(MessageTables::Instance().References("T"), 0);
}

// The owner keeps the table registered, so each of the 8000 short-lived references must find it.
// Exactly the owner's one reference should remain after the threads join.
TEST_F(MessageTablesTest, CountsStayExactUnderConcurrentUse) {
  MessageTableRef owner("T", &entries_);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 2000; ++i) {
        MessageTableRef ref("T");
        if (ref.Text(3) != "three") ADD_FAILURE() << "lost the table";
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(MessageTables::Instance().References("T"), 1);
}

}  // namespace
}  // namespace rz
