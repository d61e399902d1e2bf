// Command events posted from any thread into the user-interface thread.
#pragma once

#include <QObject>

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace rz {

// A command event: its number and an optional value.
struct CommandEvent {
  int code = 0;
  long value = 0;
};

// A queue of at most 100 command events. Post may be called from any
// thread; the handler runs on the thread that owns the queue (the
// user-interface thread), in posting order. A full queue refuses the event
// instead of growing without bound behind a stalled user interface.
class CommandQueue : public QObject {
  Q_OBJECT
 public:
  static constexpr std::size_t kCapacity = 100;
  using Handler = std::function<void(const CommandEvent&)>;

  explicit CommandQueue(Handler handler, QObject* parent = nullptr);

  // False when the queue already holds kCapacity events.
  bool Post(CommandEvent event);
  std::size_t Pending() const;

 private:
  void Drain();

  Handler handler_;
  mutable std::mutex mutex_;
  std::deque<CommandEvent> events_;
};

}  // namespace rz
