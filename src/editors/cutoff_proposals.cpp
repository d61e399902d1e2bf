// The cutoff ratio rule of a band filter.
#include "editors/cutoff_proposals.h"

#include <cmath>

#include "cardcfg/code_tables.h"
#include "cardcfg/units.h"

namespace rz {
namespace {

constexpr double kStepHz = 0.2;
constexpr double kLimitAfterDoubleIntegration = 100.0;
constexpr double kLimit = 500.0;

bool Same(double a, double b) { return std::fabs(a - b) < 1e-6; }

// The value as the dialog shows it ("%.1lf"), so the store takes what the
// user saw, not a value a rounding step away.
double Shown(double hz) { return std::round(hz * 10.0) / 10.0; }

// One word step is 0.2 Hz, so the word is Hz x 5; the 1e-9 keeps e.g. 12.6 at 63 when the product
// comes out just under it.
int32_t Word(double hz) { return static_cast<int32_t>(Shown(hz) * 5.0 + 1e-9); }

}  // namespace

double CutoffRatioLimit(const CardConfig& config, int channel) {
  const VibProcessing& function = config.vib_proc[channel];
  const int input = function.input;
  // An input index outside the vibration inputs gets the general limit.
  if (input < 0 || input >= kVibChannels) return kLimit;
  if (UnitClassOf(config.vib_input[input].unit) != kAccelerationClass) return kLimit;
  for (const ProcOutput& out : function.out) {
    if (out.used && UnitClassOf(out.unit) == kDisplacementClass) {
      return kLimitAfterDoubleIntegration;
    }
  }
  return kLimit;
}

std::optional<CutoffProposal> ProposeCutoffs(const CardConfig& config, int channel) {
  if (channel < 0 || channel >= kVibChannels) return std::nullopt;
  const VibProcessing& function = config.vib_proc[channel];
  const int kind = KindIndexOfSingle(function.kind);
  if (kind != kKindBABB && kind != kKindBBP) return std::nullopt;
  // A zero word counts as unset and would divide by zero at the ratio test.
  if (function.filter[0] == 0 || function.filter[1] == 0) return std::nullopt;
  CutoffProposal proposal;
  proposal.limit = CutoffRatioLimit(config, channel);
  proposal.low_hz = function.filter[0] * kStepHz;
  proposal.high_hz = function.filter[1] * kStepHz;
  // Example: words 5 and 3000 give 1.0 and 600.0 Hz; 600 > 500 with an unintegrated input, so a
  // proposal is made.
  if (proposal.high_hz / proposal.low_hz <= proposal.limit) return std::nullopt;
  // For that example: new high 500.0 Hz, new low 600 / 500 = 1.2 Hz.
  proposal.new_high_hz = proposal.limit * proposal.low_hz;
  if (Same(Shown(proposal.new_high_hz), proposal.high_hz)) proposal.new_high_hz -= kStepHz;
  proposal.new_low_hz = proposal.high_hz / proposal.limit;
  if (Same(Shown(proposal.new_low_hz), proposal.low_hz)) proposal.new_low_hz += kStepHz;
  return proposal;
}

void StoreCutoffs(CardConfig& config, int channel, double low_hz, double high_hz) {
  VibProcessing& function = config.vib_proc[channel];
  const int32_t low = Word(low_hz);
  const int32_t high = Word(high_hz);
  // The stale mark is set only when a word really changes, so storing the same pair again leaves
  // the coefficients as they are.
  if (function.filter[0] != low || function.filter[1] != high) config.coef_stale[channel] = 1;
  function.filter[0] = low;
  function.filter[1] = high;
}

}  // namespace rz
