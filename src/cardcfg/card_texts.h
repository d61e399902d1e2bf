// Keeps the text fields of a card record terminated after foreign bytes.
#pragma once

#include "cardcfg/card_config.h"

namespace rz {

// Forces the last byte of every text field of the record to zero, so that a
// record read from a file or a card always holds terminated texts.
void TerminateCardTexts(CardConfig& config);

}  // namespace rz
