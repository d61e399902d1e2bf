// The sample ring between an acquisition thread and the storage thread, and
// the named locks around the shared files.
#include <gtest/gtest.h>

#include <thread>

#include "platform/named_lock.h"
#include "rackmon/sample_queue.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

Sample Stamped(int32_t time) {
  Sample sample{};
  sample.time = time;
  sample.words[0] = static_cast<int16_t>(time);
  return sample;
}

// Sixty-five pushes with no reader are expected to leave 60 written and 5 lost. The queue
// therefore keeps the oldest unread samples, times 0 to 59, and counts the refused ones, rather
// than overwriting. The pops that follow must return exactly those 60 samples, oldest first.
TEST(SampleQueueTest, OverrunKeepsTheUnreadSamplesAndCountsTheLostOnes) {
  SampleQueue queue;
  for (int t = 0; t < 65; ++t) queue.Push(Stamped(t));
  EXPECT_EQ(queue.Lost(), 5u);
  EXPECT_EQ(queue.Written(), 60u);
  Sample sample;
  for (int t = 0; t < 60; ++t) {
    ASSERT_TRUE(queue.Pop(sample));
    EXPECT_EQ(sample.time, t);
  }
  EXPECT_FALSE(queue.Pop(sample));
  EXPECT_TRUE(queue.Empty());
  // The ring goes on across its end after the overrun.
  EXPECT_TRUE(queue.Push(Stamped(100)));
  // After the drain, a push lands past the ring's end and is popped like any other sample, so an
  // overrun leaves the queue usable.
  ASSERT_TRUE(queue.Pop(sample));
  EXPECT_EQ(sample.words[0], 100);
}

// One thread pushes 20000 samples while this thread pops them. Every sample must end up either
// seen or counted as lost, and the times seen must rise strictly, which rules out duplicates and
// reordering.
TEST(SampleQueueTest, OneWriterAndOneReaderLoseNothingButWhatIsCounted) {
  SampleQueue queue;
  constexpr int kSamples = 20000;
  std::thread writer([&] {
    for (int t = 1; t <= kSamples; ++t) queue.Push(Stamped(t));
  });
  std::vector<int32_t> seen;
  Sample sample;
  // The reader spins until seen plus lost covers every sample. Samples still queued when the
  // writer ends are drained after the join.
  while (seen.size() + queue.Lost() < kSamples) {
    if (queue.Pop(sample)) {
      // Stamped writes the time into both the time field and word 0, so a mismatch here would mean
      // a sample was read while half written.
      ASSERT_EQ(sample.words[0], static_cast<int16_t>(sample.time));  // never torn
      seen.push_back(sample.time);
    }
  }
  writer.join();
  while (queue.Pop(sample)) seen.push_back(sample.time);
  EXPECT_EQ(seen.size() + queue.Lost(), static_cast<size_t>(kSamples));
  for (size_t k = 1; k < seen.size(); ++k) ASSERT_LT(seen[k - 1], seen[k]);
}

// Words are found at (slot - 3) * 66 + word, so slot 5, word 50 is index 132 + 50 = 182. Slots 2
// and 19 must not reach that word and read 0 from this otherwise zero sample.
TEST(SampleQueueTest, SampleWordsAreAddressedBySlotFrom3) {
  Sample sample{};
  sample.words[66 * 2 + 50] = 77;  // slot 5, word 50
  EXPECT_EQ(SampleWord(sample, 5, 50), 77);
  EXPECT_EQ(SampleWord(sample, 2, 0), 0);
  EXPECT_EQ(SampleWord(sample, 19, 0), 0);
}

// The second lock gets a fake clock and a fake pause that moves the clock forward. Its 2000 ms
// wait must poll more than once and give up after at least 2000 ms but before 2100 ms of fake
// time.
TEST(NamedLockTest, SecondHolderWaitsItsLimitThenGetsTheFreedLock) {
  test::TempDir dir;
  auto now = std::chrono::steady_clock::time_point{};
  int pauses = 0;
  NamedLock first(dir.Path(), kStorageLockName);
  NamedLock second(dir.Path(), kStorageLockName, [&] { return now; },
                   [&](std::chrono::milliseconds pause) {
                     now += pause;
                     ++pauses;
                   });
  ASSERT_TRUE(first.Valid());
  // A zero wait makes a single try, so this only succeeds because nobody holds the lock yet.
  ASSERT_TRUE(first.Lock(std::chrono::milliseconds(0)));
  EXPECT_FALSE(second.Lock(std::chrono::milliseconds(2000)));
  EXPECT_GE(now - std::chrono::steady_clock::time_point{}, std::chrono::milliseconds(2000));
  EXPECT_LT(now - std::chrono::steady_clock::time_point{}, std::chrono::milliseconds(2100));
  EXPECT_GT(pauses, 1);
  first.Unlock();
  // Once the first holder unlocks, the second gets the lock at once, and the first is then refused
  // in turn.
  EXPECT_TRUE(second.Lock(std::chrono::milliseconds(0)));
  EXPECT_FALSE(first.Lock(std::chrono::milliseconds(0)));
}

// A folder that does not exist gives an invalid lock, and Lock fails even with a wait.
TEST(NamedLockTest, MissingFolderGivesNoLock) {
  NamedLock lock("/nonexistent-folder-for-locks", kEventLogLockName);
  EXPECT_FALSE(lock.Valid());
  EXPECT_FALSE(lock.Lock(std::chrono::milliseconds(10)));
}

}  // namespace
}  // namespace rz
