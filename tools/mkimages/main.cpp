// mkimages: draws the pictures of the run-time tree's Image/ folder at build
// time, so that no picture is committed as bytes.
#include <cstdio>
#include <string>

#include "bitmap.h"
#include "card_picture.h"
#include "platform/file_system.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkimages IMAGE_FOLDER\n");
    return 2;
  }
  const std::string path = std::string(argv[1]) + "/Zdu4.bmp";
  const std::vector<uint8_t> bytes = rz::images::EncodeBmp(rz::images::DrawCardPicture());
  const rz::FileResult written = rz::WriteFileAtomically(path, bytes.data(), bytes.size());
  if (!written.ok()) {
    std::fprintf(stderr, "mkimages: cannot write %s: %s\n", path.c_str(), written.error.c_str());
    return 1;
  }
  return 0;
}
