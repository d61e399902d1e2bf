// Command-line options of cardsim: the card's identity and the faults it
// plays.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rz::sim {

// A set of frame numbers (counted from 1): "3", "2-4", "5-" or lists of
// these separated by commas.
class FrameSet {
 public:
  bool Parse(const std::string& text);
  bool Contains(int64_t n) const;
  bool Empty() const { return ranges_.empty(); }

 private:
  std::vector<std::pair<int64_t, int64_t>> ranges_;
};

struct Options {
  // Identification.
  std::string serial_number = "ZS0001";
  std::array<uint16_t, 4> hardware_pn{100, 200, 300, 400};
  std::array<uint16_t, 4> software_pn{500, 600, 700, 800};
  int juc_type = 0;
  int slot_number = 2;
  int slot_assignment = 2;

  // Faults; received frames and sent frames are counted separately.
  FrameSet ignore;               // received data frames left unacknowledged
  FrameSet data_for_ack;         // received frames answered by a data frame
  int ack_status = 0;            // acknowledge status for `ack_status_frames`
  FrameSet ack_status_frames;
  FrameSet corrupt_crc;          // sent data frames with a wrong CRC
  int garbage = 0;               // bytes of noise before every sent frame
  bool out_of_order = false;     // second segment of an answer numbered 2
  std::optional<int64_t> stall_after;  // received frames before going silent
  std::optional<uint16_t> write_status;  // status word answering writes

  // Latched status words the card starts with (the nine words of a latch read).
  std::array<uint16_t, 9> latches{};

  bool baud_pacing = false;
  bool watch_stdin = false;
  bool verbose = false;
};

// Parses argv; on an error or --help prints to `message` what to show and
// returns nullopt (`exit_code` 0 for --help, 2 for an error).
std::optional<Options> ParseOptions(int argc, char** argv, std::string& message, int& exit_code);

}  // namespace rz::sim
