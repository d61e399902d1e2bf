// The far end of a pseudo-terminal under a port, scripted by a test: it sees
// the exact bytes the program sends and answers with exact bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "comms/crc.h"
#include "comms/link_layer.h"
#include "platform/pseudo_terminal.h"
#include "platform/serial_port.h"

namespace rz::test {

using Bytes = std::vector<uint8_t>;

class PtyPeer {
 public:
  // Opens a pseudo-terminal and puts it under `port` (RZ_COMn).
  explicit PtyPeer(int port) : port_(port) {
    const std::string error = line_.Open();
    EXPECT_TRUE(error.empty()) << error;
    ::setenv(("RZ_COM" + std::to_string(port)).c_str(), line_.SlavePath().c_str(), 1);
  }
  ~PtyPeer() { Join(); }

  // Runs `script` on its own thread while the test calls the program.
  void Run(std::function<void(PtyPeer&)> script) {
    thread_ = std::thread([this, script] { script(*this); });
  }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

  // One frame as sent (ESC, kind, LEN, ...), or empty when nothing arrives
  // within `timeout_ms` per byte.
  Bytes ReadFrame(int timeout_ms = 2000) {
    uint8_t byte = 0;
    do {
      if (line_.ReadByte(byte, timeout_ms) != 1) return {};
    } while (byte != 0x1B);
    Bytes frame{byte};
    for (int i = 0; i < 2; ++i) {
      if (line_.ReadByte(byte, timeout_ms) != 1) return {};
      frame.push_back(byte);
    }
    if (frame[1] == 0) return frame;  // an acknowledgement: ESC 0 status
    while (frame.size() < frame[2]) {
      if (line_.ReadByte(byte, timeout_ms) != 1) return {};
      frame.push_back(byte);
    }
    return frame;
  }
  void Write(const Bytes& bytes) { line_.Write(bytes.data(), bytes.size()); }
  void Ack(uint8_t status = 0) { Write({0x1B, 0x00, status}); }

  // A card data frame around `payload`, with a correct CRC.
  static Bytes Frame(const Bytes& payload, uint8_t sequence = 0) {
    Bytes frame{0x1B, 0x01, static_cast<uint8_t>(payload.size() + 6), sequence};
    frame.insert(frame.end(), payload.begin(), payload.end());
    const uint16_t crc = Crc16(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    return frame;
  }

  int Port() const { return port_; }

 private:
  int port_;
  PseudoTerminal line_;
  std::thread thread_;
};

// Opens the port for the life of a test, with a link state of its own.
struct OpenedPort {
  explicit OpenedPort(int port) : line(SerialPort::Open(port, error)) {
    EXPECT_TRUE(line) << error;
  }
  std::string error;
  std::unique_ptr<SerialPort> line;
  LinkState state;
};

}  // namespace rz::test
