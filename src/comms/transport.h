// Layer 4 of the card link: one message of up to 63236 bytes cut into layer 2
// frames (segments) and joined again on receipt.
#pragma once

#include <cstdint>
#include <string>

#include "comms/link_layer.h"

namespace rz {

inline constexpr int kFirstSegmentBody = 245;
inline constexpr int kNextSegmentBody = 248;
inline constexpr int kL4MaxBody = 65532;        // what the 16-bit length field holds
// The segment count and index travel in one byte each: no message may need
// more than 255 segments, which ends the body at 245 + 253 x 248 + 247 bytes.
inline constexpr int kL4MaxSegments = 255;
// Frames of other messages skipped while waiting for a first segment: more
// than an abandoned message can leave behind, so a line that keeps sending
// something else ends the wait instead of holding it for ever.
inline constexpr int kL4MaxSkippedFrames = kL4MaxSegments;

inline constexpr int kL4Ok = 0;
inline constexpr int kL4BufferTooSmall = -10;
inline constexpr int kL4OutOfSync = -11;

// Fixed diagnostic text of a layer 4 code (layer 2 codes are passed on).
std::string L4ResultText(int code);

// Number of segments that carry a body of `body_length` bytes.
int SegmentCount(int body_length);

// Sends one message; 0 or the code of the first segment that failed. A body
// that the segment header cannot describe (more than 255 segments, or longer
// than the length field) is refused with -999 before anything is sent.
int L4Send(ByteLine& line, LinkState& state, const uint8_t* body, int length);
// Receives one message into `buffer` (size `buffer_size`), each byte waiting
// at most `timeout_ms`. `received` is the body length on success. -10 when
// the message is larger than the buffer (nothing copied), -11 when a segment
// is out of order or the segments do not carry the announced body, or when
// more than kL4MaxSkippedFrames frames came before a first segment.
int L4Recv(ByteLine& line, LinkState& state, uint8_t* buffer, int buffer_size, int timeout_ms,
           int& received);

}  // namespace rz
