// Layer 4 reassembly from whatever bytes a line delivers: frames of any
// length, order and content, joined into a message of at most the buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "comms/transport.h"
#include "support/scripted_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the caller's buffer size, so that the
  // too-small path is reached too.
  const int buffer_size = ((data[0] << 8) | data[1]) % 4096;
  rz::test::ScriptedLine line;
  line.Deliver(std::vector<uint8_t>(data + 2, data + size));
  rz::LinkState state;
  state.diagnostics = nullptr;
  std::vector<uint8_t> buffer(static_cast<size_t>(buffer_size) + 16, 0xA5);
  int received = -1;
  const int code = rz::L4Recv(line, state, buffer.data(), buffer_size, 0, received);
  if (code == rz::kL4Ok && (received < 0 || received > buffer_size)) __builtin_trap();
  if (code != rz::kL4Ok && received != 0) __builtin_trap();
  // Nothing is written past the caller's buffer.
  for (size_t i = static_cast<size_t>(buffer_size); i < buffer.size(); ++i) {
    if (buffer[i] != 0xA5) __builtin_trap();
  }
  return 0;
}
