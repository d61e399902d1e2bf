// Command events posted from other threads into the user-interface thread.
#include <gtest/gtest.h>

#include <QTest>
#include <QThread>

#include <thread>
#include <vector>

#include "ui/command_queue.h"
#include "ui/gui_support.h"

namespace rz {
namespace {

TEST(CommandQueue, HoldsAtMostOneHundredAndDeliversInOrderOnTheUiThread) {
  std::vector<int> handled;
  bool all_on_ui_thread = true;
  CommandQueue queue([&](const CommandEvent& event) {
    handled.push_back(event.code);
    all_on_ui_thread &= QThread::currentThread() == qApp->thread();
  });
  int accepted = 0;
  // The user-interface thread is busy (not in its loop) while the worker posts.
  std::thread worker([&] {
    for (int i = 0; i < 150; ++i)
      if (queue.Post({11025 + (i % 2), i})) ++accepted;
  });
  worker.join();
  EXPECT_EQ(accepted, 100);
  EXPECT_EQ(queue.Pending(), 100u);
  QTRY_COMPARE_WITH_TIMEOUT(handled.size(), size_t{100}, 5000);
  EXPECT_TRUE(all_on_ui_thread);
  for (size_t i = 0; i < handled.size(); ++i) EXPECT_EQ(handled[i], 11025 + int(i % 2));
  // Drained, the queue takes events again.
  EXPECT_TRUE(queue.Post({11026, 0}));
  QTRY_COMPARE_WITH_TIMEOUT(handled.size(), size_t{101}, 5000);
}

}  // namespace
}  // namespace rz
