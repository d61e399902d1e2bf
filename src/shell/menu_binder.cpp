// Menu bar and tool bar built from the menu model.
#include "shell/menu_binder.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace rz {
namespace {

// Name of the dynamic property that holds each action's command number; Render writes it and
// FindByCommand reads it back.
constexpr const char* kCommandProperty = "rzCommand";

// A message whose text is missing from the table still needs a visible
// entry: its identifier, else its command number.
QString EntryText(const MenuText& text, const std::string& id, int command) {
  // A resolved text wins; otherwise the identifier is used, and failing that the number. For
  // example, an empty text with id "B_SEND" shows "B_SEND", and an empty text with no id and
  // command 42 shows "(42)". Sub-menus and menu titles pass 0, so an unnamed one shows "(0)".
  const std::string resolved = text.Resolve();
  if (!resolved.empty()) return QString::fromStdString(resolved);
  if (!id.empty()) return QString::fromStdString(id);
  return QStringLiteral("(%1)").arg(command);
}

// Depth-first search in menu order, so the first matching action wins. Separators and actions that
// own a sub-menu never match: Qt's toInt on a missing property gives 0, so without that check a
// lookup for command 0 would hit them.
QAction* FindByCommand(const QList<QAction*>& actions, int command) {
  for (QAction* action : actions) {
    if (action->property(kCommandProperty).toInt() == command &&
        !action->isSeparator() && !action->menu())
      return action;
    // The parent action has been checked before its sub-menu is searched, so an earlier sibling
    // beats anything nested later.
    if (QMenu* menu = action->menu())
      if (QAction* found = FindByCommand(menu->actions(), command)) return found;
  }
  return nullptr;
}

}  // namespace

// Only stores the bars and the dispatcher; nothing is built until Render.
MenuBinder::MenuBinder(QMenuBar* menu_bar, QToolBar* tool_bar, Dispatch dispatch)
    : menu_bar_(menu_bar), tool_bar_(tool_bar), dispatch_(std::move(dispatch)) {}

namespace {

// Recursive: each sub-menu entry adds a QMenu and fills it from its children with the same
// dispatcher.
void AddEntries(QMenu* menu, const std::vector<MenuEntry>& entries,
                const MenuBinder::Dispatch& dispatch) {
  // The current radio group is reset by a separator, a sub-menu or a non-radio command, so only an
  // unbroken run of radio entries shares one group.
  QActionGroup* radio_group = nullptr;
  for (const MenuEntry& entry : entries) {
    switch (entry.type) {
      case MenuEntry::Type::kSeparator:
        menu->addSeparator();
        radio_group = nullptr;
        break;
      case MenuEntry::Type::kSubMenu: {
        QMenu* sub = menu->addMenu(EntryText(entry.text, entry.id, 0));
        sub->setObjectName(QString::fromStdString(entry.id));
        sub->setEnabled(entry.enabled);
        AddEntries(sub, entry.children, dispatch);
        radio_group = nullptr;
        break;
      }
      case MenuEntry::Type::kCommand: {
        QAction* action =
            menu->addAction(EntryText(entry.text, entry.id, entry.command));
        action->setObjectName(entry.id.empty()
                                  ? QStringLiteral("CMD_%1").arg(entry.command)
                                  : QString::fromStdString(entry.id));
        action->setProperty(kCommandProperty, entry.command);
        action->setEnabled(entry.enabled);
        if (entry.radio) {
          // Consecutive radio entries form one exclusive group.
          if (!radio_group) radio_group = new QActionGroup(menu);
          action->setCheckable(true);
          action->setChecked(entry.checked);
          radio_group->addAction(action);
        } else {
          radio_group = nullptr;
          // A non-radio entry becomes checkable only when the model marks it checked; an unchecked
          // one stays a plain action.
          if (entry.checked) {
            action->setCheckable(true);
            action->setChecked(true);
          }
        }
        // The command is copied into a local so the lambda captures an int by value and does not
        // depend on the model once Render returns.
        const int command = entry.command;
        // With the menu as context object, the connection is dropped when that menu is destroyed.
        QObject::connect(action, &QAction::triggered, menu,
                         [dispatch, command] { dispatch(command); });
        break;
      }
    }
  }
}

}  // namespace

void MenuBinder::Render(const MenuBarModel& model) {
  // Clearing first lets Render be called again for every new model without leaving old entries
  // behind.
  menu_bar_->clear();
  for (const Menu& menu_model : model.menus) {
    QMenu* menu = menu_bar_->addMenu(EntryText(menu_model.title, menu_model.id, 0));
    menu->setObjectName(QString::fromStdString(menu_model.id));
    menu->setEnabled(menu_model.enabled);
    AddEntries(menu, menu_model.entries, dispatch_);
  }
  tool_bar_->clear();
  for (const ToolButton& button : model.tool_bar) {
    QAction* action =
        tool_bar_->addAction(EntryText(button.text, button.id, button.command));
    action->setObjectName(QString::fromStdString(button.id));
    action->setProperty(kCommandProperty, button.command);
    action->setEnabled(button.enabled);
    // The tool button widget gets the same object name as its action, so both can be found by the
    // button's identifier.
    if (QWidget* widget = tool_bar_->widgetForAction(action))
      widget->setObjectName(QString::fromStdString(button.id));
    const int command = button.command;
    // Copying dispatch_ means the lambda holds its own dispatcher rather than referring back to
    // the binder.
    const Dispatch dispatch = dispatch_;
    QObject::connect(action, &QAction::triggered, tool_bar_,
                     [dispatch, command] { dispatch(command); });
  }
}

// Searches the menu bar only; returns nullptr when no action sends the command.
QAction* MenuBinder::MenuAction(int command) const {
  return FindByCommand(menu_bar_->actions(), command);
}

// Searches the tool bar only; it has no sub-menus, so the search stays flat.
QAction* MenuBinder::ToolAction(int command) const {
  return FindByCommand(tool_bar_->actions(), command);
}

}  // namespace rz
