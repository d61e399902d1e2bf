// AboutDialog: the program's name and version.
#pragma once

class QWidget;

namespace rz {

// Shows the dialog until OK closes it.
void ShowAboutDialog(QWidget* parent);

}  // namespace rz
