// ByteLine: the byte stream the card link works on (read with a per-byte
// time-out, write all, purge). The serial port implements it; tests and fuzz
// harnesses put scripted lines in its place.
#pragma once

#include <cstdint>

namespace rz {

// Results of the line operations, the same numbers layer 2 reports.
inline constexpr int kLineOk = 0;
inline constexpr int kLineReadFailed = -1;  // nothing arrived in time, or error
inline constexpr int kLineFailure = -999;

class ByteLine {
 public:
  virtual ~ByteLine() = default;
  // Reads exactly `count` bytes, each waiting at most `timeout_ms`.
  // kLineOk, or kLineReadFailed when a byte did not arrive in time, a read
  // failed or count <= 0.
  virtual int Read(uint8_t* buffer, int count, int timeout_ms) = 0;
  // Writes every byte and returns once the line has taken them; kLineOk or
  // kLineFailure.
  virtual int WriteAll(const uint8_t* buffer, int count) = 0;
  // Discards everything queued in both directions.
  virtual int Purge() = 0;
  // Milliseconds `count` bytes need on the line; 0 for a line without a
  // baud rate.
  virtual int WireTimeMs(int count) const = 0;
};

}  // namespace rz
