// A plain description of the main window's menu bar, tool bar and tree menu for a selection.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/database_tree.h"

namespace rz {

enum class SelectionKind {
  kNone, kDatabase, kRack, kStation, kMachine, kCard, kEditorEntry,
  kEditorGroup
};

// Card, editor entry and editor group get the card-level menus; every
// other kind (and none) the database-level ones.
bool IsCardLevel(SelectionKind kind);

// A text: a message of a table, or a literal when `table` is empty.
struct MenuText {
  std::string table;  // kCpucMessages, kZducMessages or ""
  int number = 0;
  std::string literal;
  int value = 0;  // formatted into the message text when not 0 ("Relay %d")
  // The message text (empty when the table cannot be opened or lacks it),
  // or the literal.
  std::string Resolve() const;
  bool operator==(const MenuText&) const = default;
};

struct MenuEntry {
  enum class Type { kCommand, kSeparator, kSubMenu };
  Type type = Type::kCommand;
  std::string id;       // identifier for the ones the code finds: "E_PUI_PRIV_READ"
  MenuText text;
  int command = 0;
  int min_level = 0;
  bool enabled = true;  // false when min_level is above the current level
  bool radio = false;
  bool checked = false;
  std::vector<MenuEntry> children;  // entries of a sub-menu
};

struct Menu {
  std::string id;  // "FILE", "B_COMM", "PDI_PRIV", "HELP"
  MenuText title;
  bool enabled = true;
  std::vector<MenuEntry> entries;
};

struct ToolButton {
  std::string id;  // "B_SAVE", "B_STATE", ...
  MenuText text;
  int command = 0;
  int min_level = 0;
  bool enabled = true;
};

struct MenuBarModel {
  std::vector<Menu> menus;
  std::vector<ToolButton> tool_bar;
};

// What the menus depend on.
struct MenuContext {
  SelectionKind selection = SelectionKind::kNone;
  int level = 0;
  bool tree_has_database = false;
  TreeView view = TreeView::kArchitectural;
  bool acquisition_running = false;
  bool rack_networked = false;  // the rack of the card talks over the network
  int serial_port = 0;          // 0 none, 1..4 COM1..COM4
  // Whether the work behind a command is built; entries whose command is
  // not are left out (with separators tidied). Empty: every command is.
  std::function<bool(int command)> is_implemented;
};

// The commands the shell carries out itself today: exit, the privilege
// commands, change passwords, About, help contents and the serial port
// choice. Later work extends the predicate it passes, not the model.
bool ShellImplementsCommand(int command);

// The menu bar and tool bar of the selection's level. Menus are rebuilt
// whenever the selection kind or the level changes.
MenuBarModel BuildMenuBar(const MenuContext& context);

// The tree's own menu for the selected item (database, rack, station,
// machine); empty for other kinds.
std::vector<MenuEntry> BuildTreeMenu(const MenuContext& context);

// Finds an entry by command anywhere in the menus (sub-menus included).
const MenuEntry* FindEntry(const MenuBarModel& model, int command);
const Menu* FindMenu(const MenuBarModel& model, const std::string& id);
const ToolButton* FindButton(const MenuBarModel& model, int command);

}  // namespace rz
