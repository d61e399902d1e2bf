// Opening a card at the card level (its rack record and slot block read,
// the card main window loaded and filled, its point names looked up)
// against reading the bytes of its whole rack file once, measured side by
// side on a rack of twelve cards.
#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/fixed_text.h"
#include "base/message_file.h"
#include "base/message_table.h"
#include "database/database_operations.h"
#include "database/database_paths.h"
#include "database/database_tree.h"
#include "database/rack_file.h"
#include "mkdefault/default_config.h"
#include "shell/card_level.h"
#include "shell/privilege_record.h"
#include "ui/resource_file.h"

namespace rz {
namespace {

using Seconds = std::chrono::duration<double>;
using SteadyClock = std::chrono::steady_clock;

// Slots 3 to 14 inclusive make the twelve cards; BuildPlant and the card list in Run walk the same
// range, so moving either bound changes both the rack file and the cards opened.
constexpr int kFirstSlot = 3;
constexpr int kLastSlot = 14;
constexpr int kRounds = 20;  // each round opens every card once

// Runs f once and returns the elapsed wall time in seconds on the steady clock, which does not
// jump when the system clock is set.
template <typename F>
double Time(F&& f) {
  const auto start = SteadyClock::now();
  f();
  return Seconds(SteadyClock::now() - start).count();
}

// Reads the whole file in binary mode into memory; a file that cannot be opened gives an empty
// vector and no error.
std::vector<char> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// Creates the database, rack R1, station North and machine Pump, then writes one slot block per
// card into the rack file; the first failing step returns false.
bool BuildPlant(const std::string& area) {
  if (!CreateDatabase(area, "Plant", "") || !CreateRack(area, "Plant", "R1", "")) return false;
  if (!CreateStation(area, "Plant", "North", "") || !CreateMachine(area, "Plant", "North", "Pump", ""))
    return false;
  for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
    // Each card starts from the default configuration and goes to WriteSlotBlock as raw bytes of
    // sizeof(CardConfig).
    auto card = std::make_unique<CardConfig>(MakeDefaultConfig());
    card->slot_number = slot;
    // One connected input, processing of kind 2 and its first output used, tagged PT-3 up to
    // PT-14, so each card has a named point.
    card->vib_input[0].connected = 1;
    card->vib_proc[0].kind = 2;
    card->vib_proc[0].out[0].used = 1;
    SetText(card->out_tag[0], "PT-" + std::to_string(slot));
    SlotEntry entry{};
    entry.board_kind = kBoardZdu4;
    if (!WriteSlotBlock(RackPath(area, "Plant", "R1"), slot, card.get(), sizeof(CardConfig), &entry))
      return false;
  }
  return true;
}

int Run(int argc, char** argv) {
  // The platform is chosen when QApplication is constructed, so it must be set before that line
  // for the bench to run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  auto menu = ResourceFile::OpenPath("menu.znc", std::string(RZ_STAGE_BIN) + "/menu.znc");
  MessageEntries zduc = ReadMessageFileAt(std::string(RZ_RESOURCE_DIR) + "/database/msg_en.txt").entries;
  MessageTables::Instance().Open(kZducMessages, &zduc);
  if (!menu) {
    std::fprintf(stderr, "card_open_bench: menu.znc not found in %s\n", RZ_STAGE_BIN);
    return 1;
  }
  // The process id in the folder name keeps two bench runs from sharing one plant.
  const auto work = std::filesystem::temp_directory_path() / ("card_open_bench." + std::to_string(::getpid()));
  const std::string area = (work / "configuration").string();
  std::filesystem::create_directories(area);
  if (!BuildPlant(area)) {
    std::fprintf(stderr, "card_open_bench: the plant could not be written\n");
    return 1;
  }
  const std::string rack_path = RackPath(area, "Plant", "R1");

  PrivilegeRecord record{};
  CardLevel level(record, "en");
  QWidget work_area;
  // The layout is created with the widget as parent, which then owns it.
  new QVBoxLayout(&work_area);
  TreeItem database, rack;
  database.kind = ItemKind::kDatabase;
  database.text = "Plant";
  rack.kind = ItemKind::kRack;
  rack.text = "R1";
  std::vector<TreeItem> cards;
  // The database, rack and card items stand for the selection path that Open receives.
  for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) cards.push_back(CardItem(slot));

  // Rounds alternate the two measurements so that both see the same cache
  // and machine load.
  double open_total = 0, read_total = 0;
  size_t bytes = 0;
  int failures = 0;
  for (int round = 0; round < kRounds; ++round) {
    for (const TreeItem& card : cards) {
      // Processing events inside the timed part counts the work that Open leaves queued for the
      // event loop as part of opening the card.
      open_total += Time([&] {
        if (!level.Open(area, database, rack, card, &work_area)) ++failures;
        app.processEvents();
      });
      // Leave stays outside the timing; a failed Leave counts as a failure just as a failed Open
      // does.
      if (!level.Leave()) ++failures;
      read_total += Time([&] { bytes = FileBytes(rack_path).size(); });
    }
  }
  // The folder is removed before the failure check, so it goes on both outcomes.
  std::filesystem::remove_all(work);
  if (failures > 0) {
    std::fprintf(stderr, "card_open_bench: %d opens failed, no figures\n", failures);
    return 1;
  }
  // With 20 rounds of 12 cards, 240 opens divide both totals.
  const int opens = kRounds * static_cast<int>(cards.size());
  const double open = open_total / opens;
  const double read = read_total / opens;
  std::printf("rack file %zu bytes, %d cards, %d opens\n", bytes, static_cast<int>(cards.size()),
              opens);
  std::printf("open a card (record, block, window, names) %9.3f ms\n", open * 1e3);
  std::printf("read the whole rack file once              %9.3f ms\n", read * 1e3);
  // For example, 2.4 ms to open against 0.08 ms to read prints 30.00.
  std::printf("open/read = %.2f\n", open / read);
  // Closes the message table opened at the start of Run.
  MessageTables::Instance().Release(kZducMessages);
  return 0;
}

}  // namespace
}  // namespace rz

int main(int argc, char** argv) { return rz::Run(argc, argv); }
