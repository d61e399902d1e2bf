// Layer 2 of the card link: frames, CRC, acknowledgements, frame counter.
#include "comms/link_layer.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "comms/crc.h"
#include "platform/serial_port.h"

namespace rz {
namespace {

std::atomic<uint32_t> frame_counter{0};

// Reads one byte with the port's current time-out.
bool ReadOne(int port, uint8_t& byte) { return ReadBytes(port, &byte, 1) == kPortOk; }

// Discards what is left on the line from earlier exchanges (unread answers,
// rejected segments) so that the next acknowledgement is really ours.
void Drain(int port) {
  SetReadTimeout(port, kDrainTimeoutMs);
  uint8_t byte;
  for (int i = 0; i < kMaxSkippedBytes && ReadOne(port, byte); ++i) {
  }
}

// Skips bytes until a frame start; the time-out is re-armed for every byte.
bool FindFrameStart(int port) {
  uint8_t byte;
  for (int i = 0; i < kMaxSkippedBytes; ++i) {
    if (!ReadOne(port, byte)) return false;
    if (byte == kFrameStart) return true;
  }
  return false;
}

int AwaitAcknowledge(int port, int frame_length) {
  // The driver may hand the frame to the line before its last byte has left;
  // the card cannot answer earlier than that.
  SetReadTimeout(port, kAckTimeoutMs + WireTimeMs(port, frame_length));
  uint8_t byte;
  if (!ReadOne(port, byte)) return kL2Timeout;
  SetReadTimeout(port, kAckTimeoutMs);
  if (byte != kFrameStart && !FindFrameStart(port)) return kL2Timeout;
  if (!ReadOne(port, byte)) return kL2Timeout;
  if (byte != 0) return kL2NoAcknowledge;
  if (!ReadOne(port, byte)) return kL2Timeout;
  switch (byte) {
    case kAckAccepted: return kL2Ok;
    case kAckError: return kL2ReceiveError;
    case kAckNotReady: return kL2NotReady;
    default: return kL2Failure;
  }
}

void SendAck(int port, uint8_t status) {
  const uint8_t ack[3] = {kFrameStart, 0x00, status};
  WriteBytes(port, ack, 3);
}

int Report(const char* who, int code) {
  if (code != kL2Ok) std::printf("%s: %s\n", who, L2ResultText(code).c_str());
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

int L2Send(int port, const uint8_t* payload, int length) {
  std::array<uint8_t, kL2MaxFrame> frame;
  const int total = BuildFrame(kPcFrameKind, static_cast<uint8_t>(frame_counter.load()),
                               payload, length, frame);
  if (total == 0) return Report("L2Send", kL2Failure);
  Drain(port);
  int code = kL2Failure;
  for (int attempt = 0; attempt < kL2SendAttempts; ++attempt) {
    if (WriteBytes(port, frame.data(), total) != kPortOk) return Report("L2Send", kL2Failure);
    code = AwaitAcknowledge(port, total);
    if (code == kL2Ok) {
      ++frame_counter;
      return kL2Ok;
    }
  }
  return Report("L2Send", code);
}

int L2Recv(int port, L2Payload& buffer, int& length, int timeout_ms) {
  length = 0;
  SetReadTimeout(port, timeout_ms);
  if (!FindFrameStart(port)) return Report("L2Recv", kL2Timeout);
  std::array<uint8_t, 256> frame;
  frame[0] = kFrameStart;
  if (!ReadOne(port, frame[1])) return Report("L2Recv", kL2Timeout);
  if (frame[1] == 0) return Report("L2Recv", kL2OutOfSync);
  if (ReadBytes(port, &frame[2], 2) != kPortOk) return Report("L2Recv", kL2Timeout);
  const int total = frame[2];
  if (ReadBytes(port, &frame[4], total - 4) != kPortOk) return Report("L2Recv", kL2Timeout);
  // A frame shorter than its own header and CRC cannot be good, whatever its
  // CRC bytes say: it is refused like a corrupted one.
  const bool crc_ok =
      total >= kFrameOverhead &&
      Crc16(frame.data(), static_cast<size_t>(total - 2)) ==
          ((frame[static_cast<size_t>(total - 2)] << 8) | frame[static_cast<size_t>(total - 1)]);
  if (!crc_ok) {
    SendAck(port, kAckError);
    return Report("L2Recv", kL2CrcError);
  }
  SendAck(port, kAckAccepted);
  length = total - kFrameOverhead;
  std::memcpy(buffer.data(), &frame[4], static_cast<size_t>(length));
  return kL2Ok;
}

uint32_t L2FrameCounter() { return frame_counter.load(); }

}  // namespace rz
