// A small RGB raster and its encoding as an uncompressed 24-bit BMP file,
// enough to draw the plain pictures of the run-time tree at build time.
#pragma once

#include <cstdint>
#include <vector>

namespace rz::images {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

class Bitmap {
 public:
  Bitmap(int width, int height, Rgb background);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Row 0 is the top row; points outside the raster are ignored.
  Rgb At(int x, int y) const;
  void Set(int x, int y, Rgb colour);
  void FillRect(int x, int y, int width, int height, Rgb colour);
  void FillCircle(int centre_x, int centre_y, int radius, Rgb colour);

 private:
  int width_;
  int height_;
  std::vector<Rgb> pixels_;
};

// The bytes of a BITMAPFILEHEADER + BITMAPINFOHEADER file, bottom-up rows of
// BGR triples padded to four bytes, as every picture reader expects.
std::vector<uint8_t> EncodeBmp(const Bitmap& bitmap);

}  // namespace rz::images
