// The old text exchange of card configurations: the ".hdr" header file of
// descriptive texts and the text ".cfg" of numeric settings, both imported
// into a record of layout (1,13).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cardcfg/old_layouts.h"

namespace rz {

// The header file beside a configuration: ".cfg" replaced by ".hdr" (in
// the same letter case), or ".hdr" appended when there is no ".cfg" ending.
std::string HeaderPathOf(const std::string& cfg_path);

// Clears the header strings of `record` and fills them from the header file
// of `cfg_path`. A missing header file is reported and leaves them cleared;
// an unknown key shows message 314 and reading goes on.
void ReadHeaderFile(const std::string& cfg_path, Layout113& record);

// Reads the header file and the text configuration at `path` into `record`
// (cleared first). On failure the import's own message has been shown and
// `record` holds whatever was read; the caller discards it.
bool ImportTextConfig(const std::string& path, Layout113& record);

// One value of a text configuration, read like "%i" (decimal, octal with a
// leading 0, hexadecimal with 0x); nullopt when the line holds no number or
// one that does not fit 32 bits.
std::optional<int32_t> ParseTextValue(const std::string& line);

// The warning shown when zero tacho values were set to 1.
inline constexpr const char* kZeroTachoText =
    "The selected configuration file contains tacho ratio numerator, "
    "denominator, or wheel number values of 0 for some or all of the Input "
    "Speed Channels.  These values are being set to 1.";

}  // namespace rz
