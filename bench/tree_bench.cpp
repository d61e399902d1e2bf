// The plant tree of a large database (20 racks of 12 configured cards, with
// a station and a machine per rack claiming every point): the time to fill
// the tree in both views and to build the monitored points, against the time
// to read the same files once with nothing done to them.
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
#include "base/user_interface.h"
#include "database/database_operations.h"
#include "database/database_paths.h"
#include "database/database_tree.h"
#include "database/monitored_points.h"
#include "database/rack_file.h"
#include "database/record_files.h"
#include "mkdemo/demo_cards.h"

namespace rz {
namespace {

using Seconds = std::chrono::duration<double>;
using SteadyClock = std::chrono::steady_clock;

// 20 racks of 12 cards make 240 configured cards in one database.
constexpr int kRacks = 20;
constexpr int kCardsPerRack = 12;
constexpr int kRuns = 5;
constexpr const char* kDatabase = "Large";

// Rack numbers are zero-based in the loops and one-based in names: rack 0 is "Rack1".
std::string RackName(int rack) { return "Rack" + std::to_string(rack + 1); }

// For each rack, creates the rack, a station and a machine, reads the machine back, points it at
// the rack, writes twelve card blocks and adds their points, then writes the machine once; any
// failure returns false.
bool WritePlant(const std::string& area) {
  if (!CreateDatabase(area, kDatabase, "20 racks of 12 cards")) return false;
  for (int r = 0; r < kRacks; ++r) {
    const std::string rack = RackName(r);
    const std::string station = "Station" + std::to_string(r + 1);
    const std::string machine_name = "Machine" + std::to_string(r + 1);
    if (!CreateRack(area, kDatabase, rack, "bench rack")) return false;
    if (!CreateStation(area, kDatabase, station, "bench station")) return false;
    if (!CreateMachine(area, kDatabase, station, machine_name, "bench machine")) return false;
    const std::string machine_path = MachinePath(area, kDatabase, station, machine_name);
    auto machine = ReadMachine(machine_path);
    if (!machine) return false;
    SetText(machine->record.rack_name, rack);
    for (int c = 0; c < kCardsPerRack; ++c) {
      // Cards fill slots 2 to 13.
      const int slot = 2 + c;
      DemoCardPlan plan;
      plan.slot = slot;
      plan.rack = rack;
      // Rack 0, slot 2 gives the prefix "R1S2".
      plan.tag_prefix = "R" + std::to_string(r + 1) + "S" + std::to_string(slot);
      auto card = std::make_unique<CardConfig>(MakeDemoCard(plan));
      SlotEntry entry{};
      entry.block_flag = 1;
      entry.board_kind = kBoardZdu4;
      if (!WriteSlotBlock(RackPath(area, kDatabase, rack), slot, card.get(), sizeof *card, &entry))
        return false;
      // Each card adds one vibration point per channel and one speed point, so the machine claims
      // every point of its rack.
      for (int channel = 0; channel < kVibChannels; ++channel)
        machine->points.push_back({kPointVibration, slot, channel});
      machine->points.push_back({kPointSpeed, slot, 0});
    }
    // The record's point count is kept equal to the number of points written after it.
    machine->record.point_count = static_cast<int32_t>(machine->points.size());
    // WriteMachine reports failure as a non-empty message.
    if (!WriteMachine(machine_path, *machine).empty()) return false;
  }
  return true;
}

// Every file of the database read once into memory.
size_t ReadAllFiles(const std::string& area) {
  size_t bytes = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(DatabaseFolder(area, kDatabase))) {
    // Directories are skipped; only file contents are counted.
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(file), {}};
    bytes += content.size();
  }
  return bytes;
}

// Runs the work kRuns times and keeps the shortest time; the start value of 1e9 s is always
// replaced by the first run.
template <typename Work>
double Best(Work work) {
  double best = 1e9;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = SteadyClock::now();
    work();
    best = std::min(best, Seconds(SteadyClock::now() - start).count());
  }
  return best;
}

int Run() {
  // The folder name is fixed, so it is removed first: files left by an earlier run would otherwise
  // be read and timed too.
  const auto area = std::filesystem::temp_directory_path() / "rz_tree_bench";
  std::filesystem::remove_all(area);
  std::filesystem::create_directories(area);
  ConsoleUserInterface console;
  // The console is installed as the user interface before any database operation runs.
  SetUi(&console);
  if (!WritePlant(area.string())) {
    std::fprintf(stderr, "tree_bench: cannot write the bench database\n");
    return 1;
  }
  size_t bytes = 0;
  // The plain read of every file is the baseline that both ratios divide by.
  const double read = Best([&] { bytes = ReadAllFiles(area.string()); });
  size_t items = 0;
  const double tree = Best([&] {
    // Both views are filled in each timed run, and the sizes of the two results are summed.
    items = FillTree(area.string(), TreeView::kArchitectural).size() +
            FillTree(area.string(), TreeView::kPlant).size();
  });
  std::vector<MonitoredPoint> points;
  bool built = false;
  const double build = Best([&] { built = BuildMonitoredPoints(area.string(), kDatabase, points); });
  std::filesystem::remove_all(area);
  // Any sum other than 2, one item from each view, counts as a failed fill.
  if (!built || items != 2) {
    std::fprintf(stderr, "tree_bench: the tree or the points did not build\n");
    return 1;
  }
  std::printf("database: %d racks x %d cards, %zu bytes, %zu points (best of %d)\n", kRacks,
              kCardsPerRack, bytes, points.size(), kRuns);
  std::printf("read every file once:        %8.3f ms\n", read * 1e3);
  std::printf("fill the tree (both views):  %8.3f ms  ratio %.2f\n", tree * 1e3, tree / read);
  std::printf("build the monitored points:  %8.3f ms  ratio %.2f\n", build * 1e3, build / read);
  return 0;
}

}  // namespace
}  // namespace rz

int main() { return rz::Run(); }
