// Command-line options of racksim.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "machine_state.h"

namespace rz::sim {

// What the live values are: the scripted machine's, or the counting pattern
// whose words tell the rack and the poll they come from.
enum class LivePattern { kMachine, kCounting };

struct RackOptions {
  std::vector<unsigned> versions{1, 2};  // registered for TCP
  std::vector<unsigned> udp_versions;    // registered for UDP (--udp)
  std::set<int> slots;                   // slots holding a card (all 16 when empty)
  std::vector<ScriptStep> script{{0, MachineState::kSteady}};
  LivePattern pattern = LivePattern::kMachine;
  bool no_answer = false;
  bool drop = false;
  int slow_ms = 0;
  bool watch_stdin = false;
};

// Parses argv; on an error or --help fills `message` and `exit_code` (0 for
// --help, 2 for an error) and returns nullopt.
std::optional<RackOptions> ParseRackOptions(int argc, char** argv, std::string& message, int& exit_code);

}  // namespace rz::sim
