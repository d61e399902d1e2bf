// Machines follow a renamed rack.
#include "database/rack_rename.h"

#include "base/fixed_text.h"
#include "base/messages.h"
#include "database/database_paths.h"
#include "database/monitored_points.h"
#include "database/record_files.h"

namespace rz {
namespace {

// The same number as kMsgDatabaseRecordNotWritten, shown here when a machine file cannot be
// written back.
inline constexpr int kMsgRecordNotWritten = 47;

}  // namespace

bool RenameRackInMachines(const std::string& area, const std::string& database,
                          const std::string& old_name, const std::string& new_name) {
  bool good = true;
  for (const std::string& station : StationNames(area, database)) {
    for (const std::string& name : MachineNames(area, database, station)) {
      const std::string path = MachinePath(area, database, station, name);
      // ReadMachine gives an empty machine for a missing file, so only a file that cannot be read
      // or parsed reaches the failure branch.
      auto machine = ReadMachine(path);
      if (!machine) {
        ShowMessage(kCpucMessages, kMsgMachineUnreadable);
        good = false;
        continue;
      }
      // Only an exact match of the whole name is renamed; other machines are left unwritten.
      if (GetText(machine->record.rack_name) != old_name) continue;
      SetText(machine->record.rack_name, new_name);
      // WriteMachine returns the OS reason, empty on success; the reason is dropped, only message
      // 47 is shown and the loop goes on to the next machine.
      if (!WriteMachine(path, *machine).empty()) {
        ShowMessage(kCpucMessages, kMsgRecordNotWritten);
        good = false;
      }
    }
  }
  return good;
}

}  // namespace rz
