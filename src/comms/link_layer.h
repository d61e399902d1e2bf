// Layer 2 of the card link: one framed, checksummed and acknowledged block of
// at most 249 payload bytes per exchange, and the program-wide frame counter.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "comms/diagnostics.h"
#include "platform/byte_line.h"

namespace rz {

inline constexpr uint8_t kFrameStart = 0x1B;      // ESC
inline constexpr uint8_t kPcFrameKind = 0xFF;
inline constexpr int kFrameOverhead = 6;          // ESC, kind, LEN, seq, CRC
inline constexpr int kL2MaxPayload = 249;
inline constexpr int kL2MaxFrame = kL2MaxPayload + kFrameOverhead;
inline constexpr int kL2SendAttempts = 3;

// Acknowledge statuses.
inline constexpr uint8_t kAckAccepted = 0;
inline constexpr uint8_t kAckError = 1;
inline constexpr uint8_t kAckNotReady = 2;

// Result codes.
inline constexpr int kL2Ok = 0;
inline constexpr int kL2Timeout = -1;
inline constexpr int kL2ReceiveError = -2;
inline constexpr int kL2NotReady = -3;
inline constexpr int kL2OutOfSync = -4;
inline constexpr int kL2NoAcknowledge = -5;
inline constexpr int kL2CrcError = -6;
inline constexpr int kL2Failure = -999;

// Time the card gets to start its acknowledgement, and the quiet time that
// ends the drain before a send.
inline constexpr int kAckTimeoutMs = 100;
inline constexpr int kDrainTimeoutMs = 1;

// Bytes skipped while looking for a frame start before giving up with a
// time-out: a line that never stops babbling must not hold the program.
inline constexpr int kMaxSkippedBytes = 4096;

using L2Payload = std::array<uint8_t, kL2MaxPayload>;

// What the link keeps from one exchange to the next. The owner of a route
// owns it; one exchange at a time uses it.
struct LinkState {
  // Count of acknowledged frames; its low 8 bits travel as the sequence byte.
  uint32_t frame_counter = 0;
  DiagnosticSink diagnostics = WriteDiagnosticToStdout;
  void Diagnose(const std::string& line) const {
    if (diagnostics) diagnostics(line);
  }
};

// Fixed diagnostic text of a layer 2 code.
std::string L2ResultText(int code);

// Builds a data frame around `payload` (0..249 bytes) with the sequence byte;
// returns its length, or 0 when the payload is too long.
int BuildFrame(uint8_t kind, uint8_t sequence, const uint8_t* payload,
               int length, std::array<uint8_t, kL2MaxFrame>& frame);

// Sends one data frame on `line` and waits for its acknowledgement, up to
// three transmissions. Increments the frame counter on success.
int L2Send(ByteLine& line, LinkState& state, const uint8_t* payload, int length);
// Waits for one data frame (each byte at most `timeout_ms`), acknowledges it
// and copies its payload. `length` is 0 on failure. An acknowledgement that
// cannot be written fails the receive with -999: the card will send the
// frame again, and whoever gets this one must not take it for done.
int L2Recv(ByteLine& line, LinkState& state, L2Payload& buffer, int& length, int timeout_ms);

}  // namespace rz
