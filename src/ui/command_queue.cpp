// The bounded, thread-safe queue of command events.
#include "ui/command_queue.h"

#include <utility>

namespace rz {

CommandQueue::CommandQueue(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {}

bool CommandQueue::Post(CommandEvent event) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (events_.size() >= kCapacity) return false;
    wake = events_.empty();
    events_.push_back(event);
  }
  // One wake-up per batch: the drain takes everything queued until then.
  if (wake) QMetaObject::invokeMethod(this, &CommandQueue::Drain, Qt::QueuedConnection);
  return true;
}

std::size_t CommandQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return events_.size();
}

void CommandQueue::Drain() {
  for (;;) {
    CommandEvent event;
    {
      std::lock_guard lock(mutex_);
      if (events_.empty()) return;
      event = events_.front();
      events_.pop_front();
    }
    // Unlocked while handling, so a handler may post again.
    if (handler_) handler_(event);
  }
}

}  // namespace rz
