// Looking up the station and machine of each of a card's points.
#include "database/point_names.h"

#include <optional>

#include "base/fixed_text.h"
#include "base/messages.h"
#include "database/database_paths.h"
#include "database/monitored_points.h"
#include "database/names.h"
#include "database/record_files.h"

namespace rz {
namespace {

// One point of the card's slot that a machine claims: its kind and channel, matched against the
// card's points, and the cut names of the claiming station and machine.
struct Claim {
  int kind = 0;
  int channel = 0;
  std::string station;
  std::string machine;
};

// Every point of the card's slot that a machine of the database claims.
std::vector<Claim> ClaimsOfSlot(const std::string& area, const std::string& database,
                                const std::string& rack, int slot) {
  // Stations and machines are visited in the order their lists give them; a point claimed twice
  // keeps both entries, and Row takes the first.
  std::vector<Claim> claims;
  for (const std::string& station : StationNames(area, database)) {
    const auto record = ReadStationRecord(StationRecordPath(area, database, station));
    if (!record) continue;
    std::string station_name = GetText(record->name);
    // A station record with an empty name falls back to the station's folder name.
    if (station_name.empty()) station_name = station;
    for (const std::string& name : MachineNames(area, database, station)) {
      const auto machine = ReadMachine(MachinePath(area, database, station, name));
      // The rack name is compared exactly, so a machine on "Rack1" claims nothing of "rack1".
      if (!machine || GetText(machine->record.rack_name) != rack) continue;
      for (const MachinePointEntry& entry : machine->points) {
        if (entry.slot != slot) continue;
        claims.push_back({entry.kind, entry.channel, CutName(station_name),
                          CutName(GetText(machine->record.name))});
      }
    }
  }
  return claims;
}

// The vibration channel whose point carries the output of a function with
// input `input`, when that channel is connected.
std::optional<int> ConnectedInput(const CardConfig& card, int input) {
  // An input index outside the vibration channels, or an unconnected channel, gives no point
  // instead of reading past vib_input.
  if (input < 0 || input >= kVibChannels || !card.vib_input[input].connected) return std::nullopt;
  return input;
}

struct PointRef {
  int kind;
  int channel;
};

std::optional<PointRef> SingleOutputPoint(const CardConfig& card, int function, int output) {
  const VibProcessing& proc = card.vib_proc[function];
  if (proc.kind == 0 || !proc.out[output].used) return std::nullopt;
  // The point is the vibration point of the function's input channel, not of the function: two
  // functions that both read input 0 lead to vibration channel 0.
  if (auto channel = ConnectedInput(card, proc.input)) return PointRef{kPointVibration, *channel};
  return std::nullopt;
}

std::optional<PointRef> DualOutputPoint(const CardConfig& card, int dual) {
  const DualProcessing& proc = card.dual_proc[dual];
  if (proc.kind == 0 || !proc.out[0].used) return std::nullopt;
  // A dual output takes its point from the input of the pair's first function, so dual 1 looks at
  // vib_proc[2].input; only the first output's use flag decides.
  if (auto channel = ConnectedInput(card, card.vib_proc[2 * dual].input))
    return PointRef{kPointVibration, *channel};
  return std::nullopt;
}

std::optional<PointRef> SpeedPoint(const CardConfig& card, int speed) {
  // A source of 0 means the speed input has no point; otherwise its point is the speed channel of
  // the same index.
  if (card.speed_input[speed].source == 0) return std::nullopt;
  return PointRef{kPointSpeed, speed};
}

PointNameRow Row(std::string physical, const std::string& tag, std::optional<PointRef> point,
                 const std::vector<Claim>& claims) {
  PointNameRow row;
  row.physical = std::move(physical);
  // Without a tag the row keeps dashes everywhere, even when a machine claims the point.
  if (tag.empty()) return row;
  row.point = tag;
  // A tag with no point on the card shows the tag but dashes for station and machine.
  if (!point) return row;
  for (const Claim& claim : claims) {
    if (claim.kind == point->kind && claim.channel == point->channel) {
      row.station = claim.station;
      row.machine = claim.machine;
      break;
    }
  }
  return row;
}

}  // namespace

std::vector<PointNameRow> CardPointNames(const std::string& area, const std::string& database,
                                         const std::string& rack, int slot,
                                         const CardConfig& card) {
  const std::vector<Claim> claims = ClaimsOfSlot(area, database, rack, slot);
  std::vector<PointNameRow> rows;
  for (int function = 0; function < kVibChannels; ++function) {
    for (int output = 0; output < kOutputsPerChannel; ++output) {
      // Single-output tags are laid out channel by channel: with two outputs per channel, channel
      // 3 output 2 (function 2, output 1) reads out_tag[5].
      rows.push_back(Row(MessageOr(kZducMessages, kMsgSingleOutputRow, "Channel %d Output %d",
                                   function + 1, output + 1),
                         GetText(card.out_tag[kOutputsPerChannel * function + output]),
                         SingleOutputPoint(card, function, output), claims));
    }
  }
  for (int dual = 0; dual < kDualChannels; ++dual) {
    // Labels count channels from one, so dual 1 is labelled with channels 3 and 4.
    rows.push_back(Row(MessageOr(kZducMessages, kMsgDualOutputRow, "Channels %d and %d",
                                 2 * dual + 1, 2 * dual + 2),
                       GetText(card.dual_out_tag[dual]), DualOutputPoint(card, dual), claims));
  }
  for (int speed = 0; speed < kSpeedChannels; ++speed) {
    rows.push_back(Row(MessageOr(kZducMessages, kMsgSpeedInputRow, "Speed Input %d", speed + 1),
                       GetText(card.speed_text[speed].tag), SpeedPoint(card, speed), claims));
  }
  return rows;
}

}  // namespace rz
