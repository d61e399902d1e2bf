// The cutoff ratio rule of a band filter: a band much wider than the card's
// filter can follow is offered a narrower one.
#pragma once

#include <optional>

#include "cardcfg/card_config.h"

namespace rz {

struct CutoffProposal {
  double limit = 0;     // the largest ratio high / low the filter allows
  double low_hz = 0;    // the current cutoffs
  double high_hz = 0;
  double new_high_hz = 0;  // choice 1: the high cutoff brought down to limit x low
  double new_low_hz = 0;   // choice 2: the low cutoff brought up to high / limit
};

// The ratio limit of single function `channel` (0..3): 100 when its input
// measures acceleration and a used output displacement (a double
// integration, which amplifies the low end), otherwise 500.
double CutoffRatioLimit(const CardConfig& config, int channel);

// The proposals for single function `channel` when it is BABB or BBP, both
// cutoffs are set and high / low exceeds the limit; nullopt otherwise. A
// proposal equal to the current value is moved by one 0.2 Hz step so that
// the choice always changes something.
std::optional<CutoffProposal> ProposeCutoffs(const CardConfig& config, int channel);

// Stores a cutoff pair as shown (one decimal) x 5, truncated; marks the
// channel's coefficients out of date when a word changed.
void StoreCutoffs(CardConfig& config, int channel, double low_hz, double high_hz);

}  // namespace rz
