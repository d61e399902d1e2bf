// Card-level command rules and the status latch lines.
#include "shell/card_level_rules.h"

#include "base/messages.h"
#include "base/privilege_level.h"
#include "shell/command_codes.h"

namespace rz {

// The explicit cases come before the range test. Save, export and import lie outside
// kCmdCardFirst..kCmdCardLast yet belong to the card level, while the privilege, help and password
// codes lie inside it but stay with the main window. For example, kCmdSetUser (10044) gives false,
// kCmdSendCfg (10020) gives true and kCmdWorkWindowSave (11009) gives false.
bool CardLevelHandles(int command) {
  switch (command) {
    case kCmdSave:
    case kCmdExportCard:
    case kCmdImportCard:
      return true;
    case kCmdSetReadOnly:
    case kCmdSetUser:
    case kCmdSetMaster:
    case kCmdSetSuper:
    case kCmdHelpContents:
    case kCmdChangePasswords:
      return false;
    default:
      return command >= kCmdCardFirst && command <= kCmdCardLast;
  }
}

bool IsWorkAreaCommand(int command) {
  return command == kCmdGlobalStatus || command == kCmdSystemIdentification ||
         command == kCmdFurtherStatus;
}

// Only the identification and debug-operations entries send a card command; every other command
// gives no value.
std::optional<int> CardCommandOf(int command) {
  if (command == kCmdCardIdentification) return 22;
  if (command == kCmdDebugOperations) return 23;
  return std::nullopt;
}

// Reading the configuration (kCmdReadCfg), for example, falls through to kReadOnly.
int LevelNeeded(int command) {
  if (command == kCmdSave) return kMaster;
  if (command == kCmdSendCfg) return kUser;
  return kReadOnly;
}

}  // namespace rz
