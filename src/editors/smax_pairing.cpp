// The SMAX pairing check of the two inputs of a dual function.
#include "editors/smax_pairing.h"

#include <optional>
#include <string>

#include "base/message_table.h"
#include "base/messages.h"
#include "cardcfg/code_tables.h"
#include "cardcfg/sensitivity.h"

namespace rz {
namespace {

constexpr int kMsgUnitReason = 167;
constexpr int kMsgTransmissionReason = 175;
constexpr int kMsgSensitivityReason = 174;
constexpr int kMsgDynamicReason = 173;
constexpr int kMsgPairMismatch = 386;   // reason, input A, input B, function, function, kind
constexpr int kMsgInputMismatch = 387;  // reason, input A, input B, kind
constexpr int kMsgSetPointsDiffer = 480;
// Bounds on the ratio a/b of sensitivities and of dynamics; the upper bound is close to 1/0.9.
constexpr double kRatioLow = 0.89;
constexpr double kRatioHigh = 1.1111111;
constexpr double kDynamicHighAtChoice = 1.1;
// The product window lies close to 0.99..1/0.99, far tighter than either ratio's.
constexpr double kProductLow = 0.99;
constexpr double kProductHigh = 1.01010101;

struct Refusal {
  int message;
  std::string reason;
};

// An empty fallback leaves the reason blank when the message is missing.
std::string Reason(int number) { return MessageOr(kZducMessages, number, ""); }

double Sensitivity(const VibInput& input) {
  return DecodeSensitivity(input.sens_mantissa, input.sens_exponent, input.transmission);
}

// A zero denominator counts as out of range, so an input b with zero sensitivity or zero dynamic
// is always refused.
bool RatioWithin(double a, double b, double low, double high) {
  if (b == 0.0) return false;
  const double ratio = a / b;
  return ratio >= low && ratio <= high;
}

std::optional<Refusal> Compare(const VibInput& a, const VibInput& b, SmaxMoment moment) {
  // Built up front so both orders of the first two steps share the same reason texts.
  const Refusal unit{kMsgPairMismatch, Reason(kMsgUnitReason)};
  const Refusal transmission{kMsgPairMismatch, Reason(kMsgTransmissionReason)};
  if (moment == SmaxMoment::kKindChosen) {
    // At the choice every reason of the first four steps shows 387.
    if (a.transmission != b.transmission) return Refusal{kMsgInputMismatch, transmission.reason};
    if (a.unit != b.unit) return Refusal{kMsgInputMismatch, unit.reason};
  } else {
    // On closing the input editor, unit and transmission refusals keep message 386 with the
    // function numbers.
    if (a.unit != b.unit) return unit;
    if (a.transmission != b.transmission) return transmission;
  }
  const double sens_a = Sensitivity(a);
  const double sens_b = Sensitivity(b);
  if (!RatioWithin(sens_a, sens_b, kRatioLow, kRatioHigh)) {
    return Refusal{kMsgInputMismatch, Reason(kMsgSensitivityReason)};
  }
  const double dynamic_high =
      moment == SmaxMoment::kKindChosen ? kDynamicHighAtChoice : kRatioHigh;
  if (!RatioWithin(a.signal_dynamic, b.signal_dynamic, kRatioLow, dynamic_high)) {
    return Refusal{kMsgInputMismatch, Reason(kMsgDynamicReason)};
  }
  // Catches pairs that pass each ratio alone: sensitivities 10 and 10.5 with equal dynamics give
  // 0.952, inside 0.89..1.111, but the product ratio 0.952 fails here and shows 386 with "dynamic
  // X sensitivity".
  if (!RatioWithin(sens_a * a.signal_dynamic, sens_b * b.signal_dynamic, kProductLow,
                   kProductHigh)) {
    return Refusal{kMsgPairMismatch, FormatMessage(std::string("%s X %s"),
                                                   Reason(kMsgDynamicReason),
                                                   Reason(kMsgSensitivityReason))};
  }
  return std::nullopt;
}

// Inputs are shown 1-based and pair p names single functions 2p+1 and 2p+2, so pair 1 reports
// inputs as 1..4 and functions 3 and 4.
void Show(const Refusal& refusal, int input_a, int input_b, int pair) {
  const std::string kind = "SMAX";
  if (refusal.message == kMsgPairMismatch) {
    ShowMessage(kZducMessages, kMsgPairMismatch, refusal.reason, input_a + 1, input_b + 1,
                2 * pair + 1, 2 * pair + 2, kind);
  } else {
    ShowMessage(kZducMessages, kMsgInputMismatch, refusal.reason, input_a + 1, input_b + 1,
                kind);
  }
}

bool ValidInput(int input) { return input >= 0 && input < kVibChannels; }

}  // namespace

bool CheckSmaxPair(const CardConfig& config, int pair, SmaxMoment moment, int input_a,
                   int input_b) {
  const VibProcessing& first = config.vib_proc[2 * pair];
  const VibProcessing& second = config.vib_proc[2 * pair + 1];
  // A negative override means the function's stored input is checked.
  const int a = input_a >= 0 ? input_a : first.input;
  const int b = input_b >= 0 ? input_b : second.input;
  // An input index outside 0..kVibChannels-1 fails the check without any message.
  if (!ValidInput(a) || !ValidInput(b)) return false;
  if (moment == SmaxMoment::kKindChosen) {
    // The same input on both functions always matches itself, so even the set-point check is
    // skipped.
    if (a == b) return true;
    // Both RS functions must use the same set point for their maxima to compare.
    if (first.filter[1] != second.filter[1]) {
      ShowMessage(kZducMessages, kMsgSetPointsDiffer);
      return false;
    }
  }
  // Only the first failing step is reported.
  if (auto refusal = Compare(config.vib_input[a], config.vib_input[b], moment)) {
    Show(*refusal, a, b, pair);
    return false;
  }
  return true;
}

void CheckSmaxPairsOnClose(CardConfig& config) {
  for (int pair = 0; pair < kDualChannels; ++pair) {
    DualProcessing& dual = config.dual_proc[pair];
    if (KindIndexOfDual(dual.kind) != kKindSMAX) continue;
    // No overrides are passed, so the stored inputs are checked and the first function's input
    // read next has passed ValidInput.
    if (CheckSmaxPair(config, pair, SmaxMoment::kInputEditorClosing)) {
      dual.out[0].unit = config.vib_input[config.vib_proc[2 * pair].input].unit;
    } else {
      // Kind 0 drops the dual function; its message was already shown inside CheckSmaxPair.
      dual.kind = 0;
    }
  }
}

}  // namespace rz
