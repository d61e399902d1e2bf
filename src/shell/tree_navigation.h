// Where the tree's selection goes: the selection kind of an item, the item
// the Escape key moves to, and the place of a new item among its siblings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "database/database_tree.h"
#include "shell/menu_model.h"

namespace rz {

SelectionKind SelectionOf(ItemKind kind);

// `chain` holds the kinds from the top item (a database) down to the
// selected one. Escape goes to the rack above a card-level item, else to the
// database; the result is that item's index in `chain`, nothing when the
// chain is empty or the selection is already where Escape leads.
std::optional<size_t> EscapeTarget(const std::vector<ItemKind>& chain);

// A sibling as the ordering sees it.
struct SiblingKey {
  ItemKind kind = ItemKind::kDatabase;
  std::string name;
  int slot = -1;
};

// Where `added` goes among `siblings` so that a refill of the tree would put
// it at the same place: cards in ascending slot order, every other item in
// the order of its name (the order in which the folders are listed).
size_t InsertPosition(const std::vector<SiblingKey>& siblings, const SiblingKey& added);

}  // namespace rz
