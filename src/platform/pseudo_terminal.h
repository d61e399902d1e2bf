// A pseudo-terminal pair: the master side for a simulated device, the slave
// path for a program that opens it as its serial port.
#pragma once

#include <cstdint>
#include <string>

namespace rz {

class PseudoTerminal {
 public:
  PseudoTerminal() = default;
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // Opens a pair in raw mode (no echo, no line editing, 8 bits). The slave
  // stays open here too, so the master never sees a hang-up when the other
  // program closes its port between exchanges. Empty string on success, else
  // the reason.
  std::string Open();
  const std::string& SlavePath() const { return slave_path_; }

  // One byte from the master side: 1 read, 0 nothing within `timeout_ms`
  // (negative waits forever) or a signal came, -1 error.
  int ReadByte(uint8_t& byte, int timeout_ms);
  // Writes all bytes to the master side; false on error.
  bool Write(const uint8_t* data, size_t size);

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slave_path_;
};

// True when standard input has reached its end (non-blocking check): lets a
// simulator end with the process that started it.
bool StandardInputClosed();

}  // namespace rz
