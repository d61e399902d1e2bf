// Load and save of ".cfg" card configuration files of every layout version.
#pragma once

#include <string>

#include "cardcfg/card_config.h"

namespace rz {

// "abc" -> "abc.cfg"; a name already ending in ".cfg" (any case) is kept.
std::string CompleteCfgPath(const std::string& path);

// Loads any layout (binary of every version, or the old text format with its
// ".hdr" header), converting older layouts to the current one. Failures are
// shown to the user with their messages. On failure `record` is left exactly
// as it was.
bool LoadConfig(const std::string& path, CardConfig& record);

// Writes the record in the current layout (setting its magics, format and
// revision) to a temporary file renamed over the old one, then deletes the
// ".hdr" file of the same name. On failure the old file is untouched.
bool SaveConfig(const std::string& path, CardConfig& record);

// The path of the configuration last loaded or saved, with ".cfg" completed
// where it was found; empty before any. Never cut, so that a later save
// cannot write to a different file.
std::string CurrentConfigName();
bool ConfigLoaded();
void ResetCurrentConfig();

}  // namespace rz
