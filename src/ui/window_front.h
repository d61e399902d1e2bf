// Bringing an open window to the front by its name.
#pragma once

#include <string>

class QWidget;

namespace rz {

// If a visible window whose object name is `name` is open, it is restored
// when minimised, raised, activated and returned; otherwise nullptr. Editors
// use it so that a second request shows the editor already open.
QWidget* BringWindowToFront(const std::string& name);

}  // namespace rz
