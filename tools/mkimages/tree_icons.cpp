// Small pictures of a database, a rack, a card, a plant and a machine.
#include "tree_icons.h"

namespace rz::images {
namespace {

constexpr Rgb kOutline{40, 44, 52};
constexpr Rgb kDatabaseBlue{60, 110, 190};
constexpr Rgb kDatabaseTop{130, 170, 230};
constexpr Rgb kRackGrey{120, 126, 134};
constexpr Rgb kSlotDark{50, 54, 60};
constexpr Rgb kCardGreen{40, 140, 80};
constexpr Rgb kLedYellow{240, 200, 40};
constexpr Rgb kBrick{170, 80, 50};
constexpr Rgb kWindow{250, 230, 140};
constexpr Rgb kSteel{90, 100, 120};

// A stack of three discs.
Bitmap Database() {
  Bitmap b(kTreeIconSize, kTreeIconSize, kTreeIconBackground);
  b.FillRect(2, 3, 12, 11, kDatabaseBlue);
  for (int y : {3, 7, 11}) b.FillRect(2, y, 12, 1, kOutline);
  b.FillRect(3, 1, 10, 2, kDatabaseTop);
  b.FillRect(2, 14, 12, 1, kOutline);
  return b;
}

// A cabinet with horizontal slots.
Bitmap Rack() {
  Bitmap b(kTreeIconSize, kTreeIconSize, kTreeIconBackground);
  b.FillRect(2, 1, 12, 14, kOutline);
  b.FillRect(3, 2, 10, 12, kRackGrey);
  for (int y = 3; y < 13; y += 3) b.FillRect(4, y, 8, 1, kSlotDark);
  return b;
}

// A plug-in card with its LED column.
Bitmap Card() {
  Bitmap b(kTreeIconSize, kTreeIconSize, kTreeIconBackground);
  b.FillRect(4, 1, 8, 14, kOutline);
  b.FillRect(5, 2, 6, 12, kCardGreen);
  for (int y = 4; y < 13; y += 3) b.FillRect(7, y, 2, 2, kLedYellow);
  return b;
}

// A building with a chimney.
Bitmap Plant() {
  Bitmap b(kTreeIconSize, kTreeIconSize, kTreeIconBackground);
  b.FillRect(11, 1, 3, 6, kOutline);
  b.FillRect(1, 6, 14, 9, kBrick);
  b.FillRect(1, 14, 14, 1, kOutline);
  for (int x : {3, 7, 11}) b.FillRect(x, 9, 2, 2, kWindow);
  return b;
}

// A wheel on a shaft.
Bitmap Machine() {
  Bitmap b(kTreeIconSize, kTreeIconSize, kTreeIconBackground);
  b.FillRect(0, 7, 16, 2, kOutline);
  b.FillCircle(8, 8, 6, kSteel);
  b.FillCircle(8, 8, 2, kOutline);
  return b;
}

}  // namespace

const std::vector<std::string>& TreeIconNames() {
  static const std::vector<std::string> names = {"Database", "Rack", "ZDU", "Plant", "Machine"};
  return names;
}

Bitmap DrawTreeIcon(const std::string& name) {
  if (name == "Database") return Database();
  if (name == "Rack") return Rack();
  if (name == "ZDU") return Card();
  if (name == "Plant") return Plant();
  if (name == "Machine") return Machine();
  return Bitmap(kTreeIconSize, kTreeIconSize, kTreeIconBackground);
}

}  // namespace rz::images
