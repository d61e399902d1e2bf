// Pseudo-terminal pairs (openpty) for simulated devices and their tests.
#include "platform/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/write_all.h"

namespace rz {

// Both ends are closed here, the slave too, since Open keeps it open for the object's whole life;
// a side that was never opened is still -1 and is skipped.
PseudoTerminal::~PseudoTerminal() {
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
}

std::string PseudoTerminal::Open() {
  termios tio{};
  ::cfmakeraw(&tio);
  // CLOCAL lets the pair be used without a carrier, and CREAD keeps the receiver on after
  // cfmakeraw.
  tio.c_cflag |= CREAD | CLOCAL;
  ::cfsetispeed(&tio, B9600);
  ::cfsetospeed(&tio, B9600);
  char name[256] = {};
  // On success openpty writes the slave's path into `name`. Both descriptors are then marked
  // close-on-exec, so a program started from here does not inherit them.
  if (::openpty(&master_, &slave_, name, &tio, nullptr) != 0) {
    return std::string("openpty: ") + std::strerror(errno);
  }
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
  slave_path_ = name;
  return {};
}

int PseudoTerminal::ReadByte(uint8_t& byte, int timeout_ms) {
  pollfd pfd{master_, POLLIN, 0};
  // A signal ends the wait like a time-out, so that a simulator notices its
  // stop request at once.
  const int ready = ::poll(&pfd, 1, timeout_ms);
  if (ready < 0) return errno == EINTR ? 0 : -1;
  if (ready == 0) return 0;
  ssize_t n;
  do {
    n = ::read(master_, &byte, 1);
  } while (n < 0 && errno == EINTR);
  // An end of file (read returning 0) counts as an error, the same as a failed read.
  return n == 1 ? 1 : -1;
}

bool PseudoTerminal::Write(const uint8_t* data, size_t size) {
  return WriteAll(master_, data, size);
}

bool StandardInputClosed() {
  pollfd pfd{STDIN_FILENO, POLLIN, 0};
  // No pending input or a failed poll means the input is still open. A hang-up also wakes poll,
  // and the read below then returns 0.
  if (::poll(&pfd, 1, 0) <= 0) return false;
  if ((pfd.revents & POLLNVAL) != 0) return true;
  char buffer[256];
  // Pending input is read and dropped, up to 256 bytes a call, so a later check sees only what
  // arrives after this one.
  const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
  return n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN);
}

}  // namespace rz
