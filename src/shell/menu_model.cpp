// The main window's menu bar, tool bar and tree menu, built from the selection and the level.
#include "shell/menu_model.h"

#include "base/message_table.h"
#include "base/messages.h"
#include "base/privilege_level.h"
#include "cardcfg/card_config.h"
#include "shell/command_codes.h"
#include "shell/privileges.h"

namespace rz {
namespace {

using Type = MenuEntry::Type;

// Shorthands for MenuText: a message number in one of the two tables, a literal shown as is, or a
// message with a value formatted into it.
MenuText Cpuc(int number) { return {kCpucMessages, number, {}}; }
MenuText Zduc(int number) { return {kZducMessages, number, {}}; }
MenuText Literal(const char* text) { return {{}, 0, text}; }
MenuText ZducWith(int number, int value) { return {kZducMessages, number, {}, value}; }

// Entries start as type kCommand, enabled and unchecked; Finish later sets enabled from min_level.
MenuEntry Command(int command, MenuText text, int min_level,
                  std::string id = {}) {
  MenuEntry entry;
  entry.id = std::move(id);
  entry.text = std::move(text);
  entry.command = command;
  entry.min_level = min_level;
  return entry;
}

MenuEntry Separator() {
  MenuEntry entry;
  entry.type = Type::kSeparator;
  return entry;
}

MenuEntry SubMenu(std::string id, MenuText text,
                  std::vector<MenuEntry> children) {
  MenuEntry entry;
  entry.type = Type::kSubMenu;
  entry.id = std::move(id);
  entry.text = std::move(text);
  entry.children = std::move(children);
  return entry;
}

// Radio entries get min_level 0, so Finish always leaves them enabled. Only a disabled parent
// menu, as with the privilege menu, can grey them.
MenuEntry Radio(int command, MenuText text, bool checked, std::string id) {
  MenuEntry entry = Command(command, std::move(text), 0, std::move(id));
  entry.radio = true;
  entry.checked = checked;
  return entry;
}

// An empty is_implemented means every command counts as built.
bool Implemented(const MenuContext& context, int command) {
  return !context.is_implemented || context.is_implemented(command);
}

// Leaves out commands whose work is not built and sub-menus left empty,
// then tidies the separators; marks entries above the level disabled.
std::vector<MenuEntry> Finish(std::vector<MenuEntry> entries,
                              const MenuContext& context) {
  // Commands that are not built are skipped before the separator check, so separators around them
  // collapse. For example, [Sep, A unbuilt, Sep, B, Sep] keeps only B. Both leading separators are
  // skipped because kept is still empty, and the trailing one is popped at the end.
  std::vector<MenuEntry> kept;
  for (MenuEntry& entry : entries) {
    if (entry.type == Type::kCommand) {
      if (!Implemented(context, entry.command)) continue;
      // An entry above the level stays visible but disabled; only unbuilt commands are removed.
      entry.enabled = entry.min_level <= context.level;
    } else if (entry.type == Type::kSubMenu) {
      // Sub-menus are finished recursively and dropped when nothing is left in them. Their own
      // enabled flag is not changed here.
      entry.children = Finish(std::move(entry.children), context);
      if (entry.children.empty()) continue;
    } else if (kept.empty() || kept.back().type == Type::kSeparator) {
      continue;
    }
    kept.push_back(std::move(entry));
  }
  while (!kept.empty() && kept.back().type == Type::kSeparator) kept.pop_back();
  return kept;
}

void AddMenu(MenuBarModel& model, std::string id, MenuText title,
             std::vector<MenuEntry> entries, const MenuContext& context,
             bool enabled = true) {
  // A menu whose entries all vanish is not added, so the menu bar has no empty titles.
  entries = Finish(std::move(entries), context);
  if (entries.empty()) return;
  model.menus.push_back({std::move(id), std::move(title), enabled,
                         std::move(entries)});
}

void AddButton(MenuBarModel& model, const MenuContext& context,
               std::string id, MenuText text, int command, int min_level) {
  if (!Implemented(context, command)) return;
  // Tool buttons do not pass through Finish; their enabled flag is computed here from min_level
  // against the current level.
  model.tool_bar.push_back({std::move(id), std::move(text), command,
                            min_level, min_level <= context.level});
}

// The database-level File menu: new rack and delete database only when
// the tree holds a database.
std::vector<MenuEntry> DatabaseFileEntries(const MenuContext& context) {
  std::vector<MenuEntry> entries;
  if (context.tree_has_database) {
    entries.push_back(Command(kCmdNewRack, Cpuc(107), kSuper));
  }
  entries.push_back(Command(kCmdNewDatabase, Cpuc(35), kSuper));
  entries.push_back(Separator());
  entries.push_back(Command(kCmdImportDatabase, Cpuc(295), kSuper));
  entries.push_back(Command(kCmdExportDatabase, Cpuc(290), kSuper));
  entries.push_back(Separator());
  if (context.tree_has_database) {
    entries.push_back(Command(kCmdDeleteDatabase, Cpuc(58), kSuper));
    entries.push_back(Separator());
  }
  entries.push_back(Command(kCmdExit, Cpuc(9), kReadOnly));
  return entries;
}

std::vector<MenuEntry> ViewEntries(const MenuContext& context) {
  // Exactly one of the two view radios is checked: plant view checks the second, any other view
  // the first.
  const bool plant = context.view == TreeView::kPlant;
  return {
      Radio(kCmdArchitecturalView, Cpuc(1130), !plant,
            "DB_VIEW_ARCHITECTURAL"),
      Radio(kCmdPlantView, Cpuc(1131), plant, "DB_VIEW_PLANT"),
  };
}

std::vector<MenuEntry> CardFileEntries() {
  return {
      Command(kCmdImportCard, Cpuc(83), kSuper),
      Command(kCmdExportCard, Cpuc(55), kSuper),
      Command(kCmdSummaryToFile, Zduc(38), kReadOnly),
      Command(kCmdNewBoard, Cpuc(109), kSuper),
      Separator(),
      Command(kCmdDeleteCard, Cpuc(41), kSuper),
      Separator(),
      Command(kCmdExit, Cpuc(9), kReadOnly),
  };
}

// The serial port choice is offered only for a rack that is not reached
// over the network.
std::vector<MenuEntry> CommunicationEntries(const MenuContext& context) {
  std::vector<MenuEntry> entries;
  if (!context.rack_networked) {
    // A port outside 0..4 leaves every serial radio unchecked.
    const int port = context.serial_port;
    entries.push_back(SubMenu(
        "B_SERIAL", Zduc(171),
        {
            Radio(kCmdSerialNone, Zduc(114), port == 0, "B_SERIAL_NONE"),
            Radio(kCmdSerialCom1, Literal("COM1"), port == 1, "B_SERIAL_COM1"),
            Radio(kCmdSerialCom2, Literal("COM2"), port == 2, "B_SERIAL_COM2"),
            Radio(kCmdSerialCom3, Literal("COM3"), port == 3, "B_SERIAL_COM3"),
            Radio(kCmdSerialCom4, Literal("COM4"), port == 4, "B_SERIAL_COM4"),
        }));
  }
  entries.push_back(SubMenu("B_SEND", Zduc(194),
                            {
                                Command(kCmdSendCfg, Zduc(157), kUser),
                                Command(kCmdDebugOperations, Zduc(535), kReadOnly),
                                Command(kCmdCardIdentification, Zduc(536), kReadOnly),
                            }));
  entries.push_back(SubMenu("B_READ", Zduc(63),
                            {
                                Command(kCmdReadCfg, Zduc(142), kReadOnly),
                                Command(kCmdDavudar, Zduc(144), kReadOnly),
                                Command(kCmdGlobalStatus, Zduc(146), kReadOnly),
                                Command(kCmdSystemIdentification, Zduc(145), kReadOnly),
                                Command(kCmdFurtherStatus, Zduc(534), kReadOnly),
                            }));
  return entries;
}

// Four radio entries, the current level checked (none at level 4), then
// the change of passwords.
std::vector<MenuEntry> PrivilegeEntries(const MenuContext& context) {
  std::vector<MenuEntry> entries;
  // The loop runs from kReadOnly to kSuper and takes each level's command, message and identifier
  // from LevelInfoOf.
  for (int level = kReadOnly; level <= kSuper; ++level) {
    const LevelInfo& info = LevelInfoOf(level);
    entries.push_back(Radio(info.command, Zduc(info.menu_message),
                            context.level == level, info.menu_id));
  }
  entries.push_back(Separator());
  entries.push_back(Command(kCmdChangePasswords, Zduc(401), kSuper,
                            "E_PUI_PRIV_MODIFY"));
  return entries;
}

std::vector<MenuEntry> HelpEntries() {
  return {
      Command(kCmdAbout, Zduc(1), kReadOnly),
      Command(kCmdHelpContents, Zduc(457), kReadOnly),
  };
}

void AddDatabaseToolBar(MenuBarModel& model, const MenuContext& context) {
  AddButton(model, context, "Save", Cpuc(45), kCmdSave, kMaster);
  if (context.acquisition_running) {
    // The level is read only while acquisition runs; whoever started it
    // must still be able to stop it, so the stop button is never gated,
    // nor lost by a switch to the architectural view.
    AddButton(model, context, "B_STATE", Cpuc(208), kCmdStopAcquisition,
              kReadOnly);
  } else if (context.view == TreeView::kPlant) {
    AddButton(model, context, "B_STATE", Cpuc(207), kCmdStartAcquisition,
              kMaster);
  }
}

// The rack's own commands, while a rack is selected.
std::vector<MenuEntry> RackEntries() {
  return {
      Command(kCmdRackSendAll, Cpuc(1180), kMaster),
      Command(kCmdRackReceiveAll, Cpuc(1181), kMaster),
      Separator(),
      Command(kCmdRackExport, Cpuc(1182), kReadOnly),
  };
}

// The processing editors of the card's functions: single 1..4, dual 1..2.
std::vector<MenuEntry> ProcessingEntries() {
  std::vector<MenuEntry> entries;
  // Command codes are computed as offsets from kCmdProcessing1 and kCmdDualProcessing1, so they
  // must be consecutive. For example, function 3 sends kCmdProcessing1 + 2 with id
  // "B_PROCESSING_3", and its label is message 1181 formatted with 3.
  for (int function = 1; function <= kVibChannels; ++function) {
    entries.push_back(Command(kCmdProcessing1 + function - 1, ZducWith(1181, function), kReadOnly,
                              "B_PROCESSING_" + std::to_string(function)));
  }
  entries.push_back(Separator());
  for (int pair = 1; pair <= kDualChannels; ++pair) {
    entries.push_back(Command(kCmdDualProcessing1 + pair - 1, ZducWith(1182, pair), kReadOnly,
                              "B_DUAL_PROCESSING_" + std::to_string(pair)));
  }
  return entries;
}

void AddCardToolBar(MenuBarModel& model, const MenuContext& context) {
  AddButton(model, context, "Save", Cpuc(45), kCmdSave, kMaster);
  AddButton(model, context, "Summary", Cpuc(21), kCmdSummary, kReadOnly);
  AddButton(model, context, "Davudar", Zduc(144), kCmdDavudar, kReadOnly);
  AddButton(model, context, "Refresh", Cpuc(110), kCmdRefresh, kReadOnly);
  // Below kUser the SendCfg button is left out entirely instead of being shown disabled like the
  // other buttons.
  if (context.level >= kUser) {
    AddButton(model, context, "SendCfg", Zduc(157), kCmdSendCfg, kUser);
  }
}

// Depth-first in menu order; returns the first command entry with that number, including ones
// inside sub-menus.
const MenuEntry* FindIn(const std::vector<MenuEntry>& entries, int command) {
  for (const MenuEntry& entry : entries) {
    if (entry.type == Type::kCommand && entry.command == command) return &entry;
    if (entry.type == Type::kSubMenu) {
      if (const MenuEntry* found = FindIn(entry.children, command)) return found;
    }
  }
  return nullptr;
}

}  // namespace

bool IsCardLevel(SelectionKind kind) {
  return kind == SelectionKind::kCard || kind == SelectionKind::kEditorEntry ||
         kind == SelectionKind::kEditorGroup;
}

// An empty table returns the literal. A value of 0, or message text that is missing, returns the
// text unformatted, and missing text leaves it empty so EntryText falls back to the id. For
// example, ZducWith(1181, 2) formats 2 into message 1181 of the Zduc table.
std::string MenuText::Resolve() const {
  if (table.empty()) return literal;
  const std::string text = MessageText(table, number).value_or(std::string());
  return value == 0 || text.empty() ? text : FormatMessage(text, value);
}

// Any command outside this list returns false, so passing this as is_implemented removes every
// other command and the tool buttons for them.
bool ShellImplementsCommand(int command) {
  switch (command) {
    case kCmdExit:
    case kCmdSetReadOnly:
    case kCmdSetUser:
    case kCmdSetMaster:
    case kCmdSetSuper:
    case kCmdChangePasswords:
    case kCmdAbout:
    case kCmdHelpContents:
    case kCmdSerialNone:
    case kCmdSerialCom1:
    case kCmdSerialCom2:
    case kCmdSerialCom3:
    case kCmdSerialCom4:
    case kCmdArchitecturalView:
    case kCmdPlantView:
      return true;
    default:
      return false;
  }
}

// Card-level selections get File, Processing and Communication menus and the card tool bar; all
// others get File, View, Rack (for a rack only) and the database tool bar. The privilege and help
// menus always come last.
MenuBarModel BuildMenuBar(const MenuContext& context) {
  MenuBarModel model;
  if (IsCardLevel(context.selection)) {
    AddMenu(model, "FILE", Zduc(58), CardFileEntries(), context);
    AddMenu(model, "PROCESSING", Zduc(1180), ProcessingEntries(), context);
    AddMenu(model, "B_COMM", Zduc(21), CommunicationEntries(context), context);
    AddCardToolBar(model, context);
  } else {
    AddMenu(model, "FILE", Cpuc(1), DatabaseFileEntries(context), context);
    AddMenu(model, "DB_VIEW", Cpuc(1129), ViewEntries(context), context);
    if (context.selection == SelectionKind::kRack)
      AddMenu(model, "RACK", Cpuc(1183), RackEntries(), context);
    AddDatabaseToolBar(model, context);
    // The rack's SendCfg button appears only above kUser; it is added after the database buttons,
    // so it sits at the end of the tool bar.
    if (context.selection == SelectionKind::kRack && context.level > kUser)
      AddButton(model, context, "SendCfg", Cpuc(1180), kCmdRackSendAll, kMaster);
  }
  // The privilege menu is added disabled while acquisition runs, which greys every level radio in
  // it.
  AddMenu(model, "PDI_PRIV", Zduc(440), PrivilegeEntries(context), context,
          !context.acquisition_running);
  AddMenu(model, "HELP", Zduc(72), HelpEntries(), context);
  return model;
}

// Some minimum levels here differ from the menu bar's: new rack needs kMaster here but kSuper in
// the File menu.
std::vector<MenuEntry> BuildTreeMenu(const MenuContext& context) {
  std::vector<MenuEntry> entries;
  switch (context.selection) {
    case SelectionKind::kDatabase:
      if (context.view == TreeView::kPlant) {
        entries.push_back(Command(kCmdNewStation, Cpuc(189), kMaster));
      } else {
        entries.push_back(Command(kCmdNewRack, Cpuc(107), kMaster));
      }
      entries.push_back(Separator());
      entries.push_back(Command(kCmdDeleteDatabase, Cpuc(58), kMaster));
      break;
    case SelectionKind::kRack:
      entries.push_back(Command(kCmdNewBoard, Cpuc(109), kSuper));
      entries.push_back(Separator());
      entries.push_back(Command(kCmdDeleteRack, Cpuc(1123), kMaster));
      break;
    case SelectionKind::kStation:
      entries.push_back(Command(kCmdNewMachine, Cpuc(199), kMaster));
      entries.push_back(Separator());
      entries.push_back(
          Command(kCmdDeleteStation, Cpuc(1124), kMaster));
      break;
    case SelectionKind::kMachine:
      entries.push_back(Command(kCmdStripChart, Cpuc(1132), kReadOnly));
      entries.push_back(Command(kCmdBarChart, Cpuc(1133), kReadOnly));
      entries.push_back(Command(kCmdTrendChart, Cpuc(1134), kReadOnly));
      entries.push_back(Command(kCmdAverageChart, Cpuc(1135), kReadOnly));
      entries.push_back(Separator());
      entries.push_back(
          Command(kCmdDeleteMachine, Cpuc(1125), kMaster));
      break;
    case SelectionKind::kCard:
      entries.push_back(Command(kCmdImportCard, Cpuc(83), kMaster));
      entries.push_back(Command(kCmdExportCard, Cpuc(55), kMaster));
      entries.push_back(Separator());
      entries.push_back(Command(kCmdDeleteCard, Cpuc(41), kMaster));
      break;
    // Editor entries, editor groups and no selection get an empty menu.
    default:
      break;
  }
  // Finish drops unbuilt commands and tidies separators here too, so a kind whose commands are all
  // unbuilt yields an empty list.
  return Finish(std::move(entries), context);
}

// Searches the menus only, not the tool bar; the first match in menu order wins, and nullptr means
// not found.
const MenuEntry* FindEntry(const MenuBarModel& model, int command) {
  for (const Menu& menu : model.menus) {
    if (const MenuEntry* found = FindIn(menu.entries, command)) return found;
  }
  return nullptr;
}

// Matches the menu identifier exactly; returns the first such menu or nullptr.
const Menu* FindMenu(const MenuBarModel& model, const std::string& id) {
  for (const Menu& menu : model.menus) {
    if (menu.id == id) return &menu;
  }
  return nullptr;
}

// First tool button with the command, or nullptr.
const ToolButton* FindButton(const MenuBarModel& model, int command) {
  for (const ToolButton& button : model.tool_bar) {
    if (button.command == command) return &button;
  }
  return nullptr;
}

}  // namespace rz
