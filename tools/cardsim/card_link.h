// The card's side of the serial link: receives framed command segments,
// acknowledges them, and sends answers segment by segment, playing the
// faults and the line timing the options ask for.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "options.h"
#include "platform/pseudo_terminal.h"

namespace rz::sim {

class CardLink {
 public:
  CardLink(PseudoTerminal& line, const Options& options) : line_(line), options_(options) {}

  // Waits up to `timeout_ms` for the next complete command message; nullopt
  // when none is complete yet (a frame may have been handled meanwhile).
  std::optional<std::vector<uint8_t>> Receive(int timeout_ms);
  // Sends an answer message as segments, each awaiting its acknowledgement.
  void Send(const std::vector<uint8_t>& body);

 private:
  using Clock = std::chrono::steady_clock;

  int ReadByte(uint8_t& byte, int timeout_ms);
  void NoteInputState(Clock::time_point written);
  void Write(const uint8_t* data, size_t size);
  void SendGarbage();
  void SendAck(uint8_t status);
  bool SendFrame(const uint8_t* payload, int length);
  bool AwaitAck();
  bool Stalled() const;
  std::optional<std::vector<uint8_t>> TakeSegment(const uint8_t* payload, int length);

  PseudoTerminal& line_;
  const Options& options_;
  int64_t received_frames_ = 0;
  int64_t sent_frames_ = 0;
  uint8_t sequence_ = 0;
  // The kind byte of a data frame that arrived where an acknowledgement was
  // awaited: the PC has moved on, and this frame is the next to take.
  std::optional<uint8_t> pending_kind_;
  // Reassembly of the message in progress.
  std::vector<uint8_t> message_;
  int message_body_ = 0;
  int segments_ = 0;
  int next_segment_ = 0;
  // With baud pacing: when the last byte received and the last byte sent
  // have left the line (the two directions are separate wires), and the
  // last moment the input was seen empty, which bounds when a byte that was
  // found waiting can have arrived.
  Clock::time_point rx_free_{};
  Clock::time_point tx_free_{};
  Clock::time_point rx_empty_ = Clock::now();
  // A byte taken from the input to learn whether it was empty.
  std::optional<uint8_t> lookahead_;
  uint32_t noise_ = 0x2545F491;
};

}  // namespace rz::sim
