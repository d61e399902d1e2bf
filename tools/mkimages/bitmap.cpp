// Raster drawing and BMP encoding of the build-time pictures.
#include "bitmap.h"

#include <algorithm>

namespace rz::images {
namespace {

// The pixel data starts right after the two headers, at byte 54.
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;

// Writes `value` low byte first. For example, 54 in four bytes gives 0x36 0x00 0x00 0x00.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

// Sizes below 1 are raised to 1, so a zero or negative size gives a 1 x 1 raster and pixels_ is
// never empty.
Bitmap::Bitmap(int width, int height, Rgb background)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), background) {}

Rgb Bitmap::At(int x, int y) const {
  // A point outside the raster reads as Rgb{}, which is black.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Bitmap::Set(int x, int y, Rgb colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = colour;
}

// The loops are clipped to the raster, and a zero or negative width or height draws nothing.
void Bitmap::FillRect(int x, int y, int width, int height, Rgb colour) {
  for (int row = std::max(y, 0); row < std::min(y + height, height_); ++row) {
    for (int col = std::max(x, 0); col < std::min(x + width, width_); ++col) Set(col, row, colour);
  }
}

// Fills every point within `radius` of the centre. Radius 0 sets one pixel, a negative radius sets
// none, and radius 5 fills part of an 11 x 11 box.
void Bitmap::FillCircle(int centre_x, int centre_y, int radius, Rgb colour) {
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      if (dx * dx + dy * dy <= radius * radius) Set(centre_x + dx, centre_y + dy, colour);
    }
  }
}

std::vector<uint8_t> EncodeBmp(const Bitmap& bitmap) {
  // Rounds 3 bytes per pixel up to a multiple of 4. Width 16 gives 48 bytes, and width 5 gives (15
  // + 3) & ~3 = 16.
  const uint32_t row_bytes = (static_cast<uint32_t>(bitmap.Width()) * 3 + 3) & ~3u;
  const uint32_t image_bytes = row_bytes * static_cast<uint32_t>(bitmap.Height());
  const uint32_t offset = kFileHeaderSize + kInfoHeaderSize;
  std::vector<uint8_t> out;
  out.reserve(offset + image_bytes);
  out.push_back('B');
  out.push_back('M');
  PutLe(out, offset + image_bytes, 4);
  PutLe(out, 0, 4);  // reserved
  PutLe(out, offset, 4);
  PutLe(out, kInfoHeaderSize, 4);
  PutLe(out, static_cast<uint32_t>(bitmap.Width()), 4);
  PutLe(out, static_cast<uint32_t>(bitmap.Height()), 4);  // positive: bottom-up rows
  PutLe(out, 1, 2);                                        // planes
  PutLe(out, 24, 2);                                       // bits per pixel
  PutLe(out, 0, 4);                                        // no compression
  PutLe(out, image_bytes, 4);
  PutLe(out, 2835, 4);  // 72 dpi, in pixels per metre
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  // The header's positive height means the last raster row is stored first.
  for (int y = bitmap.Height() - 1; y >= 0; --y) {
    uint32_t written = 0;
    for (int x = 0; x < bitmap.Width(); ++x, written += 3) {
      const Rgb c = bitmap.At(x, y);
      out.insert(out.end(), {c.b, c.g, c.r});
    }
    for (; written < row_bytes; ++written) out.push_back(0);
  }
  return out;
}

}  // namespace rz::images
