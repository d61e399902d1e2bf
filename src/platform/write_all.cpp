// Writing a whole buffer to a file descriptor.
#include "platform/write_all.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace rz {

bool WriteAll(int fd, const void* data, size_t size, WriteCall write_call) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = write_call(fd, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {  // nothing taken and no reason given: do not spin
      errno = EIO;
      return false;
    }
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace rz
