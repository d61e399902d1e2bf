// What the simulated card knows: its identity, the downloaded image, its
// memory, latches and running times, and how it answers each command.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "options.h"

namespace rz::sim {

class CardModel {
 public:
  using Clock = std::chrono::steady_clock;

  explicit CardModel(const Options& options, Clock::time_point started = Clock::now());

  // Handles one command message (card byte order) and returns the answer
  // message, or nothing for the commands that get no answer.
  std::optional<std::vector<uint8_t>> Handle(const std::vector<uint8_t>& request,
                                             Clock::time_point now = Clock::now());

  bool Configured() const { return configured_; }

 private:
  std::vector<uint8_t> Upload() const;
  std::vector<uint8_t> Status(Clock::time_point now) const;
  std::vector<uint8_t> Identification() const;
  std::vector<uint8_t> Latches() const;
  std::vector<uint8_t> ReadMemory(const std::vector<uint8_t>& request) const;
  uint16_t Download(const std::vector<uint8_t>& request, Clock::time_point now);
  uint16_t WriteMemory(const std::vector<uint8_t>& request);
  std::vector<uint8_t> WriteAnswer(uint16_t status) const;

  const Options& options_;
  Clock::time_point started_;
  Clock::time_point configured_at_{};
  bool configured_ = false;
  std::vector<uint8_t> image_;           // the last download message, as received
  std::vector<uint8_t> memory_;
  std::array<uint16_t, 9> latches_{};
  uint16_t configuration_errors_ = 0;
};

}  // namespace rz::sim
