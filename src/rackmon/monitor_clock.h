// The time of network monitoring: the wall clock the threads read and the
// pauses they take, injected so that tests run on simulated time.
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

namespace rz {

class MonitorClock {
 public:
  virtual ~MonitorClock() = default;
  // Milliseconds since 1970.
  virtual int64_t NowMs() = 0;
  virtual void SleepMs(int ms) = 0;
  int64_t Now() { return NowMs() / 1000; }
};

class SystemMonitorClock : public MonitorClock {
 public:
  int64_t NowMs() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  void SleepMs(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

// The next multiple of `period` seconds after `now`; a period below 1
// counts as 1 second.
inline int64_t NextMultiple(int64_t now, int64_t period) {
  if (period < 1) period = 1;
  return (now / period + 1) * period;
}

}  // namespace rz
