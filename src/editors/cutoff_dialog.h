// CutoffDialog: offers a narrower band when a band filter's cutoffs lie
// further apart than the card's filter can follow.
#pragma once

#include <QWidget>

#include "editors/cutoff_proposals.h"

namespace rz {

// The choices of the dialog.
enum class CutoffChoice { kNewHigh = 0, kNewLow = 1, kKeep = 2 };

// Shows the dialog over `parent` and returns the choice confirmed with OK;
// closing the dialog keeps both cutoffs.
CutoffChoice AskCutoffChoice(const CutoffProposal& proposal, QWidget* parent);

}  // namespace rz
