// The card's side of layers 2 and 4, with fault injection and line pacing.
#include "card_link.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <thread>

#include "comms/crc.h"
#include "comms/link_layer.h"
#include "comms/transport.h"

namespace rz::sim {
namespace {

constexpr uint8_t kCardFrameKind = 0x01;
constexpr int kByteTimeoutMs = 1000;  // within a frame, and for an acknowledgement
// One byte on a 9600 baud line: start bit, 8 data bits, stop bit.
constexpr std::chrono::nanoseconds kByteTime{1'000'000'000LL * 10 / 9600};

}  // namespace

// A pseudo-terminal hands over a whole frame at once, so the time a byte
// takes on a real line is computed rather than slept per byte: a byte that
// was already waiting follows the previous one on the line, a byte the card
// had to wait for starts when it arrived. Computing from these times instead
// of from the moment the card wakes up keeps late wake-ups out of the line
// time.
int CardLink::ReadByte(uint8_t& byte, int timeout_ms) {
  if (!options_.baud_pacing) return line_.ReadByte(byte, timeout_ms);
  Clock::time_point arrival = rx_empty_;
  int got = 1;
  if (lookahead_) {
    byte = *lookahead_;
    lookahead_.reset();
  } else {
    const Clock::time_point before = Clock::now();
    got = line_.ReadByte(byte, 0);
    if (got == 0) {
      rx_empty_ = before;
      got = line_.ReadByte(byte, timeout_ms);
      arrival = Clock::now();
    }
  }
  if (got == 1) rx_free_ = std::max(rx_free_, arrival) + kByteTime;
  return got;
}

// After a transmission the PC may already have answered; what is waiting now
// arrived after the input was last seen empty, and after the last byte of
// the transmission reached the PC (`written`), since the PC answers only
// what it has received: never before either.
void CardLink::NoteInputState(Clock::time_point written) {
  if (lookahead_) return;
  const Clock::time_point before = Clock::now();
  uint8_t byte = 0;
  if (line_.ReadByte(byte, 0) == 1) {
    lookahead_ = byte;
    rx_empty_ = std::max(rx_empty_, written);
  } else {
    rx_empty_ = before;
  }
}

// With pacing a transmission starts once the line is free and the frame it
// answers has arrived whole; each byte is handed over when a real line would
// have delivered it, one byte time after the previous one. A late wake-up
// delays only the bytes that are due, which then go out together: the
// schedule itself never slips.
void CardLink::Write(const uint8_t* data, size_t size) {
  if (!options_.baud_pacing) {
    line_.Write(data, size);
    return;
  }
  const Clock::time_point start = std::max(tx_free_, rx_free_);
  size_t sent = 0;
  while (sent < size) {
    const auto elapsed = Clock::now() - start;
    const size_t due = elapsed.count() <= 0
                           ? 0
                           : std::min(size, static_cast<size_t>(elapsed / kByteTime));
    if (due > sent) {
      line_.Write(data + sent, due - sent);
      sent = due;
    } else {
      std::this_thread::sleep_until(start + kByteTime * static_cast<int64_t>(sent + 1));
    }
  }
  tx_free_ = start + kByteTime * static_cast<int64_t>(size);
  NoteInputState(Clock::now());
}

void CardLink::SendGarbage() {
  std::vector<uint8_t> noise;
  for (int i = 0; i < options_.garbage; ++i) {
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    const uint8_t byte = static_cast<uint8_t>(noise_);
    noise.push_back(byte == kFrameStart ? 0x5A : byte);
  }
  Write(noise.data(), noise.size());
}

void CardLink::SendAck(uint8_t status) {
  SendGarbage();
  const uint8_t ack[3] = {kFrameStart, 0x00, status};
  Write(ack, 3);
}

bool CardLink::Stalled() const {
  return options_.stall_after && received_frames_ > *options_.stall_after;
}

std::optional<std::vector<uint8_t>> CardLink::Receive(int timeout_ms) {
  uint8_t byte = 0;
  std::array<uint8_t, 256> frame{};
  frame[0] = kFrameStart;
  if (pending_kind_) {
    frame[1] = *pending_kind_;
    pending_kind_.reset();
  } else {
    if (ReadByte(byte, timeout_ms) != 1 || byte != kFrameStart) return std::nullopt;
    if (ReadByte(frame[1], kByteTimeoutMs) != 1) return std::nullopt;
  }
  if (frame[1] == 0) {  // a stray acknowledgement: take its status and go on
    ReadByte(byte, kByteTimeoutMs);
    return std::nullopt;
  }
  if (ReadByte(frame[2], kByteTimeoutMs) != 1 || frame[2] < kFrameOverhead) return std::nullopt;
  const int total = frame[2];
  for (int i = 3; i < total; ++i) {
    if (ReadByte(frame[static_cast<size_t>(i)], kByteTimeoutMs) != 1) return std::nullopt;
  }
  // The card acts on a frame only once its last byte is in.
  if (options_.baud_pacing) std::this_thread::sleep_until(rx_free_);
  const int64_t n = ++received_frames_;
  if (options_.verbose) std::fprintf(stderr, "cardsim: frame %lld, %d bytes\n", static_cast<long long>(n), total);
  if (Stalled() || options_.ignore.Contains(n)) return std::nullopt;
  const uint16_t crc = Crc16(frame.data(), static_cast<size_t>(total - 2));
  if (crc != ((frame[static_cast<size_t>(total - 2)] << 8) | frame[static_cast<size_t>(total - 1)])) {
    if (options_.verbose) std::fprintf(stderr, "cardsim: frame %lld has a bad CRC\n", static_cast<long long>(n));
    SendAck(kAckError);
    return std::nullopt;
  }
  if (options_.data_for_ack.Contains(n)) {
    SendFrame(nullptr, 0);
    return std::nullopt;
  }
  if (options_.ack_status_frames.Contains(n)) {
    SendAck(static_cast<uint8_t>(options_.ack_status));
    if (options_.ack_status != kAckAccepted) return std::nullopt;
  } else {
    SendAck(kAckAccepted);
  }
  return TakeSegment(&frame[4], total - kFrameOverhead);
}

// Joins segments; a segment that does not continue the message in progress
// drops it.
std::optional<std::vector<uint8_t>> CardLink::TakeSegment(const uint8_t* payload, int length) {
  if (length >= 4 && payload[0] == 0) {
    message_body_ = ((payload[1] << 8) | payload[2]) - 3;
    segments_ = payload[3];
    message_.assign(payload + 4, payload + 4 + std::clamp(std::min(message_body_, length - 4), 0, kFirstSegmentBody));
    next_segment_ = 1;
  } else if (length >= 1 && segments_ > 0 && payload[0] == next_segment_) {
    const int part = std::min({message_body_ - static_cast<int>(message_.size()), length - 1, kNextSegmentBody});
    message_.insert(message_.end(), payload + 1, payload + 1 + std::max(part, 0));
    ++next_segment_;
  } else {
    segments_ = 0;
    return std::nullopt;
  }
  if (next_segment_ < segments_) return std::nullopt;
  segments_ = 0;
  if (static_cast<int>(message_.size()) != message_body_) return std::nullopt;
  return std::move(message_);
}

bool CardLink::SendFrame(const uint8_t* payload, int length) {
  std::array<uint8_t, kL2MaxFrame> frame;
  const int total = BuildFrame(kCardFrameKind, sequence_, payload, length, frame);
  if (options_.corrupt_crc.Contains(++sent_frames_)) frame[static_cast<size_t>(total - 1)] ^= 0xFF;
  SendGarbage();
  Write(frame.data(), static_cast<size_t>(total));
  return true;
}

bool CardLink::AwaitAck() {
  uint8_t byte = 0;
  for (int skipped = 0; skipped < kMaxSkippedBytes; ++skipped) {
    if (ReadByte(byte, kByteTimeoutMs) != 1) return false;
    if (byte == kFrameStart) break;
  }
  if (byte != kFrameStart || ReadByte(byte, kByteTimeoutMs) != 1) return false;
  if (byte != 0) {
    pending_kind_ = byte;
    return false;
  }
  if (ReadByte(byte, kByteTimeoutMs) != 1) return false;
  if (byte == kAckAccepted) ++sequence_;
  return byte == kAckAccepted;
}

void CardLink::Send(const std::vector<uint8_t>& body) {
  // Silent after the last frame it may take: that one gets no answer.
  if (options_.stall_after && received_frames_ >= *options_.stall_after) return;
  const int length = static_cast<int>(body.size());
  const int count = SegmentCount(length);
  std::array<uint8_t, kL2MaxPayload> segment;
  segment[0] = 0;
  segment[1] = static_cast<uint8_t>((length + 3) >> 8);
  segment[2] = static_cast<uint8_t>((length + 3) & 0xFF);
  segment[3] = static_cast<uint8_t>(count);
  int offset = std::min(length, kFirstSegmentBody);
  std::copy_n(body.begin(), offset, segment.begin() + 4);
  SendFrame(segment.data(), 4 + offset);
  // The PC does not repeat a refused segment, so neither does the card: the
  // answer ends at the first segment that is not accepted.
  if (!AwaitAck()) return;
  for (int index = 1; index < count; ++index) {
    const int part = std::min(length - offset, kNextSegmentBody);
    segment[0] = static_cast<uint8_t>(index == 1 && options_.out_of_order ? 2 : index);
    std::copy_n(body.begin() + offset, part, segment.begin() + 1);
    SendFrame(segment.data(), 1 + part);
    if (!AwaitAck()) return;
    offset += part;
  }
}

}  // namespace rz::sim
