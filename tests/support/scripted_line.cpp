// The scripted byte line of tests and fuzz harnesses.
#include "support/scripted_line.h"

#include "comms/crc.h"

namespace rz::test {

// The time-out is ignored: a read fills all `count` bytes or fails, and bytes copied before a
// failure stay consumed and counted in delivered_.
int ScriptedLine::Read(uint8_t* buffer, int count, int) {
  if (count <= 0) return kLineReadFailed;
  for (int i = 0; i < count; ++i) {
    if (incoming_.empty()) return kLineReadFailed;  // the time-out, at once
    buffer[i] = incoming_.front();
    incoming_.pop_front();
    ++delivered_;
  }
  return kLineOk;
}

// Once writes_ holds fail_writes_from_ entries, every write fails; FailWritesFrom(1) lets write 0
// through and fails writes 1, 2 and on, while Writes() keeps one entry per attempt.
int ScriptedLine::WriteAll(const uint8_t* buffer, int count) {
  if (count < 0) return kLineFailure;
  if (fail_writes_from_ >= 0 && static_cast<int>(writes_.size()) >= fail_writes_from_) {
    writes_.emplace_back();  // counted, so that later writes fail too
    return kLineFailure;
  }
  writes_.emplace_back(buffer, buffer + count);
  // The callback runs after the bytes are stored and may Deliver the reply that the next Read
  // returns.
  if (on_write_) on_write_(*this, writes_.back());
  return kLineOk;
}

int ScriptedLine::Purge() {
  incoming_.clear();
  return kLineOk;
}

// The length byte counts four header bytes plus two CRC bytes, so a 3-byte payload gives 9; the
// CRC covers everything before it and is sent high byte first.
std::vector<uint8_t> CardFrame(const std::vector<uint8_t>& payload, uint8_t sequence) {
  std::vector<uint8_t> frame{0x1B, 0x01, static_cast<uint8_t>(payload.size() + 6), sequence};
  frame.insert(frame.end(), payload.begin(), payload.end());
  const uint16_t crc = Crc16(frame.data(), frame.size());
  frame.push_back(static_cast<uint8_t>(crc >> 8));
  frame.push_back(static_cast<uint8_t>(crc & 0xFF));
  return frame;
}

}  // namespace rz::test
