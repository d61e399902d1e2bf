// The SMAX pairing check: the two inputs whose maxima an SMAX dual function
// compares must measure alike (unit, transmission, sensitivity, dynamic).
#pragma once

#include "cardcfg/card_config.h"

namespace rz {

// When the check runs. Choosing SMAX on the processing editor compares the
// transmission first and holds the dynamic ratio to 0.89..1.1 and first asks
// for equal set-point words of the two RS functions; closing the input
// editor compares the unit first and allows 0.89..1.1111111 for both ratios.
enum class SmaxMoment { kKindChosen, kInputEditorClosing };

// Checks the inputs of single functions 2*pair+1 and 2*pair+2 (`pair` 0 or
// 1) and shows the refusal (386, 387 or 480). True when the pair may run as
// SMAX. `input_a` / `input_b` override the functions' stored inputs (0..3),
// so a new input choice is checked before it is taken.
bool CheckSmaxPair(const CardConfig& config, int pair, SmaxMoment moment, int input_a = -1,
                   int input_b = -1);

// Run when the vibration input editor closes: every SMAX dual function
// whose inputs no longer match is reset to kind none (after its message);
// one that matches takes the sensitivity unit of its first input.
void CheckSmaxPairsOnClose(CardConfig& config);

}  // namespace rz
