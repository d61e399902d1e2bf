// Layer 2 frame reception from whatever bytes a line delivers: every input
// is what the card side sends, the line times out at once when it runs dry.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "comms/link_layer.h"
#include "support/scripted_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rz::test::ScriptedLine line;
  line.Deliver(std::vector<uint8_t>(data, data + size));
  rz::LinkState state;
  state.diagnostics = nullptr;
  // Frame after frame until the bytes run out, as a receiver sees them.
  while (line.Unread() > 0) {
    rz::L2Payload payload;
    int length = -1;
    const int code = rz::L2Recv(line, state, payload, length, 0);
    if (length < 0 || length > rz::kL2MaxPayload) __builtin_trap();
    if (code != rz::kL2Ok && length != 0) __builtin_trap();
  }
  return 0;
}
