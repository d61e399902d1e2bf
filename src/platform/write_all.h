// Writing a whole buffer to a file descriptor despite short writes and
// interrupted calls.
#pragma once

#include <cstddef>

namespace rz {

// True when every byte was written; false with errno set otherwise.
bool WriteAll(int fd, const void* data, size_t size);

}  // namespace rz
