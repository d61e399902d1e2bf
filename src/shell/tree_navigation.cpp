// Selection kinds, the Escape target and the order of siblings in the tree.
#include "shell/tree_navigation.h"

namespace rz {

// Every ItemKind is handled; the return after the switch covers values outside the enumeration,
// such as an integer cast from item data.
SelectionKind SelectionOf(ItemKind kind) {
  switch (kind) {
    case ItemKind::kDatabase: return SelectionKind::kDatabase;
    case ItemKind::kRack: return SelectionKind::kRack;
    case ItemKind::kCard: return SelectionKind::kCard;
    case ItemKind::kEditorEntry: return SelectionKind::kEditorEntry;
    case ItemKind::kEditorGroup: return SelectionKind::kEditorGroup;
    case ItemKind::kStation: return SelectionKind::kStation;
    case ItemKind::kMachine: return SelectionKind::kMachine;
  }
  return SelectionKind::kNone;
}

// Example: {database, rack, card} with a card-level selection gives 1, the rack; {database, rack}
// gives 0; {database} gives 0, which is the selection itself, so nullopt. A card-level item with
// no rack above it goes to index 0, and with several racks the lowest one is taken.
std::optional<size_t> EscapeTarget(const std::vector<ItemKind>& chain) {
  if (chain.empty()) return std::nullopt;
  size_t target = 0;
  if (IsCardLevel(SelectionOf(chain.back()))) {
    for (size_t i = 0; i < chain.size(); ++i) {
      if (chain[i] == ItemKind::kRack) target = i;
    }
  }
  if (target == chain.size() - 1) return std::nullopt;
  return target;
}

// The new item goes before the first sibling it sorts before, so it comes after equal keys.
// Example: card slots {1, 4, 7} and a new slot 5 give 2. A card next to a non-card, or two
// non-cards, compare by name, byte by byte as std::string does.
size_t InsertPosition(const std::vector<SiblingKey>& siblings, const SiblingKey& added) {
  for (size_t i = 0; i < siblings.size(); ++i) {
    const SiblingKey& sibling = siblings[i];
    const bool before = added.kind == ItemKind::kCard && sibling.kind == ItemKind::kCard
                            ? added.slot < sibling.slot
                            : added.name < sibling.name;
    if (before) return i;
  }
  return siblings.size();
}

}  // namespace rz
