// Serial ports COM1..COM4: open with the card line settings, byte-wise reads
// with a time-out, whole-buffer writes, purge and close. One SerialPort
// object is one open port; it holds the port's whole state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/byte_line.h"

namespace rz {

inline constexpr int kMaxSerialPorts = 4;

// Results of the port operations, the same numbers layer 2 reports.
inline constexpr int kPortOk = kLineOk;
inline constexpr int kPortReadFailed = kLineReadFailed;
inline constexpr int kPortFailure = kLineFailure;

// Line settings of the card link: 9600 baud, 8 data bits, no parity, one
// stop bit.
struct PortSettings {
  int32_t baud_rate = 9600;
  uint8_t data_bits = 8;
  uint8_t parity = 0;     // 0 = none
  uint8_t stop_bits = 0;  // 0 = one stop bit
};

// Device under port n (1..4): RZ_COMn when set, else /dev/ttyS(n-1).
std::string PortDevice(int port);

class SerialPort : public ByteLine {
 public:
  // Opens and configures port n. nullptr when the number is out of range or
  // the device cannot be opened (absent, or already open here or in another
  // program) or set up; `error` then holds the diagnostic line.
  static std::unique_ptr<SerialPort> Open(int port, std::string& error);
  ~SerialPort() override;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Releases the port; kPortFailure when the system refuses. Done by the
  // destructor too.
  int Close();

  int Read(uint8_t* buffer, int count, int timeout_ms) override;
  // Writes the whole buffer and waits until the driver has sent it.
  int WriteAll(const uint8_t* buffer, int count) override;
  int Purge() override;
  // 10 bits a byte at the port's baud rate, rounded up.
  int WireTimeMs(int count) const override;

  int Port() const { return port_; }
  const PortSettings& Settings() const { return settings_; }

 private:
  SerialPort(int port, int fd) : port_(port), fd_(fd) {}

  int port_;
  int fd_;
  PortSettings settings_;
};

}  // namespace rz
