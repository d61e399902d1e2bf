// The menus and tool bars by selection kind, level, view and acquisition state.
#include "shell/menu_model.h"

#include <gtest/gtest.h>

#include "shell/command_codes.h"

namespace rz {
namespace {

// Commands of a menu in order, 0 for a separator, -1 for a sub-menu.
std::vector<int> Commands(const std::vector<MenuEntry>& entries) {
  // Flattens a menu into numbers. A sub-menu is -1 and its children are not included.
  std::vector<int> commands;
  for (const MenuEntry& entry : entries) {
    commands.push_back(entry.type == MenuEntry::Type::kSeparator ? 0
                       : entry.type == MenuEntry::Type::kSubMenu ? -1
                                                                 : entry.command);
  }
  return commands;
}

std::vector<int> ToolBar(const MenuBarModel& model) {
  std::vector<int> commands;
  for (const ToolButton& button : model.tool_bar) commands.push_back(button.command);
  return commands;
}

// A card selected in a tree that has a database, at the given level.
MenuContext Card(int level) {
  MenuContext context;
  context.selection = SelectionKind::kCard;
  context.level = level;
  context.tree_has_database = true;
  return context;
}

// Level 0 gets four buttons and level 1 adds SendCfg. Save is still shown at level 1 but is
// disabled.
TEST(MenuModel, CardToolBarOffersSendCfgFromUserLevel) {
  EXPECT_EQ(ToolBar(BuildMenuBar(Card(0))),
            (std::vector<int>{kCmdSave, kCmdSummary, kCmdDavudar, kCmdRefresh}));
  const MenuBarModel user = BuildMenuBar(Card(1));
  EXPECT_EQ(ToolBar(user), (std::vector<int>{kCmdSave, kCmdSummary, kCmdDavudar,
                                             kCmdRefresh, kCmdSendCfg}));
  EXPECT_EQ(FindButton(user, kCmdSendCfg)->id, "SendCfg");
  EXPECT_FALSE(FindButton(user, kCmdSave)->enabled) << "save needs level 2";
}

TEST(MenuModel, CardLevelFileAndCommunicationMenus) {
  MenuContext context = Card(2);
  // Port 3 makes COM3 the checked radio entry in the serial sub-menu.
  context.serial_port = 3;
  const MenuBarModel model = BuildMenuBar(context);
  ASSERT_EQ(model.menus.size(), 5u);
  EXPECT_EQ(model.menus[0].title, (MenuText{"ZDUCMessages", 58, ""}));
  // The processing editors: single functions 1 to 4, then dual 1 and 2.
  const Menu* processing = FindMenu(model, "PROCESSING");
  ASSERT_NE(processing, nullptr);
  // The middle single functions are `kCmdProcessing1 + 1` and `+ 2`. The separator stands between
  // the single and the dual editors. Entries 1 and 6 carry the argument 2 for their texts.
  EXPECT_EQ(Commands(processing->entries),
            (std::vector<int>{kCmdProcessing1, kCmdProcessing1 + 1, kCmdProcessing1 + 2,
                              kCmdProcessing4, 0, kCmdDualProcessing1, kCmdDualProcessing2}));
  EXPECT_EQ(processing->entries[1].text, (MenuText{"ZDUCMessages", 1181, "", 2}));
  EXPECT_EQ(processing->entries[6].text, (MenuText{"ZDUCMessages", 1182, "", 2}));
  EXPECT_EQ(Commands(model.menus[0].entries),
            (std::vector<int>{kCmdImportCard, kCmdExportCard, kCmdSummaryToFile,
                              kCmdNewBoard, 0, kCmdDeleteCard, 0, kCmdExit}));
  // A level-3 entry stays in the menu at level 2 but is disabled.
  EXPECT_FALSE(FindEntry(model, kCmdImportCard)->enabled) << "level 3 entry at 2";
  EXPECT_TRUE(FindEntry(model, kCmdSummaryToFile)->enabled);

  const Menu* comm = FindMenu(model, "B_COMM");
  ASSERT_NE(comm, nullptr);
  ASSERT_EQ(comm->entries.size(), 3u);
  const MenuEntry& serial = comm->entries[0];
  EXPECT_EQ(serial.text, (MenuText{"ZDUCMessages", 171, ""}));
  EXPECT_EQ(Commands(serial.children),
            (std::vector<int>{kCmdSerialNone, kCmdSerialCom1, kCmdSerialCom2,
                              kCmdSerialCom3, kCmdSerialCom4}));
  for (const MenuEntry& port : serial.children) {
    EXPECT_TRUE(port.radio);
    EXPECT_EQ(port.checked, port.command == kCmdSerialCom3);
  }
  EXPECT_EQ(Commands(comm->entries[1].children),
            (std::vector<int>{kCmdSendCfg, kCmdDebugOperations, kCmdCardIdentification}));
  EXPECT_EQ(Commands(comm->entries[2].children),
            (std::vector<int>{kCmdReadCfg, kCmdDavudar, kCmdGlobalStatus,
                              kCmdSystemIdentification, kCmdFurtherStatus}));

  // For a rack on the network the serial sub-menu is dropped. Two sub-menus remain, and the first
  // takes text 194.
  context.rack_networked = true;
  const MenuBarModel networked_model = BuildMenuBar(context);
  const Menu* networked = FindMenu(networked_model, "B_COMM");
  ASSERT_NE(networked, nullptr);
  EXPECT_EQ(Commands(networked->entries), (std::vector<int>{-1, -1}))
      << "no serial port choice for a rack on the network";
  EXPECT_EQ(networked->entries[0].text.number, 194);
}

TEST(MenuModel, DatabaseLevelFileMenuFollowsTheTree) {
  MenuContext context;
  context.selection = SelectionKind::kDatabase;
  context.level = 3;
  context.tree_has_database = true;
  MenuBarModel model = BuildMenuBar(context);
  EXPECT_EQ(model.menus[0].title, (MenuText{"CPUCMessages", 1, ""}));
  EXPECT_EQ(Commands(model.menus[0].entries),
            (std::vector<int>{kCmdNewRack, kCmdNewDatabase, 0, kCmdImportDatabase,
                              kCmdExportDatabase, 0, kCmdDeleteDatabase, 0, kCmdExit}));
  // Without a database and with nothing selected, NewRack and DeleteDatabase drop out, each with
  // its separator.
  context.tree_has_database = false;
  context.selection = SelectionKind::kNone;
  model = BuildMenuBar(context);
  EXPECT_EQ(Commands(model.menus[0].entries),
            (std::vector<int>{kCmdNewDatabase, 0, kCmdImportDatabase,
                              kCmdExportDatabase, 0, kCmdExit}));
}

TEST(MenuModel, StartButtonInThePlantViewStopButtonWhileRunning) {
  MenuContext context;
  context.selection = SelectionKind::kMachine;
  context.level = 2;
  // Outside the plant view, a machine gets only Save. The plant view adds the start button.
  EXPECT_EQ(ToolBar(BuildMenuBar(context)), std::vector<int>{kCmdSave});
  context.view = TreeView::kPlant;
  const MenuBarModel stopped = BuildMenuBar(context);
  EXPECT_EQ(ToolBar(stopped), (std::vector<int>{kCmdSave, kCmdStartAcquisition}));
  EXPECT_EQ(FindButton(stopped, kCmdStartAcquisition)->text.number, 207);
  EXPECT_EQ(FindButton(stopped, kCmdStartAcquisition)->id, "B_STATE");

  // While acquisition runs the level is read only, yet stop must be possible.
  context.acquisition_running = true;
  context.level = 0;
  const MenuBarModel running = BuildMenuBar(context);
  const ToolButton* stop = FindButton(running, kCmdStopAcquisition);
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stop->text.number, 208);
  EXPECT_TRUE(stop->enabled);
  // The privilege menu is disabled while acquisition runs, although the stop button stays enabled.
  EXPECT_FALSE(FindMenu(running, "PDI_PRIV")->enabled);
  // A switch to the architectural view while it runs keeps the way to stop.
  context.view = TreeView::kArchitectural;
  EXPECT_NE(FindButton(BuildMenuBar(context), kCmdStopAcquisition), nullptr);
}

TEST(MenuModel, PrivilegeMenuChecksTheLevel) {
  // Level 4 has no radio entry of its own, so no entry is checked there. Change Passwords is
  // enabled from level 3.
  for (int level = 0; level <= 4; ++level) {
    SCOPED_TRACE(level);
    MenuContext context = Card(level);
    const MenuBarModel model = BuildMenuBar(context);
    const Menu* menu = FindMenu(model, "PDI_PRIV");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->enabled);
    EXPECT_EQ(menu->title.number, 440);
    ASSERT_EQ(Commands(menu->entries),
              (std::vector<int>{kCmdSetReadOnly, kCmdSetUser, kCmdSetMaster,
                                kCmdSetSuper, 0, kCmdChangePasswords}));
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(menu->entries[i].radio);
      EXPECT_EQ(menu->entries[i].checked, i == level) << "none checked at level 4";
    }
    EXPECT_EQ(menu->entries[0].id, "E_PUI_PRIV_READ");
    EXPECT_EQ(menu->entries[5].enabled, level >= 3);
  }
}

// Help is the last menu. Its two entries take texts 1 and 457.
TEST(MenuModel, HelpMenuEndsTheBar) {
  const MenuBarModel model = BuildMenuBar(Card(0));
  const Menu& help = model.menus.back();
  EXPECT_EQ(help.title, (MenuText{"ZDUCMessages", 72, ""}));
  EXPECT_EQ(Commands(help.entries), (std::vector<int>{kCmdAbout, kCmdHelpContents}));
  EXPECT_EQ(help.entries[0].text.number, 1);
  EXPECT_EQ(help.entries[1].text.number, 457);
}

TEST(MenuModel, CommandsNotBuiltAreNotOffered) {
  MenuContext context = Card(3);
  // With only the commands the shell provides, File keeps just Exit and the tool bar is empty. The
  // communication menu keeps only the serial sub-menu, the privilege menu remains, and DB_VIEW
  // disappears.
  context.is_implemented = ShellImplementsCommand;
  const MenuBarModel model = BuildMenuBar(context);
  EXPECT_EQ(Commands(FindMenu(model, "FILE")->entries), std::vector<int>{kCmdExit});
  const Menu* comm = FindMenu(model, "B_COMM");
  ASSERT_NE(comm, nullptr);
  EXPECT_EQ(Commands(comm->entries), std::vector<int>{-1}) << "only the serial ports";
  EXPECT_TRUE(model.tool_bar.empty());
  EXPECT_NE(FindMenu(model, "PDI_PRIV"), nullptr);
  EXPECT_EQ(FindMenu(model, "DB_VIEW"), nullptr);

  // A later piece switches a command on through the predicate alone.
  context.is_implemented = [](int command) {
    return ShellImplementsCommand(command) || command == kCmdSendCfg;
  };
  const MenuBarModel more = BuildMenuBar(context);
  EXPECT_NE(FindEntry(more, kCmdSendCfg), nullptr);
  EXPECT_EQ(ToolBar(more), std::vector<int>{kCmdSendCfg});
}

// Tree menus need level 2 only. The database entry offers NewRack in the default view and
// NewStation in the plant view, and level 1 disables them.
TEST(MenuModel, TreeMenus) {
  MenuContext context;
  context.level = 2;
  context.selection = SelectionKind::kDatabase;
  EXPECT_EQ(Commands(BuildTreeMenu(context)),
            (std::vector<int>{kCmdNewRack, 0, kCmdDeleteDatabase}));
  context.view = TreeView::kPlant;
  const std::vector<MenuEntry> plant = BuildTreeMenu(context);
  EXPECT_EQ(Commands(plant), (std::vector<int>{kCmdNewStation, 0, kCmdDeleteDatabase}));
  EXPECT_TRUE(plant[2].enabled) << "tree menu entries need level 2 only";
  context.level = 1;
  EXPECT_FALSE(BuildTreeMenu(context)[0].enabled);
  context.selection = SelectionKind::kMachine;
  EXPECT_EQ(Commands(BuildTreeMenu(context)),
            (std::vector<int>{kCmdStripChart, kCmdBarChart, kCmdTrendChart,
                              kCmdAverageChart, 0, kCmdDeleteMachine}));
  // When only DeleteMachine is provided, nothing stands before it, so its separator is dropped
  // too.
  context.is_implemented = [](int command) { return command == kCmdDeleteMachine; };
  EXPECT_EQ(Commands(BuildTreeMenu(context)), std::vector<int>{kCmdDeleteMachine})
      << "no separator left dangling";
}

}  // namespace
}  // namespace rz
