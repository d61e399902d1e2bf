// Renders the menu model into a QMenuBar and a QToolBar and sends the
// commands of their entries to one dispatcher.
#pragma once

#include <functional>

#include "shell/menu_model.h"

class QMenuBar;
class QToolBar;
class QAction;

namespace rz {

// Every action carries its command number in the property "rzCommand" and,
// when the model names one, the entry's identifier as object name, so that
// code and tests find entries the way the rest of the program finds
// controls. Tool bar buttons take the button's identifier.
class MenuBinder {
 public:
  using Dispatch = std::function<void(int command)>;
  MenuBinder(QMenuBar* menu_bar, QToolBar* tool_bar, Dispatch dispatch);

  // Replaces the menus and tool buttons with those of `model`.
  void Render(const MenuBarModel& model);

  // The first action of the menu bar or tool bar sending `command`.
  QAction* MenuAction(int command) const;
  QAction* ToolAction(int command) const;

 private:
  QMenuBar* menu_bar_;
  QToolBar* tool_bar_;
  Dispatch dispatch_;
};

}  // namespace rz
