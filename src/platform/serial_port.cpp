// Serial ports on POSIX terminals (termios).
//
// The card line is 9600 baud, 8 data bits, no parity, one stop bit, raw
// binary. Every read asks for one byte and waits at most the port's read
// time-out (poll), which keeps the per-byte time-outs of the link exact. The
// kernel's terminal queues (4096 bytes each way) stand for the driver queue
// sizes of the link; they need no setting.
#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace rz {
namespace {

constexpr int kBitsPerByte = 10;  // start, 8 data, stop

// COMDEV of one port: never opened until `defaults_set`, then closed (-1) or
// open (the descriptor).
struct ComDev {
  bool defaults_set = false;
  int fd = -1;
  int read_timeout_ms = 0;
  PortSettings settings;
};

std::array<ComDev, kMaxSerialPorts> com_devs;

ComDev* Dev(int port) {
  if (port < 1 || port > kMaxSerialPorts) return nullptr;
  return &com_devs[static_cast<size_t>(port - 1)];
}

speed_t SpeedCode(int32_t baud) {
  switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    default: return B9600;
  }
}

// Line settings from the port state: raw binary, receiver on, no modem
// control, 8N1. Reads are paced by poll, so VMIN/VTIME return at once.
bool SetupConnection(int fd, const PortSettings& s) {
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) return false;
  ::cfmakeraw(&tio);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  tio.c_cflag |= CS8 | CREAD | CLOCAL;
  if (s.parity != 0) tio.c_cflag |= PARENB;
  if (s.stop_bits != 0) tio.c_cflag |= CSTOPB;
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  if (s.parity != 0) tio.c_iflag |= INPCK;
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  const speed_t speed = SpeedCode(s.baud_rate);
  if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0) return false;
  return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}

}  // namespace

std::string PortDevice(int port) {
  const std::string var = "RZ_COM" + std::to_string(port);
  if (const char* dev = std::getenv(var.c_str()); dev != nullptr && *dev != '\0') {
    return dev;
  }
  return "/dev/ttyS" + std::to_string(port - 1);
}

int OpenPort(int port) {
  ComDev* dev = Dev(port);
  if (dev == nullptr) return kPortFailure;
  if (!dev->defaults_set) {
    dev->settings = PortSettings{9600, 8, 0, 0};
    dev->defaults_set = true;
    dev->fd = -1;
  } else if (dev->fd != -1) {
    std::printf("...COMDEV not -1\n");
    return kPortFailure;
  }
  const std::string path = PortDevice(port);
  // An existing terminal only, and not shared: a second opener is refused.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    dev->fd = -1;
    std::printf("...failed on CreateFile (%08x)\n", static_cast<unsigned>(error));
    return kPortFailure;
  }
  if (!SetupConnection(fd, dev->settings) || ::tcflush(fd, TCIOFLUSH) != 0) {
    const int error = errno;
    ::close(fd);
    dev->fd = -1;
    std::printf("...failed on SetupConnection (%08x)\n", static_cast<unsigned>(error));
    return kPortFailure;
  }
  dev->fd = fd;
  return kPortOk;
}

int ClosePort(int port) {
  ComDev* dev = Dev(port);
  if (dev == nullptr || dev->fd == -1) return kPortFailure;
  if (::close(dev->fd) != 0 && errno != EINTR) return kPortFailure;
  dev->fd = -1;
  return kPortOk;
}

bool PortIsOpen(int port) {
  const ComDev* dev = Dev(port);
  return dev != nullptr && dev->fd != -1;
}

const PortSettings* PortSettingsOf(int port) {
  const ComDev* dev = Dev(port);
  return dev != nullptr && dev->defaults_set ? &dev->settings : nullptr;
}

int ReadBytes(int port, uint8_t* buffer, int count) {
  const ComDev* dev = Dev(port);
  if (dev == nullptr || dev->fd == -1 || count <= 0) return kPortReadFailed;
  for (int i = 0; i < count; ++i) {
    pollfd pfd{dev->fd, POLLIN, 0};
    int ready;
    do {
      ready = ::poll(&pfd, 1, dev->read_timeout_ms);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) return kPortReadFailed;
    ssize_t n;
    do {
      n = ::read(dev->fd, buffer + i, 1);
    } while (n < 0 && errno == EINTR);
    if (n != 1) return kPortReadFailed;
  }
  return kPortOk;
}

int WriteBytes(int port, const uint8_t* buffer, int count) {
  const ComDev* dev = Dev(port);
  if (dev == nullptr || dev->fd == -1 || count < 0) return kPortFailure;
  int done = 0;
  while (done < count) {
    const ssize_t n = ::write(dev->fd, buffer + done, static_cast<size_t>(count - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return kPortFailure;
    }
    done += static_cast<int>(n);
  }
  // The write returns when the bytes have left the driver, so the caller's
  // answer time-outs start after its message is on the line.
  if (::tcdrain(dev->fd) != 0 && errno != EINTR) return kPortFailure;
  return kPortOk;
}

int SetReadTimeout(int port, int milliseconds) {
  ComDev* dev = Dev(port);
  if (dev == nullptr || dev->fd == -1 || milliseconds < 0) return kPortFailure;
  dev->read_timeout_ms = milliseconds;
  return kPortOk;
}

int PurgePort(int port) {
  const ComDev* dev = Dev(port);
  if (dev == nullptr || dev->fd == -1) return kPortFailure;
  return ::tcflush(dev->fd, TCIOFLUSH) == 0 ? kPortOk : kPortFailure;
}

int WireTimeMs(int port, int count) {
  const PortSettings* s = PortSettingsOf(port);
  const int64_t baud = s != nullptr && s->baud_rate > 0 ? s->baud_rate : 9600;
  return static_cast<int>((int64_t{count} * kBitsPerByte * 1000 + baud - 1) / baud);
}

}  // namespace rz
