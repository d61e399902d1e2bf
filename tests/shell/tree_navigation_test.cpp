// Where Escape leads and where a new item goes among its siblings.
#include <gtest/gtest.h>

#include "shell/tree_navigation.h"

namespace rz {
namespace {

TEST(TreeNavigation, EscapeGoesToTheRackAboveACardLevelItemElseToTheDatabase) {
  using K = ItemKind;
  struct Case {
    std::vector<ItemKind> chain;
    std::optional<size_t> target;
  };
  const Case cases[] = {
      {{K::kDatabase, K::kRack, K::kCard, K::kEditorGroup, K::kEditorEntry}, 1},
      {{K::kDatabase, K::kRack, K::kCard, K::kEditorGroup}, 1},
      {{K::kDatabase, K::kRack, K::kCard}, 1},
      {{K::kDatabase, K::kRack}, 0},
      {{K::kDatabase, K::kStation, K::kMachine}, 0},
      {{K::kDatabase, K::kStation}, 0},
      {{K::kDatabase}, std::nullopt},  // already there
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chain.size());
    EXPECT_EQ(EscapeTarget(c.chain), c.target);
  }
}

TEST(TreeNavigation, NewItemsGoWhereARefillWouldPutThem) {
  using K = ItemKind;
  const std::vector<SiblingKey> cards = {{K::kCard, "Slot 3", 3}, {K::kCard, "Slot 12", 12}};
  // Cards by slot number, not by their text ("Slot 12" < "Slot 4").
  EXPECT_EQ(InsertPosition(cards, {K::kCard, "Slot 4", 4}), 1u);
  EXPECT_EQ(InsertPosition(cards, {K::kCard, "Slot 1", 1}), 0u);
  EXPECT_EQ(InsertPosition(cards, {K::kCard, "Slot 20", 20}), 2u);
  // Other items in the order the folders are listed: by name as stored.
  const std::vector<SiblingKey> racks = {{K::kRack, "A1"}, {K::kRack, "C1"}};
  EXPECT_EQ(InsertPosition(racks, {K::kRack, "B1"}), 1u);
  EXPECT_EQ(InsertPosition(racks, {K::kRack, "D1"}), 2u);
  EXPECT_EQ(InsertPosition({}, {K::kRack, "A1"}), 0u);
}

}  // namespace
}  // namespace rz
