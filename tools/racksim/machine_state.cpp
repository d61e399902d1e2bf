// The simulated machine's states and the live values they give.
#include "machine_state.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace rz::sim {
namespace {

// The output word for a value of 1.0 of full scale.
constexpr double kFullScale = 16383;

// Output value as a fraction of full scale, with a small ripple so that the
// values move; each slot and group ripples in its own phase.
double Ripple(int slot, int group, double seconds) {
  // The ripple swings between -0.02 and +0.02 of full scale.
  return 0.02 * std::sin(seconds * 0.7 + slot * 1.3 + group * 0.9);
}

}  // namespace

// Names match exactly and are case-sensitive; any other name gives nullopt.
std::optional<MachineState> ParseMachineState(const std::string& name) {
  if (name == "stopped") return MachineState::kStopped;
  if (name == "runup") return MachineState::kRunUp;
  if (name == "steady") return MachineState::kSteady;
  if (name == "alarm") return MachineState::kAlarm;
  if (name == "fault") return MachineState::kFault;
  return std::nullopt;
}

// Each line is "SECONDS STATE", and '#' starts a comment. Times must be non-negative and never
// decrease; equal times are allowed. The first bad line or an empty script gives nullopt and sets
// `error`. For example, "0 stopped\n5 runup # start" gives two steps.
std::optional<std::vector<ScriptStep>> ParseScript(const std::string& text, std::string& error) {
  std::vector<ScriptStep> steps;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    double at = 0;
    std::string name, extra;
    if (!(fields >> at)) {
      // Blank or whitespace-only lines, including ones left after removing a comment, are skipped;
      // any other line without a leading number fails.
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      error = "line " + std::to_string(number) + ": no time";
      return std::nullopt;
    }
    const auto state = (fields >> name) ? ParseMachineState(name) : std::nullopt;
    if (!state || (fields >> extra) || at < 0 || (!steps.empty() && at < steps.back().at_seconds)) {
      error = "line " + std::to_string(number) + ": expected increasing SECONDS and one of stopped, runup, steady, alarm, fault";
      return std::nullopt;
    }
    steps.push_back({at, *state});
  }
  if (steps.empty()) {
    error = "the script holds no step";
    return std::nullopt;
  }
  return steps;
}

// An empty script means steady from time 0.
Machine::Machine(std::vector<ScriptStep> script) : script_(std::move(script)) {
  if (script_.empty()) script_.push_back({0, MachineState::kSteady});
}

// Picks the last step whose time has been reached, so with equal times the later step wins. Before
// the first step's time, the first step applies.
MachineState Machine::StateAt(double seconds, double* entered) const {
  const ScriptStep* current = &script_.front();
  for (const ScriptStep& step : script_) {
    if (step.at_seconds <= seconds) current = &step;
  }
  if (entered) *entered = current->at_seconds;
  return current->state;
}

std::array<int16_t, kSlotBlockWords> Machine::SlotBlock(int slot, double seconds) const {
  std::array<int16_t, kSlotBlockWords> block{};
  double entered = 0;
  const MachineState state = StateAt(seconds, &entered);
  double speed = kNominalRpm;   // rpm
  double level = 0.30;          // of full scale
  uint16_t flags = 0;
  switch (state) {
    case MachineState::kStopped:
      speed = 0;
      level = 0.01;
      break;
    case MachineState::kRunUp: {
      // At half of kRunUpSeconds after entering run-up, the speed is half of nominal and the level
      // is 0.05 + 0.125 = 0.175.
      const double share = std::clamp((seconds - entered) / kRunUpSeconds, 0.0, 1.0);
      speed = kNominalRpm * share;
      level = 0.05 + 0.25 * share;
      break;
    }
    case MachineState::kSteady:
      break;
    case MachineState::kAlarm: {
      // Over the alert level, and over the danger level for 3 s of every 10.
      const bool peak = std::fmod(seconds - entered, 10.0) >= 7.0;
      level = peak ? 0.97 : 0.88;
      flags = peak ? (kFlagDanger | kFlagAlert) : kFlagAlert;
      break;
    }
    case MachineState::kFault:
      level = 0;
      flags = kFlagNotOk;
      break;
  }
  for (int group = 0; group < 6; ++group) {
    // A fault gives 0 without ripple; other states are clamped to 0..1. For example, steady 0.30 +
    // 0.02 gives lround(0.32 * 16383) = 5243.
    const double value = state == MachineState::kFault ? 0 : std::clamp(level + Ripple(slot, group, seconds), 0.0, 1.0);
    const auto word = static_cast<int16_t>(std::lround(value * kFullScale));
    // Six groups of 8 words: word 0 is the level, word 1 is half of it, word 4 holds the flags and
    // word 5 the flags without danger. The other words stay zero.
    block[8 * group] = word;
    block[8 * group + 1] = static_cast<int16_t>(word / 2);
    block[8 * group + 4] = static_cast<int16_t>(flags);
    block[8 * group + 5] = static_cast<int16_t>(flags & ~kFlagDanger);
  }
  for (int input = 0; input < 2; ++input) {
    // The two speed inputs take words 48 and 51, and their not-OK status takes words 50 and 53.
    block[48 + 3 * input] = static_cast<int16_t>(std::lround(speed));
    block[50 + 3 * input] = static_cast<int16_t>(state == MachineState::kFault ? kFlagNotOk : 0);
  }
  return block;
}

}  // namespace rz::sim
