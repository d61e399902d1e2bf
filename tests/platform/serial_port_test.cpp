// Serial ports: the device under a port number, the exclusive lock, and
// bytes both ways over a pseudo-terminal.
#include "platform/serial_port.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/pseudo_terminal.h"

namespace rz {
namespace {

// Sets or clears RZ_COMn for one test and puts the old value back.
class ComVariable {
 public:
  ComVariable(int port, const char* value) : name_("RZ_COM" + std::to_string(port)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old, had_ = true;
    if (value) ::setenv(name_.c_str(), value, 1);
    else ::unsetenv(name_.c_str());
  }
  ~ComVariable() {
    if (had_) ::setenv(name_.c_str(), old_.c_str(), 1);
    else ::unsetenv(name_.c_str());
  }

 private:
  std::string name_, old_;
  bool had_ = false;
};

TEST(PortDevice, ComPortsMapToTtySUnlessTheEnvironmentNamesADevice) {
  struct Case { int port; const char* variable; std::string device; };
  const Case cases[] = {
      {1, nullptr, "/dev/ttyS0"},
      {4, nullptr, "/dev/ttyS3"},
      {2, "", "/dev/ttyS1"},  // an empty variable names nothing
      {3, "/dev/pts/7", "/dev/pts/7"},
  };
  for (const Case& c : cases) {
    ComVariable variable(c.port, c.variable);
    EXPECT_EQ(PortDevice(c.port), c.device) << c.port;
  }
}

TEST(SerialPort, ASecondOpenOfTheSameDeviceFailsUntilTheFirstCloses) {
  PseudoTerminal terminal;
  ASSERT_EQ(terminal.Open(), "");
  ComVariable one(1, terminal.SlavePath().c_str());
  ComVariable two(2, terminal.SlavePath().c_str());
  std::string error;
  auto first = SerialPort::Open(1, error);
  ASSERT_TRUE(first) << error;
  EXPECT_FALSE(SerialPort::Open(1, error));
  EXPECT_EQ(error.rfind("...failed on CreateFile (", 0), 0u) << error;
  // The same device under another port number is the same device.
  EXPECT_FALSE(SerialPort::Open(2, error));
  EXPECT_EQ(first->Close(), kPortOk);
  EXPECT_TRUE(SerialPort::Open(2, error)) << error;
}

TEST(SerialPort, RefusesAbsentDevicesAndNumbersOutOfRange) {
  ComVariable variable(3, "/nonexistent/tty");
  std::string error;
  EXPECT_FALSE(SerialPort::Open(3, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(SerialPort::Open(0, error));
  EXPECT_FALSE(SerialPort::Open(5, error));
}

TEST(SerialPort, BytesBothWaysAndAReadThatTimesOut) {
  PseudoTerminal terminal;
  ASSERT_EQ(terminal.Open(), "");
  ComVariable variable(1, terminal.SlavePath().c_str());
  std::string error;
  auto port = SerialPort::Open(1, error);
  ASSERT_TRUE(port) << error;
  const uint8_t out[3] = {0x1B, 0x00, 0x7F};
  ASSERT_EQ(port->WriteAll(out, 3), kPortOk);
  for (uint8_t expected : out) {
    uint8_t byte = 0;
    ASSERT_EQ(terminal.ReadByte(byte, 2000), 1);
    EXPECT_EQ(byte, expected);
  }
  const uint8_t in[2] = {0xAA, 0x55};
  ASSERT_TRUE(terminal.Write(in, 2));
  uint8_t got[3] = {};
  // Two bytes came; the third read waits its time-out and fails the read.
  EXPECT_EQ(port->Read(got, 3, 50), kPortReadFailed);
  EXPECT_EQ(got[0], 0xAA);
  EXPECT_EQ(got[1], 0x55);
  EXPECT_EQ(port->Read(got, 0, 50), kPortReadFailed);
  EXPECT_EQ(port->WireTimeMs(96), 100);  // 960 bits at 9600 baud
}

}  // namespace
}  // namespace rz
