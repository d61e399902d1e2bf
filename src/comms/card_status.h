// Decoding of a card's status answer into its status lines and of its
// identification answer into the identification fields.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <cstddef>  // card_route.h uses size_t without including it

#include "comms/card_route.h"

namespace rz {

// The 22 words after the card's status word, in host order.
struct CardStatus {
  uint16_t global = 0;
  uint16_t hardware = 0;
  uint16_t juc = 0;
  uint16_t tasks = 0;
  uint16_t mailbox = 0;
  uint16_t configuration = 0;
  std::array<uint16_t, 4> configured_for{};  // days, hours, minutes, seconds
  uint16_t dsp_status = 0;
  uint16_t dsp_load = 0;
  std::array<uint16_t, 4> running_for{};     // days, hours, minutes, seconds
  uint16_t configuration_errors = 0;
  uint16_t crashes = 0;
  std::array<uint16_t, 4> versions{};        // micro controller, DSP, card logic, JUC logic
};

// nullopt when the answer holds fewer than 23 words.
std::optional<CardStatus> DecodeStatus(const Words& answer);
// The lines of the status list, groups separated by a line holding one blank.
std::vector<std::string> StatusLines(const CardStatus& status);

inline constexpr int kJuc4T = 0;
inline constexpr int kJuc4C = 1;
inline constexpr int kNoJuc = 8;

struct CardIdentification {
  std::string serial_number;              // up to six characters
  std::array<uint16_t, 4> hardware_pn{};
  std::array<uint16_t, 4> software_pn{};
  int juc_type = 0;                       // bits 4..7 of word 15
  int slot_number = 0;                    // bits 8..11
  int slot_assignment = 0;                // bits 12..15
};

// nullopt when the answer holds fewer than 16 words.
std::optional<CardIdentification> DecodeIdentification(const Words& answer);

// The texts of the identification window's fields. `juc_type` is empty for
// a JUC type the card does not name, so the field keeps what it showed.
struct IdentificationFields {
  std::string serial_number;
  std::string hardware_pn;
  std::string software_pn;
  std::optional<std::string> juc_type;  // empty for a type without a name
  int juc_type_code = 0;
  std::string slot_number;
  std::string slot_assignment;
};
IdentificationFields FormatIdentification(const CardIdentification& ident);

}  // namespace rz
