// Serial ports COM1..COM4: open with the card line settings, byte-wise reads
// with a time-out, whole-buffer writes, purge and close.
#pragma once

#include <cstdint>
#include <string>

namespace rz {

inline constexpr int kMaxSerialPorts = 4;

// Results of the port operations, the same numbers layer 2 reports.
inline constexpr int kPortOk = 0;
inline constexpr int kPortReadFailed = -1;  // nothing arrived in time, or error
inline constexpr int kPortFailure = -999;

// Line settings of one port, set to the card's defaults on the first opening
// and kept for the whole run.
struct PortSettings {
  int32_t baud_rate = 0;
  uint8_t data_bits = 0;
  uint8_t parity = 0;     // 0 = none
  uint8_t stop_bits = 0;  // 0 = one stop bit
};

// Device under port n (1..4): RZ_COMn when set, else /dev/ttyS(n-1).
std::string PortDevice(int port);

// Opens and configures port n. -999 when the number is out of range, the
// port is already open, or the device cannot be opened or set up.
int OpenPort(int port);
// Releases the handle; -999 (state unchanged) when the system refuses.
int ClosePort(int port);
bool PortIsOpen(int port);
// Never opened until the first OpenPort sets the defaults.
const PortSettings* PortSettingsOf(int port);

// Reads exactly `count` bytes, each waiting at most the read time-out.
// 0, or -1 when a byte did not arrive in time, a read failed or count <= 0.
int ReadBytes(int port, uint8_t* buffer, int count);
// Writes the whole buffer and waits until the driver has sent it.
int WriteBytes(int port, const uint8_t* buffer, int count);
// The time each single-byte read may wait.
int SetReadTimeout(int port, int milliseconds);
// Discards everything queued in both directions.
int PurgePort(int port);

// Milliseconds `count` bytes need on the line (10 bits a byte), rounded up.
int WireTimeMs(int port, int count);

}  // namespace rz
