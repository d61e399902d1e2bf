// A rack CPU for the monitoring tests: answers polls with values computed
// from the simulated clock, can offer an old program version or fail polls;
// and the simulated clock the monitoring threads run on.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "rackmon/monitor_clock.h"
#include "rackmon/rack_link.h"

namespace rz::test {

// Simulated time: every pause moves it on by the pause and lasts a fiftieth
// of it in real time, so that a simulated second passes in 20 ms and every
// thread still gets its turn on a busy machine.
class FakeMonitorClock : public MonitorClock {
 public:
  explicit FakeMonitorClock(int64_t start_seconds) : now_ms_(start_seconds * 1000) {}
  int64_t NowMs() override { return now_ms_.load(); }
  void SleepMs(int ms) override {
    now_ms_.fetch_add(ms);
    std::this_thread::sleep_for(std::chrono::microseconds(ms * 20));
  }
  void Set(int64_t seconds) { now_ms_.store(seconds * 1000); }

 private:
  std::atomic<int64_t> now_ms_;
};

// What one host answers: the version it offers (nullopt: no connection),
// the live values of a poll at a time, and which polls fail.
struct FakeRackScript {
  std::optional<int> version = 2;
  std::function<void(int64_t time, LiveValues& values)> values;
  std::function<bool(int64_t time)> poll_fails;
};

class FakeRackLink : public RackLink {
 public:
  FakeRackLink(FakeRackScript script, MonitorClock& clock, std::atomic<int>& polls)
      : script_(std::move(script)), clock_(clock), polls_(polls) {}
  std::optional<int> Connect() override { return script_.version; }
  bool PollLiveValues(LiveValues& values) override {
    ++polls_;
    const int64_t time = clock_.Now();
    if (script_.poll_fails && script_.poll_fails(time)) return false;
    values.fill(0);
    if (script_.values) script_.values(time, values);
    return true;
  }
  void Release() override { released_ = true; }

 private:
  FakeRackScript script_;
  MonitorClock& clock_;
  std::atomic<int>& polls_;
  bool released_ = false;
};

// Hosts by name; links made for unknown hosts are null (no connection).
class FakeRackNetwork {
 public:
  explicit FakeRackNetwork(MonitorClock& clock) : clock_(clock) {}
  void Host(const std::string& host, FakeRackScript script) { scripts_[host] = std::move(script); }
  int Polls() const { return polls_.load(); }
  RackLinkFactory Factory() {
    return [this](const std::string& host) -> std::unique_ptr<RackLink> {
      auto found = scripts_.find(host);
      if (found == scripts_.end()) return nullptr;
      return std::make_unique<FakeRackLink>(found->second, clock_, polls_);
    };
  }

 private:
  MonitorClock& clock_;
  std::map<std::string, FakeRackScript> scripts_;
  std::atomic<int> polls_{0};
};

}  // namespace rz::test
