// PasswordDialog: asks for the password of a privilege level.
#pragma once

class QWidget;

namespace rz {

class Privileges;

// Shows the dialog for `level` until the right password is given (true) or
// the user cancels (false). A wrong password shows message 443 and the
// dialog stays open.
bool AskPassword(Privileges& privileges, int level, QWidget* parent);

}  // namespace rz
