// The tree of the plant database in its two views, as plain data that the
// tree window shows.
#pragma once

#include <string>
#include <vector>

namespace rz {

enum class TreeView { kArchitectural = 0, kPlant = 1 };

enum class ItemKind {
  kDatabase = 0,
  kRack = 1,
  kCard = 2,
  kEditorEntry = 3,
  kEditorGroup = 4,
  kStation = 7,
  kMachine = 8,
};

inline constexpr int kMsgCardItem = 56;  // CPUCMessages, formatted with the slot

struct TreeItem {
  ItemKind kind = ItemKind::kDatabase;
  std::string text;
  std::string description;
  int slot = -1;        // card items
  int command = 0;      // editor groups and entries: the command that choosing sends
  int message = 0;      // editor groups and entries: their text in ZDUCMessages
  int message_value = 0;  // the value that text is formatted with, 0 for none
  bool alternate = false;  // machines drawn in the alternate colour
  bool expanded = false;
  std::vector<TreeItem> children;
};

// One item per database of the area with its children in `view`. Racks and
// stations that cannot be read show their message (174, 188, 200) and are
// left out.
std::vector<TreeItem> FillTree(const std::string& area, TreeView view);

// The item of the ZDU-4 card in `slot` with its editor groups and entries.
TreeItem CardItem(int slot);

// Whether the plant view may be shown for `database`: its monitored points
// build and there is at least one.
bool PlantViewAllowed(const std::string& area, const std::string& database);

}  // namespace rz
