// F1 on an editor window shows its help page.
#pragma once

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "ui/help_system.h"

namespace rz {

inline void AddHelpKey(QWidget* window, const char* context) {
  auto* key = new QShortcut(QKeySequence::HelpContents, window);
  QObject::connect(key, &QShortcut::activated, window,
                   [context] { HelpSystem::Instance().Show(context); });
}

}  // namespace rz
