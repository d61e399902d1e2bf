// Layer 2 of the card link: frames, CRC, acknowledgements, frame counter.
#include "comms/link_layer.h"

#include <cstring>

#include "comms/crc.h"

namespace rz {
namespace {

// Reads one byte within `timeout_ms`.
bool ReadOne(ByteLine& line, uint8_t& byte, int timeout_ms) {
  return line.Read(&byte, 1, timeout_ms) == kLineOk;
}

// Discards what is left on the line from earlier exchanges (unread answers,
// rejected segments) so that the next acknowledgement is really ours.
void Drain(ByteLine& line) {
  uint8_t byte;
  for (int i = 0; i < kMaxSkippedBytes && ReadOne(line, byte, kDrainTimeoutMs); ++i) {
  }
}

// Skips bytes until a frame start; the time-out is re-armed for every byte.
bool FindFrameStart(ByteLine& line, int timeout_ms) {
  uint8_t byte;
  for (int i = 0; i < kMaxSkippedBytes; ++i) {
    if (!ReadOne(line, byte, timeout_ms)) return false;
    if (byte == kFrameStart) return true;
  }
  return false;
}

int AwaitAcknowledge(ByteLine& line, int frame_length) {
  // The driver may hand the frame to the line before its last byte has left;
  // the card cannot answer earlier than that.
  uint8_t byte;
  if (!ReadOne(line, byte, kAckTimeoutMs + line.WireTimeMs(frame_length))) return kL2Timeout;
  if (byte != kFrameStart && !FindFrameStart(line, kAckTimeoutMs)) return kL2Timeout;
  if (!ReadOne(line, byte, kAckTimeoutMs)) return kL2Timeout;
  if (byte != 0) return kL2NoAcknowledge;
  if (!ReadOne(line, byte, kAckTimeoutMs)) return kL2Timeout;
  switch (byte) {
    case kAckAccepted: return kL2Ok;
    case kAckError: return kL2ReceiveError;
    case kAckNotReady: return kL2NotReady;
    default: return kL2Failure;
  }
}

bool SendAck(ByteLine& line, uint8_t status) {
  const uint8_t ack[3] = {kFrameStart, 0x00, status};
  return line.WriteAll(ack, 3) == kLineOk;
}

int Report(const LinkState& state, const char* who, int code) {
  if (code != kL2Ok) state.Diagnose(std::string(who) + ": " + L2ResultText(code));
  return code;
}

}  // namespace

std::string L2ResultText(int code) {
  switch (code) {
    case kL2Ok: return "Layer 2 message OK";
    case kL2Timeout: return "Layer 2 message timeout";
    case kL2ReceiveError: return "Layer 2 message receive error";
    case kL2NotReady: return "Layer 2 message receiver not ready";
    case kL2OutOfSync: return "Layer 2 message out-of-sync";
    case kL2NoAcknowledge: return "Layer 2 message no acknowledge received";
    case kL2CrcError: return "Layer 2 message CRC error";
    default: return "Layer 2 communications failure";
  }
}

int BuildFrame(uint8_t kind, uint8_t sequence, const uint8_t* payload,
               int length, std::array<uint8_t, kL2MaxFrame>& frame) {
  if (length < 0 || length > kL2MaxPayload) return 0;
  const int total = length + kFrameOverhead;
  frame[0] = kFrameStart;
  frame[1] = kind;
  frame[2] = static_cast<uint8_t>(total);
  frame[3] = sequence;
  if (length > 0) std::memcpy(&frame[4], payload, static_cast<size_t>(length));
  const uint16_t crc = Crc16(frame.data(), static_cast<size_t>(total - 2));
  frame[static_cast<size_t>(total - 2)] = static_cast<uint8_t>(crc >> 8);
  frame[static_cast<size_t>(total - 1)] = static_cast<uint8_t>(crc & 0xFF);
  return total;
}

int L2Send(ByteLine& line, LinkState& state, const uint8_t* payload, int length) {
  std::array<uint8_t, kL2MaxFrame> frame;
  const int total = BuildFrame(kPcFrameKind, static_cast<uint8_t>(state.frame_counter),
                               payload, length, frame);
  if (total == 0) return Report(state, "L2Send", kL2Failure);
  Drain(line);
  int code = kL2Failure;
  for (int attempt = 0; attempt < kL2SendAttempts; ++attempt) {
    if (line.WriteAll(frame.data(), total) != kLineOk) return Report(state, "L2Send", kL2Failure);
    code = AwaitAcknowledge(line, total);
    if (code == kL2Ok) {
      ++state.frame_counter;
      return kL2Ok;
    }
  }
  return Report(state, "L2Send", code);
}

int L2Recv(ByteLine& line, LinkState& state, L2Payload& buffer, int& length, int timeout_ms) {
  length = 0;
  if (!FindFrameStart(line, timeout_ms)) return Report(state, "L2Recv", kL2Timeout);
  std::array<uint8_t, 256> frame;
  frame[0] = kFrameStart;
  if (!ReadOne(line, frame[1], timeout_ms)) return Report(state, "L2Recv", kL2Timeout);
  if (frame[1] == 0) return Report(state, "L2Recv", kL2OutOfSync);
  if (line.Read(&frame[2], 2, timeout_ms) != kLineOk) return Report(state, "L2Recv", kL2Timeout);
  const int total = frame[2];
  if (line.Read(&frame[4], total - 4, timeout_ms) != kLineOk) {
    return Report(state, "L2Recv", kL2Timeout);
  }
  // A frame shorter than its own header and CRC cannot be good, whatever its
  // CRC bytes say: it is refused like a corrupted one.
  const bool crc_ok =
      total >= kFrameOverhead &&
      Crc16(frame.data(), static_cast<size_t>(total - 2)) ==
          ((frame[static_cast<size_t>(total - 2)] << 8) | frame[static_cast<size_t>(total - 1)]);
  if (!crc_ok) {
    if (!SendAck(line, kAckError)) return Report(state, "L2Recv", kL2Failure);
    return Report(state, "L2Recv", kL2CrcError);
  }
  if (!SendAck(line, kAckAccepted)) return Report(state, "L2Recv", kL2Failure);
  length = total - kFrameOverhead;
  std::memcpy(buffer.data(), &frame[4], static_cast<size_t>(length));
  return kL2Ok;
}

}  // namespace rz
