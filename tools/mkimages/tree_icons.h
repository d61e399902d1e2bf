// The 16 x 16 bitmaps of the database tree's item kinds.
#pragma once

#include <string>
#include <vector>

#include "bitmap.h"

namespace rz::images {

inline constexpr int kTreeIconSize = 16;
// The tree's white background, left around each picture.
inline constexpr Rgb kTreeIconBackground{255, 255, 255};

// The file names without ".bmp": "Database", "Rack", "ZDU", "Plant",
// "Machine", as the tree looks them up.
const std::vector<std::string>& TreeIconNames();
// The picture of one of those names; an unknown name gives a blank icon.
Bitmap DrawTreeIcon(const std::string& name);

}  // namespace rz::images
