// The NewBoard dialog: a new card in a free slot of a rack, or the copy of
// a card of another rack.
#pragma once

#include <optional>
#include <string>

class QWidget;

namespace rz {

// The card that a copy takes its configuration from.
struct CopiedCard {
  std::string rack_path;
  int slot = -1;
};

// Opens NewBoard for the rack file `rack_path`. Without `copy` the card's
// configuration is the file imported with B_IMPORT, else "default.cfg";
// with `copy` it is the copied card's, and B_IMPORT is hidden. OK writes the
// board into the slot chosen (a taken slot keeps the dialog open). Returns
// the slot written, nothing when cancelled.
std::optional<int> RunNewBoardDialog(QWidget* parent, const std::string& rack_path,
                                     const std::optional<CopiedCard>& copy, int privilege_level);

}  // namespace rz
