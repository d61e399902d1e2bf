// The OK, Cancel and Help buttons at the foot of every editor window, with
// their texts from the message tables and the names tests find them by.
#pragma once

#include <functional>
#include <string>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace rz {

struct EditorButtons {
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* help = nullptr;
};

// Adds the row to `layout` of `window`: OK (B_OK, the default button),
// Cancel (B_CANCEL) and Help (B_HELP, showing `help_context`). `confirm` and
// `cancel` are called on the window's thread when their buttons are pressed.
EditorButtons AddEditorButtons(QWidget* window, QBoxLayout* layout, std::function<void()> confirm,
                               std::function<void()> cancel, std::string help_context);

}  // namespace rz
