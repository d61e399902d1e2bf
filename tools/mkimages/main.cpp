// mkimages: draws the pictures of the run-time tree's Image/ folder at build
// time, so that no picture is committed as bytes.
#include <cstdio>
#include <string>

#include "bitmap.h"
#include "card_picture.h"
#include "platform/file_system.h"
#include "tree_icons.h"

namespace {

bool Write(const std::string& path, const rz::images::Bitmap& bitmap) {
  const std::vector<uint8_t> bytes = rz::images::EncodeBmp(bitmap);
  const rz::FileResult written = rz::WriteFileAtomically(path, bytes.data(), bytes.size());
  if (!written.ok()) {
    std::fprintf(stderr, "mkimages: cannot write %s: %s\n", path.c_str(), written.error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkimages IMAGE_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  if (!Write(folder + "/Zdu4.bmp", rz::images::DrawCardPicture())) return 1;
  for (const std::string& name : rz::images::TreeIconNames()) {
    if (!Write(folder + "/" + name + ".bmp", rz::images::DrawTreeIcon(name))) return 1;
  }
  return 0;
}
