// The demo plant, written through the plant database's own operations so
// that its files are exactly what the program itself would write.
#include "mkdemo/demo_plant.h"

#include <memory>
#include <vector>

#include "base/fixed_text.h"
#include "database/database_operations.h"
#include "database/database_paths.h"
#include "database/rack_file.h"
#include "database/rack_settings.h"
#include "database/record_files.h"
#include "mkdemo/demo_cards.h"

namespace rz {
namespace {

// One rack as it is written. `name` and `description` go to CreateRack, `location` and `cpu_host`
// go into the rack's general settings, and each plan becomes one slot block; an empty `cpu_host`
// writes the rack as having no CPU.
struct DemoRack {
  std::string name;
  std::string description;
  std::string location;  // at most 63 bytes
  std::vector<DemoCardPlan> cards;
  std::string cpu_host;  // the rack CPU's host, racksim's loopback rack
};

// `rack` must equal the `name` of a rack in Racks(), and each of `slots` must equal a card plan's
// slot in that rack. A slot that matches no plan adds no point and no error.
struct DemoMachine {
  std::string station;
  std::string name;
  std::string description;
  std::string rack;
  std::vector<int> slots;  // every point of these slots' cards
};

// Each card plan's fields are slot, rack, location, machine tag, second machine tag, tag prefix,
// with_speed and narrow_channels, in that order. So Rack1 slot 4 filters all four channels narrow
// and slot 5 none, and Rack2 slot 6 has no speed input.
std::vector<DemoRack> Racks() {
  return {
      {"Rack1", "Turbine hall, unit 1", "Power station, turbine hall 1",
       {{3, "Rack1", "Unit 1 turbine hall", "TG1", "GEN1", "T1", true, 2},
        {4, "Rack1", "Unit 1 turbine hall", "TG1", "GEN1", "T1B", true, 4},
        {5, "Rack1", "Unit 1 feed pump house", "FP1", "M-FP1", "P1", true, 0}},
       "127.0.0.2"},
      {"Rack2", "Turbine hall, unit 2", "Power station, turbine hall 2",
       {{3, "Rack2", "Unit 2 turbine hall", "TG2", "GEN2", "T2", true, 2},
        {6, "Rack2", "Unit 2 feed pump house", "FP2", "M-FP2", "P2", false, 4}},
       "127.0.0.3"},
  };
}

// Turbine1 claims two cards. Rack1 slots 3 and 4 each give four vibration points and one speed
// point, so it gets 10 entries.
std::vector<DemoMachine> Machines() {
  return {
      {"Unit1", "Turbine1", "Steam turbine and generator 1", "Rack1", {3, 4}},
      {"Unit1", "FeedPump1", "Boiler feed pump 1", "Rack1", {5}},
      {"Unit2", "Turbine2", "Steam turbine and generator 2", "Rack2", {3}},
      {"Unit2", "FeedPump2", "Boiler feed pump 2", "Rack2", {6}},
  };
}

// The point entries of a card: its connected vibration inputs and its
// speed input 1 when it has one.
void AddCardEntries(const CardConfig& card, int slot, std::vector<MachinePointEntry>& entries) {
  // Each entry is {kind, slot, channel} in that order; a speed entry's channel 0 is speed input 1.
  constexpr int kVibration = 0;
  constexpr int kSpeed = 1;
  for (int channel = 0; channel < kVibChannels; ++channel) {
    // MakeDemoCard connects every vibration channel, so each demo card gives kVibChannels
    // vibration entries.
    if (card.vib_input[channel].connected) entries.push_back({kVibration, slot, channel});
  }
  // The default source is 0, and only SetSpeedInput changes it, so a plan with with_speed false
  // gives no speed entry.
  if (card.speed_input[0].source != 0) entries.push_back({kSpeed, slot, 0});
}

// Returns "" on success, else the first failure; the steps before a failure stay written, so a
// failed rack can be left part-made.
std::string WriteDemoRack(const std::string& area, const DemoRack& rack) {
  if (!CreateRack(area, kDemoDatabase, rack.name, rack.description))
    return "cannot create rack " + rack.name;
  const std::string path = RackPath(area, kDemoDatabase, rack.name);
  // The rack's location, the first text of its settings, and its CPU on the
  // network: the demo's racks are racksim's loopback racks.
  auto record = std::make_unique<RackRecord>();
  // Reads back the record CreateRack wrote, so that only the general settings change and every
  // other setting keeps its created value.
  if (!ReadRackRecord(path, *record)) return "cannot read rack " + rack.name;
  RackGeneral general = ReadRackGeneral(*record);
  general.location = rack.location;
  general.cpu_present = !rack.cpu_host.empty();
  general.host_name = rack.cpu_host;
  WriteRackGeneral(*record, general);
  if (!WriteRackRecord(path, *record)) return "cannot write rack " + rack.name;
  for (const DemoCardPlan& plan : rack.cards) {
    // The whole CardConfig is written as the slot's block, sizeof *card bytes from its address.
    auto card = std::make_unique<CardConfig>(MakeDemoCard(plan));
    SlotEntry entry{};
    entry.block_flag = 1;
    entry.board_kind = kBoardZdu4;
    SetText(entry.description, plan.location);
    if (!WriteSlotBlock(path, plan.slot, card.get(), sizeof *card, &entry))
      return "cannot write slot " + std::to_string(plan.slot) + " of " + rack.name;
  }
  return "";
}

// Copies the machine CreateMachine wrote, then sets its rack and appends the claimed points before
// writing it back.
std::string WriteDemoMachine(const std::string& area, const DemoMachine& demo) {
  if (!CreateMachine(area, kDemoDatabase, demo.station, demo.name, demo.description))
    return "cannot create machine " + demo.name;
  const std::string path = MachinePath(area, kDemoDatabase, demo.station, demo.name);
  const auto machine = ReadMachine(path);
  if (!machine) return "cannot read machine " + demo.name;
  Machine claimed = *machine;
  SetText(claimed.record.rack_name, demo.rack);
  // The cards are built again by MakeDemoCard rather than read from the slot blocks; it depends
  // only on the plan, so the points match what WriteDemoRack wrote.
  for (const DemoRack& rack : Racks()) {
    if (rack.name != demo.rack) continue;
    for (const DemoCardPlan& plan : rack.cards) {
      for (int slot : demo.slots) {
        if (plan.slot == slot) AddCardEntries(MakeDemoCard(plan), slot, claimed.points);
      }
    }
  }
  // point_count is kept equal to the number of entries that are written.
  claimed.record.point_count = static_cast<int32_t>(claimed.points.size());
  if (std::string error = WriteMachine(path, claimed); !error.empty())
    return "cannot write machine " + demo.name + ": " + error;
  return "";
}

}  // namespace

// An area that already holds any database is left untouched and counts as success, so running it
// again never overwrites a plant. Machines are created last, after the racks they claim and the
// stations they belong to.
std::string CreateDemoPlant(const std::string& area) {
  if (!DatabaseNames(area).empty()) return "";
  if (!CreateDatabase(area, kDemoDatabase, "Demo power station with two units"))
    return "cannot create the database";
  for (const DemoRack& rack : Racks()) {
    if (std::string error = WriteDemoRack(area, rack); !error.empty()) return error;
  }
  for (const auto& [station, description] :
       {std::pair{"Unit1", "Unit 1: turbine set and feed pump"},
        std::pair{"Unit2", "Unit 2: turbine set and feed pump"}}) {
    // `station` is a const char* here, so it is wrapped in std::string before concatenation.
    if (!CreateStation(area, kDemoDatabase, station, description))
      return std::string("cannot create station ") + station;
  }
  for (const DemoMachine& machine : Machines()) {
    if (std::string error = WriteDemoMachine(area, machine); !error.empty()) return error;
  }
  return "";
}

}  // namespace rz
