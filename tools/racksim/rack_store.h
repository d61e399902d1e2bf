// The simulated racks: per rack address, a card model in each slot and the
// rack image downloaded to it, and the machine that gives the live values.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "../cardsim/card_model.h"
#include "../cardsim/options.h"
#include "machine_state.h"
#include "options.h"

namespace rz::sim {

class RackStore {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RackStore(const RackOptions& options, Clock::time_point started = Clock::now());

  // nullopt when the slot holds no card.
  std::optional<std::vector<int16_t>> Status(uint32_t rack, int slot);
  std::optional<std::vector<int16_t>> Identification(uint32_t rack, int slot);
  std::optional<std::vector<int16_t>> Latches(uint32_t rack, int slot);
  std::optional<std::vector<int16_t>> ReadBlock(uint32_t rack, int slot);
  std::optional<std::vector<int16_t>> Upload(uint32_t rack, int slot);
  bool Download(uint32_t rack, int slot, const std::vector<int16_t>& image);
  bool Command(uint32_t rack, int slot, uint16_t code);
  std::vector<int16_t> LiveValues(Clock::time_point now = Clock::now()) const;
  // The live values of one poll of `rack` (network order): the machine's,
  // or with the counting pattern those of the rack's next poll.
  std::vector<int16_t> PollLiveValues(uint32_t rack);

 private:
  struct Card {
    std::unique_ptr<Options> identity;
    std::unique_ptr<CardModel> model;
    std::vector<int16_t> image;  // the last rack image downloaded, or empty
  };
  Card* Find(uint32_t rack, int slot);
  // The card's answer words after its status word.
  std::optional<std::vector<int16_t>> Ask(uint32_t rack, int slot, std::vector<uint8_t> request, size_t words);

  const RackOptions& options_;
  Clock::time_point started_;
  Machine machine_;
  std::map<std::pair<uint32_t, int>, Card> cards_;
  std::map<uint32_t, int64_t> polls_;  // live-value polls per rack
};

}  // namespace rz::sim
