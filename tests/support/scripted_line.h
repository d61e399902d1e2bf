// A byte line for tests and fuzz harnesses: it delivers the bytes it was
// given, times out at once when they run out, and keeps what was written.
// Nothing waits, so a test of a silent or babbling card runs at full speed.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/byte_line.h"

namespace rz::test {

class ScriptedLine : public ByteLine {
 public:
  using Bytes = std::vector<uint8_t>;

  // Bytes the far end sends, delivered in order.
  void Deliver(const Bytes& bytes) { incoming_.insert(incoming_.end(), bytes.begin(), bytes.end()); }
  // Called after every write with what was written, so that a script can
  // answer (acknowledge a frame, send the next one).
  void OnWrite(std::function<void(ScriptedLine&, const Bytes&)> answer) { on_write_ = std::move(answer); }
  // Writes from the `n`th on (0-based) fail.
  void FailWritesFrom(int n) { fail_writes_from_ = n; }

  int Read(uint8_t* buffer, int count, int timeout_ms) override;
  int WriteAll(const uint8_t* buffer, int count) override;
  int Purge() override;
  int WireTimeMs(int) const override { return 0; }

  const std::vector<Bytes>& Writes() const { return writes_; }
  size_t Unread() const { return incoming_.size(); }
  // Bytes handed to readers so far.
  size_t Delivered() const { return delivered_; }

 private:
  std::deque<uint8_t> incoming_;
  std::vector<Bytes> writes_;
  std::function<void(ScriptedLine&, const Bytes&)> on_write_;
  int fail_writes_from_ = -1;
  size_t delivered_ = 0;
};

// A data frame as the card sends it (kind 0x01), with its CRC.
std::vector<uint8_t> CardFrame(const std::vector<uint8_t>& payload, uint8_t sequence = 0);

}  // namespace rz::test
