// The consistency check before a download, and the slot check.
#include "comms/check_config.h"

#include "base/messages.h"
#include "base/privilege_level.h"
#include "cardcfg/code_tables.h"
#include "cardcfg/output_ranges.h"
#include "cardcfg/units.h"

namespace rz {
namespace {

// Every ShowMessage call in this file looks its message number up in this table.
constexpr char kTable[] = "ZDUCMessages";

// Allows only two downward chains: acceleration input with velocity output, and acceleration or
// velocity input with displacement output. Any other pair of different classes is refused.
bool BandFilterAllows(int e, int f) {
  return (f == kVelocityClass && e == kAccelerationClass) ||
         (f == kDisplacementClass && (e == kAccelerationClass || e == kVelocityClass));
}

// Whether output `o` (0-based) of a function of `kind` may measure another
// quantity (class f) than its input (class e).
bool MixedUnitsAllowed(int kind, int o, int e, int f) {
  // Kinds without a case here never allow a mixed output. NB and NBFS allow any class on their
  // second output (o == 1) and the band-filter pairs on the others. RS allows only a displacement
  // input with a velocity first output.
  switch (kind) {
    case kKindBABB: case kKindBBP: return BandFilterAllows(e, f);
    case kKindNB: case kKindNBFS: return o == 1 || BandFilterAllows(e, f);
    case kKindRS: return o == 0 && f == kVelocityClass && e == kDisplacementClass;
    default: return false;
  }
}

int InputUnit(const CardConfig& config, const VibProcessing& function) {
  // An input index outside 0..kVibChannels-1 falls back to channel 0, so the vib_input lookup
  // stays in bounds. InputUnitName repeats the same fallback, so the name shown matches the unit
  // that was checked.
  const int input = function.input >= 0 && function.input < kVibChannels ? function.input : 0;
  return config.vib_input[input].unit;
}

std::string InputUnitName(const CardConfig& config, const VibProcessing& function) {
  const int input = function.input >= 0 && function.input < kVibChannels ? function.input : 0;
  return VibInputUnitName(config, input);
}

bool CheckSingleUnits(const CardConfig& config) {
  bool ok = true;
  for (int v = 0; v < kVibChannels; ++v) {
    const VibProcessing& function = config.vib_proc[v];
    const int kind = KindIndexOfSingle(function.kind);
    if (kind == kKindNone) continue;
    const int e = UnitClassOf(InputUnit(config, function));
    for (int o = 0; o < kOutputsPerChannel; ++o) {
      if (!function.out[o].used) continue;
      const int f = UnitClassOf(function.out[o].unit);
      if (e == f || MixedUnitsAllowed(kind, o, e, f)) continue;
      // Channel and output are reported 1-based: channel index 2 with output index 0 shows as 3
      // and 1. The loops go on after a mismatch, so every mismatch gets its own message.
      ShowMessage(kTable, 528, v + 1, o + 1, InputUnitName(config, function),
                  OutputUnitName(config, v, o));
      ok = false;
    }
  }
  return ok;
}

// Dual channel d pairs single channels 2d and 2d+1; d = 1 uses vib_proc[2] and vib_proc[3]. A
// missing first output ends with message 662. Otherwise the unit test (663) and the detection test
// (664) both run, so both messages can appear.
bool CheckDmf(const CardConfig& config, int d) {
  const VibProcessing& a = config.vib_proc[2 * d];
  const VibProcessing& b = config.vib_proc[2 * d + 1];
  const ProcOutput& dual = config.dual_proc[d].out[0];
  if (!a.out[0].used || !b.out[0].used) {
    ShowMessage(kTable, 662);
    return false;
  }
  bool ok = true;
  const int unit_class = UnitClassOf(a.out[0].unit);
  if (UnitClassOf(b.out[0].unit) != unit_class || UnitClassOf(dual.unit) != unit_class) {
    ShowMessage(kTable, 663);
    ok = false;
  }
  if (DetectionClassOf(a.out[0].detection, KindIndexOfSingle(a.kind)) != 2 ||
      DetectionClassOf(b.out[0].detection, KindIndexOfSingle(b.kind)) != 2 ||
      DetectionClassOf(dual.detection, kKindDMF) != 2) {
    ShowMessage(kTable, 664);
    ok = false;
  }
  return ok;
}

bool CheckDualUnits(const CardConfig& config) {
  bool ok = true;
  for (int d = 0; d < kDualChannels; ++d) {
    const DualProcessing& function = config.dual_proc[d];
    const int kind = KindIndexOfDual(function.kind);
    if (kind == kKindNone || !function.out[0].used) continue;
    // SMAX and AS outputs are not compared with the units of their inputs.
    if (kind == kKindSMAX || kind == kKindAS) continue;
    if (kind == kKindDMF) {
      // CheckDmf is written first, so it still runs and shows its messages after an earlier
      // failure. Writing ok && CheckDmf would skip it once ok is false.
      ok = CheckDmf(config, d) && ok;
      continue;
    }
    const VibProcessing& a = config.vib_proc[2 * d];
    const VibProcessing& b = config.vib_proc[2 * d + 1];
    const int f = UnitClassOf(function.out[0].unit);
    // The output class must equal the input class of both paired channels. Message 533 names the
    // channels 1-based, as 2d+1 and 2d+2.
    if (f == UnitClassOf(InputUnit(config, a)) && f == UnitClassOf(InputUnit(config, b))) continue;
    ShowMessage(kTable, 533, 2 * d + 1, 2 * d + 2, InputUnitName(config, a),
                InputUnitName(config, b), DualOutputUnitName(config, d));
    ok = false;
  }
  return ok;
}

}  // namespace

int CheckConfig(CardConfig& config, bool* modified) {
  // Both unit checks run before their results are combined, so the user sees every unit message
  // from a single check.
  const bool single_ok = CheckSingleUnits(config);
  const bool dual_ok = CheckDualUnits(config);
  bool lowered = false;
  for (int v = 0; v < kVibChannels; ++v) {
    for (int o = 0; o < kOutputsPerChannel; ++o) {
      // CheckAdaptiveFactors comes first in the ||, so it runs for every used output, even after
      // an earlier one was lowered.
      if (config.vib_proc[v].out[o].used) lowered = CheckAdaptiveFactors(config, v, o) || lowered;
    }
  }
  if (lowered && modified) *modified = true;
  // Lowered factors never make the result 1; only the two unit checks decide it.
  return single_ok && dual_ok ? 0 : 1;
}

bool CheckSlot(CardConfig& config, CardRoute& route) {
  Words ident;
  // A failed read, or an answer shorter than kIdentAnswerWords, stops the download before
  // ident[15] is read.
  if (route.ReadIdentification(ident) != 0 || ident.size() < kIdentAnswerWords) {
    ShowMessage(kTable, 197);
    return false;
  }
  const int record_slot = config.slot_number;
  const int card_slot = ident[15] >> 8 & 0xF;
  const int assignment = ident[15] >> 12 & 0xF;
  // For example, record 3, card slot 3 and assignment 3 pass silently. Record 2 with card slot and
  // assignment 5 shows 512 and then goes on to the privilege test and the question.
  if (record_slot == card_slot && card_slot == assignment) return true;
  ShowMessage(kTable, 512, record_slot, assignment, card_slot);
  // When the card's slot and its assignment disagree, changing the record cannot settle it, so the
  // download stops.
  if (card_slot != assignment) {
    ShowMessage(kTable, 514);
    return false;
  }
  // Only a privilege level above kUser may change the record's slot.
  if (CurrentPrivilegeLevel() <= kUser) {
    ShowMessage(kTable, 525);
    return false;
  }
  const std::string question =
      MessageOr(kTable, 526, "Set the slot of the configuration to the card's slot %d?", card_slot);
  // Yes copies the card's slot into the record. No keeps the record's slot but still lets the
  // download go on. Cancel, the default button, or any other answer shows 513 and stops.
  switch (Prompt(question, std::nullopt, ButtonSet::kYesNoCancel, Button::kCancel)) {
    case Button::kYes:
      config.slot_number = card_slot;
      return true;
    case Button::kNo:
      return true;
    default:
      ShowMessage(kTable, 513);
      return false;
  }
}

}  // namespace rz
