// The pairing rule of a DMF dual function.
#include "editors/dmf_check.h"

#include "cardcfg/code_tables.h"

#include "base/message_table.h"
#include "base/messages.h"
#include "cardcfg/units.h"

namespace rz {
namespace {

constexpr int kMsgFirstOutputsUnused = 662;
constexpr int kMsgUnitsDiffer = 663;
constexpr int kMsgDetectionNotRms = 664;

std::optional<int> Refuse(int message, bool show_messages) {
  if (show_messages) ShowMessage(kZducMessages, message);
  return std::nullopt;
}

}  // namespace

std::optional<int> DmfUnitClass(CardConfig& config, int pair, bool show_messages) {
  if (pair < 0 || pair >= kDualChannels) return std::nullopt;
  const ProcOutput& a = config.vib_proc[2 * pair].out[0];
  const ProcOutput& b = config.vib_proc[2 * pair + 1].out[0];
  if (!a.used || !b.used) return Refuse(kMsgFirstOutputsUnused, show_messages);
  if (DetectionClassOf(a.detection, KindIndexOfSingle(config.vib_proc[2 * pair].kind)) != 2 ||
      DetectionClassOf(b.detection, KindIndexOfSingle(config.vib_proc[2 * pair + 1].kind)) != 2) {
    return Refuse(kMsgDetectionNotRms, show_messages);
  }
  const int unit_class = UnitClassOf(a.unit);
  // Units of no class (user-defined, angle) cannot be compared, so they
  // never make a pair.
  if (unit_class == kNoClass || UnitClassOf(b.unit) != unit_class) {
    return Refuse(kMsgUnitsDiffer, show_messages);
  }
  config.dual_proc[pair].out[0].unit = a.unit;
  return unit_class;
}

}  // namespace rz
