// ModifyPasswordDialog: new passwords for the levels up to the current one.
#pragma once

class QWidget;

namespace rz {

class Privileges;

// Shows the dialog; fields of levels above the current one are disabled.
// OK applies the change through Privileges (message 411 and the dialog
// stays open when a confirmation differs). True when OK closed it.
bool ModifyPasswords(Privileges& privileges, QWidget* parent);

}  // namespace rz
