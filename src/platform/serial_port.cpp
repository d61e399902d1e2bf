// Serial ports on POSIX terminals (termios).
//
// The card line is 9600 baud, 8 data bits, no parity, one stop bit, raw
// binary. Every read asks for one byte and waits at most the caller's
// per-byte time-out (poll), which keeps the time-outs of the link exact. The
// kernel's terminal queues (4096 bytes each way) stand for the driver queue
// sizes of the link; they need no setting.
#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/write_all.h"

namespace rz {
namespace {

constexpr int kBitsPerByte = 10;  // start, 8 data, stop

std::string Diagnostic(const char* what, int error) {
  char line[64];
  std::snprintf(line, sizeof line, "...failed on %s (%08x)", what, static_cast<unsigned>(error));
  return line;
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

// Line settings: raw binary, receiver on, no modem control, 8N1. Reads are
// paced by poll, so VMIN/VTIME return at once.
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

// Blocking mode back on once CLOCAL is set: from then on the terminal no
// longer waits for a carrier.
bool ClearNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Takes the terminal for this program alone: TIOCEXCL refuses other openers
// of the device, the lock refuses programs (and other ports of this one)
// that open it under another name or as a privileged user.
bool TakeExclusive(int fd) {
  if (::ioctl(fd, TIOCEXCL) != 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  const int error = errno;
  ::ioctl(fd, TIOCNXCL);
  errno = error;
  return false;
}

}  // namespace

std::string PortDevice(int port) {
  const std::string var = "RZ_COM" + std::to_string(port);
  if (const char* dev = std::getenv(var.c_str()); dev != nullptr && *dev != '\0') {
    return dev;
  }
  return "/dev/ttyS" + std::to_string(port - 1);
}

std::unique_ptr<SerialPort> SerialPort::Open(int port, std::string& error) {
  error.clear();
  if (port < 1 || port > kMaxSerialPorts) {
    error = Diagnostic("CreateFile", EINVAL);
    return nullptr;
  }
  const std::string path = PortDevice(port);
  // Non-blocking so that a terminal without CLOCAL cannot hold the open
  // until a carrier appears; an existing device only, never our tty.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0 || !TakeExclusive(fd)) {
    const int open_error = errno;
    if (fd >= 0) ::close(fd);
    error = Diagnostic("CreateFile", open_error);
    return nullptr;
  }
  std::unique_ptr<SerialPort> opened(new SerialPort(port, fd));
  if (!SetupConnection(fd, opened->settings_) || !ClearNonBlocking(fd) ||
      ::tcflush(fd, TCIOFLUSH) != 0) {
    error = Diagnostic("SetupConnection", errno);
    return nullptr;  // the destructor releases the handle
  }
  return opened;
}

SerialPort::~SerialPort() { Close(); }

int SerialPort::Close() {
  if (fd_ < 0) return kPortOk;
  // The exclusive mode belongs to the terminal, not to this handle: a
  // pseudo-terminal whose other side stays open would keep refusing.
  ::ioctl(fd_, TIOCNXCL);
  if (::close(fd_) != 0 && errno != EINTR) return kPortFailure;
  fd_ = -1;
  return kPortOk;
}

int SerialPort::Read(uint8_t* buffer, int count, int timeout_ms) {
  if (fd_ < 0 || count <= 0 || timeout_ms < 0) return kPortReadFailed;
  for (int i = 0; i < count; ++i) {
    pollfd pfd{fd_, POLLIN, 0};
    int ready;
    do {
      ready = ::poll(&pfd, 1, timeout_ms);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) return kPortReadFailed;
    ssize_t n;
    do {
      n = ::read(fd_, buffer + i, 1);
    } while (n < 0 && errno == EINTR);
    if (n != 1) return kPortReadFailed;
  }
  return kPortOk;
}

int SerialPort::WriteAll(const uint8_t* buffer, int count) {
  if (fd_ < 0 || count < 0) return kPortFailure;
  if (!rz::WriteAll(fd_, buffer, static_cast<size_t>(count))) return kPortFailure;
  // The write returns when the bytes have left the driver, so the caller's
  // answer time-outs start after its message is on the line.
  if (::tcdrain(fd_) != 0 && errno != EINTR) return kPortFailure;
  return kPortOk;
}

int SerialPort::Purge() {
  if (fd_ < 0) return kPortFailure;
  return ::tcflush(fd_, TCIOFLUSH) == 0 ? kPortOk : kPortFailure;
}

int SerialPort::WireTimeMs(int count) const {
  const int64_t baud = settings_.baud_rate > 0 ? settings_.baud_rate : 9600;
  return static_cast<int>((int64_t{count} * kBitsPerByte * 1000 + baud - 1) / baud);
}

}  // namespace rz
