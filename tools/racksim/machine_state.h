// The machine behind a simulated rack: a sequence of states in time (run-up,
// steady running, alarm excursions, sensor faults) and the live values of a
// rack's slots in each.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rz::sim {

enum class MachineState { kStopped, kRunUp, kSteady, kAlarm, kFault };

std::optional<MachineState> ParseMachineState(const std::string& name);

// One step of a script: from `at_seconds` on, the machine is in `state`.
struct ScriptStep {
  double at_seconds = 0;
  MachineState state = MachineState::kSteady;
};

// A script file holds one step a line, "SECONDS STATE" (states: stopped,
// runup, steady, alarm, fault); '#' starts a comment. nullopt and `error`
// set when a line cannot be read.
std::optional<std::vector<ScriptStep>> ParseScript(const std::string& text, std::string& error);

// Status flag bits of a live value.
inline constexpr uint16_t kFlagDanger = 0x0001;
inline constexpr uint16_t kFlagAlert = 0x0002;
inline constexpr uint16_t kFlagNotOk = 0x0010;

inline constexpr int kNominalRpm = 3000;
inline constexpr double kRunUpSeconds = 30;
inline constexpr size_t kSlotBlockWords = 66;
inline constexpr size_t kRackSlots = 16;
inline constexpr int kFirstRackSlot = 3;

class Machine {
 public:
  explicit Machine(std::vector<ScriptStep> script);

  // The state at `seconds` after the start and the time it was entered.
  MachineState StateAt(double seconds, double* entered = nullptr) const;

  // The 66 words of the slot block of `slot` at `seconds`: function groups
  // of 8 words (outputs at words 0 and 1, their flags at 4 and 5), speed
  // inputs at 48 + 3i (value, 0, flags).
  std::array<int16_t, kSlotBlockWords> SlotBlock(int slot, double seconds) const;

 private:
  std::vector<ScriptStep> script_;
};

}  // namespace rz::sim
