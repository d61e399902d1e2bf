// download, upload, status and ident: the rzcfg commands that talk to a card
// over a serial port (1..4) or the local simulation (port 0).
#pragma once

#include <string>
#include <vector>

namespace rz {

// Exit status of a card command that failed on the line or was refused
// (consistency check, slot check, write status).
inline constexpr int kExitCardFailure = 1;

// FILE --port N: checks, stamps and sends the configuration; on success
// prints the stamped download time and saves the file with it.
int DownloadCommand(const std::vector<std::string>& arguments);
// FILE --port N --slot S: reads the card's configuration and writes it to
// FILE (an existing FILE is the configuration the upload replaces).
int UploadCommand(const std::vector<std::string>& arguments);
// --port N: the card's status lines.
int StatusCommand(const std::vector<std::string>& arguments);
// --port N: the card's identification fields.
int IdentCommand(const std::vector<std::string>& arguments);

}  // namespace rz
