// The button row of the editor windows.
#include "editors/editor_buttons_window.h"

#include <QBoxLayout>
#include <QPushButton>

#include "base/message_table.h"
#include "base/messages.h"
#include "ui/help_system.h"

namespace rz {
namespace {

// OK, Cancel and Help text come from the message table, and the English fallback is used when the
// table lacks the number.
constexpr int kMsgOk = 121;
constexpr int kMsgCancel = 13;
constexpr int kMsgHelp = 72;

// The object name is how tests find the button. Turning auto-default off keeps a focused Cancel or
// Help from becoming the default, so Enter is left to OK alone.
QPushButton* MakeButton(QWidget* window, int message, const char* fallback, const char* name) {
  auto* button =
      new QPushButton(QString::fromStdString(MessageOr(kZducMessages, message, fallback)), window);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

EditorButtons AddEditorButtons(QWidget* window, QBoxLayout* layout, std::function<void()> confirm,
                               std::function<void()> cancel, std::string help_context) {
  EditorButtons buttons{MakeButton(window, kMsgOk, "OK", "B_OK"),
                        MakeButton(window, kMsgCancel, "Cancel", "B_CANCEL"),
                        MakeButton(window, kMsgHelp, "Help", "B_HELP")};
  // Enter pressed anywhere in the window triggers OK, and so runs `confirm`.
  buttons.ok->setDefault(true);
  auto* row = new QHBoxLayout;
  // The stretch pushes the three buttons to the right end of the row.
  row->addStretch(1);
  row->addWidget(buttons.ok);
  row->addWidget(buttons.cancel);
  row->addWidget(buttons.help);
  layout->addLayout(row);
  // Each connection uses `window` as its context, so it is dropped when the window is destroyed.
  // Each lambda holds its own copy of the callback.
  QObject::connect(buttons.ok, &QPushButton::clicked, window, [confirm] { confirm(); });
  QObject::connect(buttons.cancel, &QPushButton::clicked, window, [cancel] { cancel(); });
  QObject::connect(buttons.help, &QPushButton::clicked, window,
                   [help_context] { HelpSystem::Instance().Show(help_context); });
  return buttons;
}

}  // namespace rz
