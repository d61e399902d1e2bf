// What the file-reading harnesses share: a user interface that stays quiet,
// and a scratch folder in which each input becomes the file a reader opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rz::fuzz {

// Installs the quiet user interface once; the readers report through it.
void InstallQuietUi();

// A folder made once per harness process and removed at its end.
const std::string& ScratchDir();

// Writes `size` bytes as `name` in the scratch folder, replacing what an
// earlier input left there; returns the file's path. Aborts when the file
// cannot be written, since a harness that reads nothing finds nothing.
std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size);

}  // namespace rz::fuzz
