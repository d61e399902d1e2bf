// Layer 4 of the card link: segmenting and reassembling messages.
#include "comms/transport.h"

#include <algorithm>
#include <array>
#include <cstring>


namespace rz {

std::string L4ResultText(int code) {
  switch (code) {
    case kL4Ok: return "Layer 4 message OK";
    case kL4BufferTooSmall: return "Layer 4 buffer too small";
    case kL4OutOfSync: return "Layer 4 out-of-sync frame received";
    default: return L2ResultText(code);
  }
}

int SegmentCount(int body_length) {
  if (body_length <= kFirstSegmentBody) return 1;
  return 2 + (body_length - kFirstSegmentBody) / kNextSegmentBody;
}

int L4Send(ByteLine& line, LinkState& state, const uint8_t* body, int length) {
  if (length < 0 || length > kL4MaxBody) return kL2Failure;
  const int count = SegmentCount(length);
  // A count or index cut to 8 bits would make the card join a wrong message.
  if (count > kL4MaxSegments) return kL2Failure;
  std::array<uint8_t, kL2MaxPayload> segment;
  const int total_field = length + 3;
  segment[0] = 0;
  segment[1] = static_cast<uint8_t>(total_field >> 8);
  segment[2] = static_cast<uint8_t>(total_field & 0xFF);
  segment[3] = static_cast<uint8_t>(count);
  int offset = std::min(length, kFirstSegmentBody);
  if (offset > 0) std::memcpy(&segment[4], body, static_cast<size_t>(offset));
  if (const int code = L2Send(line, state, segment.data(), 4 + offset); code != kL2Ok) return code;
  for (int index = 1; index < count; ++index) {
    const int part = std::min(length - offset, kNextSegmentBody);
    segment[0] = static_cast<uint8_t>(index);
    if (part > 0) std::memcpy(&segment[1], body + offset, static_cast<size_t>(part));
    if (const int code = L2Send(line, state, segment.data(), 1 + part); code != kL2Ok) return code;
    offset += part;
  }
  return kL4Ok;
}

int L4Recv(ByteLine& line, LinkState& state, uint8_t* buffer, int buffer_size, int timeout_ms,
           int& received) {
  received = 0;
  L2Payload frame;
  int length = 0;
  // Frames left over from an abandoned message are skipped up to a first
  // segment, but not without end.
  for (int skipped = 0;; ++skipped) {
    if (skipped > kL4MaxSkippedFrames) {
      state.Diagnose("L4Recv: " + L4ResultText(kL4OutOfSync));
      return kL4OutOfSync;
    }
    const int code = L2Recv(line, state, frame, length, timeout_ms);
    if (code != kL2Ok) return code;
    if (length > 0 && frame[0] == 0) break;
  }
  if (length < 4) return kL4OutOfSync;
  const int body = ((frame[1] << 8) | frame[2]) - 3;
  const int count = frame[3];
  state.Diagnose("L4Recv: body size: " + std::to_string(body) + " bytes");
  if (body > buffer_size) return kL4BufferTooSmall;
  if (body < 0) return kL4OutOfSync;
  // Only bytes the segments really carried are copied; a message that falls
  // short of its announced length is refused, never padded with stale bytes.
  int offset = std::min({body, kFirstSegmentBody, length - 4});
  std::memcpy(buffer, &frame[4], static_cast<size_t>(offset));
  for (int index = 1; index < count; ++index) {
    if (const int code = L2Recv(line, state, frame, length, timeout_ms); code != kL2Ok) return code;
    if (length < 1 || frame[0] != index) return kL4OutOfSync;
    const int part = std::min({body - offset, kNextSegmentBody, length - 1});
    std::memcpy(buffer + offset, &frame[1], static_cast<size_t>(part));
    offset += part;
  }
  if (offset != body) return kL4OutOfSync;
  received = body;
  return kL4Ok;
}

}  // namespace rz
