// download, upload, status and ident: the rzcfg commands that talk to a card
// over a serial port (1..4) or the local simulation (port 0).
#pragma once

#include <string>
#include <vector>

#include "rzcfg/commands.h"

namespace rz {

// Exit status of a card command that failed on the line or was refused
// (consistency check, slot check, write status).
inline constexpr int kExitCardFailure = 1;

// FILE --port N: checks, stamps and sends the configuration; on success
// prints the stamped download time and saves the file with it. Channels
// whose filter coefficients could not be made are printed and end it with
// kExitFilterFailure.
int DownloadCommand(const std::vector<std::string>& arguments, const ToolContext& context);
// FILE --port N --slot S: reads the card's configuration and writes it to
// FILE (an existing FILE is the configuration the upload replaces).
int UploadCommand(const std::vector<std::string>& arguments, const ToolContext& context);
// --port N: the card's status lines.
int StatusCommand(const std::vector<std::string>& arguments, const ToolContext& context);
// --port N: the card's identification fields.
int IdentCommand(const std::vector<std::string>& arguments, const ToolContext& context);

}  // namespace rz
