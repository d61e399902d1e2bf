// Writing a whole buffer to a file descriptor despite short writes and
// interrupted calls.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>

namespace rz {

// One write() call; replaceable so that a test can make writes fail.
using WriteCall = ssize_t (*)(int fd, const void* data, size_t size);

// True when every byte was written; false with errno set otherwise.
bool WriteAll(int fd, const void* data, size_t size, WriteCall write_call = ::write);

}  // namespace rz
