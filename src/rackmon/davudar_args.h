// The outputs viewer's command line: rack address, rack name, serial port,
// slot and language, as the main window writes it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rz {

inline constexpr int kFirstCardSlot = 3;
inline constexpr int kLastCardSlot = 18;
inline constexpr int kLastSerialPort = 4;

// Usage text of the outputs viewer (CPUCMessages), formatted with the
// argument that was refused.
inline constexpr int kDavudarUsageMessage = 1370;

struct DavudarArgs {
  std::string host;       // empty: the rack is reached over the serial port
  std::string rack_name;
  int serial_port = 0;    // 0 the local simulation, 1..4 a port
  int slot = kFirstCardSlot;
  std::string language;   // "en", "de" or "fr"
  bool Networked() const { return !host.empty(); }
  bool operator==(const DavudarArgs&) const = default;
};

struct DavudarArgsResult {
  std::optional<DavudarArgs> args;
  // When refused: the argument at fault, or a note that the count is wrong.
  std::string refused;
};

// `arguments` is the whole argv, the program's name first:
//   Davudar "\"<host>\"" "\"<rack>\"" <port> <slot> <lang>
// The main window puts the double quotes inside the first two arguments
// (names may hold blanks); they are taken off here, and a name typed
// without them is taken as it is.
DavudarArgsResult ParseDavudarArgs(const std::vector<std::string>& arguments);

}  // namespace rz
