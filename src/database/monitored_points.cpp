// Building the monitored points of a database.
#include "database/monitored_points.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "base/fixed_text.h"
#include "base/messages.h"
#include "database/database_paths.h"
#include "database/names.h"
#include "database/rack_file.h"
#include "database/record_files.h"

namespace rz {
namespace {

// The 16-channel board's block as far as monitoring reads it.
constexpr size_t kChannelsConfiguredOffset = 4;
// Sixteen channel records of 3856 bytes each start here. For example, channel 2 starts at 528 + 2
// * 3856 = 8240.
constexpr size_t kChannelRecordsOffset = 528;
constexpr size_t kChannelRecordSize = 3856;
constexpr int kBoardChannels = 16;
constexpr size_t kChannelNameOffset = 4;
// The name field spans offsets 4 to 55. strnlen stops at 52 bytes even when the field holds no
// zero byte.
constexpr size_t kChannelNameSize = 52;  // up to the in-use flag
constexpr size_t kChannelInUseOffset = 56;
// A channel whose record begins with this int32 value is skipped.
constexpr int32_t kChannelNotMonitored = 9;

// memcpy reads the int32 whatever the alignment of the offset, in the byte order the block was
// stored in. The caller must make sure that offset + 4 lies inside the block.
int32_t Int32At(const std::vector<uint8_t>& block, size_t offset) {
  int32_t value;
  std::memcpy(&value, block.data() + offset, sizeof value);
  return value;
}

// `alarms` must point to at least `count` entries, and all of them are copied.
std::vector<LevelAlarm> Alarms(const LevelAlarm* alarms, int count) {
  return std::vector<LevelAlarm>(alarms, alarms + count);
}

// This fills only the tag, scaling and alarms. The caller sets dual, function and output.
PointOutput MakeOutput(const std::string& tag, const ProcOutput& out) {
  PointOutput output;
  output.tag = tag;
  output.unit = out.unit;
  output.detection = out.detection;
  output.fsd = out.fsd;
  output.alarms = Alarms(out.alarm, kAlarmsPerOutput);
  return output;
}

// Every used output of a function must have a tag before any point is made.
bool CheckOutputTags(const CardConfig& card, const std::string& rack, int slot) {
  // Output j of function b takes its tag from out_tag[2 * b + j]. For example, function 3 output 1
  // uses tag 7. The message shows both numbers counted from 1.
  for (int b = 0; b < kVibChannels; ++b) {
    if (card.vib_proc[b].kind == 0) continue;
    for (int j = 0; j < kOutputsPerChannel; ++j) {
      if (card.vib_proc[b].out[j].used && GetText(card.out_tag[2 * b + j]).empty()) {
        ShowMessage(kCpucMessages, kMsgOutputWithoutTag, b + 1, j + 1, rack, slot);
        return false;
      }
    }
  }
  // Dual function i covers inputs 2i+1 and 2i+2 in the message. Only its first output is checked.
  for (int i = 0; i < kDualChannels; ++i) {
    if (card.dual_proc[i].kind != 0 && card.dual_proc[i].out[0].used &&
        GetText(card.dual_out_tag[i]).empty()) {
      ShowMessage(kCpucMessages, kMsgDualWithoutTag, 2 * i + 1, 2 * i + 2, rack, slot);
      return false;
    }
  }
  return true;
}

std::vector<PointOutput> OutputsOfInput(const CardConfig& card, int input) {
  std::vector<PointOutput> outputs;
  for (int b = 0; b < kVibChannels; ++b) {
    // A function of kind 0 is switched off: its outputs are no one's.
    if (card.vib_proc[b].kind == 0 || card.vib_proc[b].input != input) continue;
    for (int j = 0; j < kOutputsPerChannel; ++j) {
      if (!card.vib_proc[b].out[j].used) continue;
      PointOutput output = MakeOutput(GetText(card.out_tag[2 * b + j]), card.vib_proc[b].out[j]);
      output.function = b;
      output.output = j;
      outputs.push_back(output);
    }
  }
  for (int i = 0; i < kDualChannels; ++i) {
    const DualProcessing& dual = card.dual_proc[i];
    // A dual function belongs to the input of vib_proc[2 * i], the first function of its pair.
    if (dual.kind == 0 || !dual.out[0].used || card.vib_proc[2 * i].input != input) continue;
    PointOutput output = MakeOutput(GetText(card.dual_out_tag[i]), card.dual_proc[i].out[0]);
    output.dual = true;
    output.function = i;
    outputs.push_back(output);
  }
  return outputs;
}

void AddChannelPoints(const std::vector<uint8_t>& block, const std::string& rack, int slot,
                      std::vector<MonitoredPoint>& points) {
  // The block must hold all sixteen records: 528 + 16 * 3856 = 62224 bytes. A shorter block gives
  // no points and shows no message.
  if (block.size() < kChannelRecordsOffset + kBoardChannels * kChannelRecordSize) return;
  // A zero byte at offset 4 means the board has no configured channels.
  if (block[kChannelsConfiguredOffset] == 0) return;
  for (int channel = 0; channel < kBoardChannels; ++channel) {
    const size_t base = kChannelRecordsOffset + channel * kChannelRecordSize;
    // A channel whose in-use flag is 0 makes no point.
    if (Int32At(block, base + kChannelInUseOffset) == 0) continue;
    if (Int32At(block, base) == kChannelNotMonitored) continue;
    const char* name = reinterpret_cast<const char*>(block.data() + base + kChannelNameOffset);
    MonitoredPoint point;
    point.kind = kPointChannel16;
    point.rack = rack;
    point.slot = slot;
    point.channel = channel;
    point.tag = std::string(name, strnlen(name, kChannelNameSize));
    points.push_back(point);
  }
}

bool AddRackPoints(const std::string& path, std::vector<MonitoredPoint>& points) {
  auto record = std::make_unique<RackRecord>();
  auto blocks = std::make_unique<SlotBlocks>();
  // A rack that cannot be read fails the whole build. No message is shown from this function.
  if (!ReadWholeRack(path, *record, *blocks)) return false;
  const std::string rack = GetText(record->name);
  auto card = std::make_unique<CardConfig>();
  // Slots without a block are skipped, and board kinds other than these two add no points.
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (!HasBlock(*record, slot)) continue;
    const std::vector<uint8_t>& block = (*blocks)[slot];
    if (record->slots[slot].board_kind == kBoardZdu4) {
      // The block's bytes are copied into a single CardConfig that is reused for every ZDU-4 slot
      // of the rack.
      std::memcpy(card.get(), block.data(), sizeof(CardConfig));
      if (!AddCardPoints(*card, rack, slot, points)) return false;
    } else if (record->slots[slot].board_kind == kBoardChannels16) {
      AddChannelPoints(block, rack, slot, points);
    }
  }
  return true;
}

// The rack is not compared here; ClaimPoints matches it before calling.
bool Claims(const Machine& machine, const MonitoredPoint& point) {
  for (const MachinePointEntry& entry : machine.points) {
    if (entry.kind == point.kind && entry.slot == point.slot && entry.channel == point.channel) {
      return true;
    }
  }
  return false;
}

bool ClaimPoints(const std::string& area, const std::string& database,
                 std::vector<MonitoredPoint>& points) {
  // One unreadable station stops the claims. Points already marked by earlier machines keep their
  // marks.
  for (const std::string& station : StationNames(area, database)) {
    const auto station_record = ReadStationRecord(StationRecordPath(area, database, station));
    if (!station_record) {
      ShowMessage(kCpucMessages, kMsgStationUnreadable);
      return false;
    }
    std::string station_name = GetText(station_record->name);
    // A station record with an empty name falls back to the station's folder name.
    if (station_name.empty()) station_name = station;
    for (const std::string& machine_name : MachineNames(area, database, station)) {
      const auto machine = ReadMachine(MachinePath(area, database, station, machine_name));
      if (!machine) {
        // A machine that cannot be read claims nothing; the others still do.
        ShowMessage(kCpucMessages, kMsgMachineUnreadable);
        continue;
      }
      const std::string rack = GetText(machine->record.rack_name);
      if (rack.empty() || machine->points.empty()) continue;
      // When two machines claim the same point, the one read later overwrites the names. Reading
      // follows the order of StationNames and MachineNames.
      for (MonitoredPoint& point : points) {
        if (point.rack != rack || !Claims(*machine, point)) continue;
        point.machine = CutName(GetText(machine->record.name));
        point.station = CutName(station_name);
        point.assigned = true;
      }
    }
  }
  return true;
}

}  // namespace

bool AddCardPoints(const CardConfig& card, const std::string& rack, int slot,
                   std::vector<MonitoredPoint>& points) {
  // Output tags are checked before any point is added, so a card with an untagged output adds
  // nothing. An untagged vibration or speed input, found in the loops below, stops after the
  // earlier inputs' points have been added.
  if (!CheckOutputTags(card, rack, slot)) return false;
  for (int v = 0; v < kVibChannels; ++v) {
    if (!card.vib_input[v].connected) continue;
    const std::string tag = GetText(card.vib_text[v].tag);
    if (tag.empty()) {
      ShowMessage(kCpucMessages, kMsgVibrationWithoutTag, v + 1, rack, slot);
      return false;
    }
    MonitoredPoint point;
    point.kind = kPointVibration;
    point.rack = rack;
    point.slot = slot;
    point.channel = v;
    point.tag = tag;
    point.outputs = OutputsOfInput(card, v);
    points.push_back(point);
  }
  for (int s = 0; s < kSpeedChannels; ++s) {
    // A speed input with source 0 makes no point and needs no tag.
    if (card.speed_input[s].source == 0) continue;
    const std::string tag = GetText(card.speed_text[s].tag);
    if (tag.empty()) {
      ShowMessage(kCpucMessages, kMsgSpeedWithoutTag, s + 1, rack, slot);
      return false;
    }
    MonitoredPoint point;
    point.kind = kPointSpeed;
    point.rack = rack;
    point.slot = slot;
    point.channel = s;
    point.tag = tag;
    point.speed_unit = card.speed_text[s].speed_unit;
    point.speed_alarms = Alarms(card.speed_alarms[s].alarm, kAlarmsPerSpeed);
    points.push_back(point);
  }
  return true;
}

bool BuildMonitoredPoints(const std::string& area, const std::string& database,
                          std::vector<MonitoredPoint>& points) {
  // After clearing, `points` holds only what this call builds.
  points.clear();
  const std::string folder = database + kDatabaseSuffix;
  std::error_code error;
  // The error_code overload keeps a file system error from throwing; the error is then reported as
  // a missing folder. The message names only the folder, not its full path.
  if (!std::filesystem::is_directory(DatabaseFolder(area, database), error)) {
    ShowMessage(kCpucMessages, kMsgDatabaseMissing, folder);
    return false;
  }
  for (const std::string& rack : RackNames(area, database)) {
    if (!AddRackPoints(RackPath(area, database, rack), points)) return false;
  }
  // Claims are read only once every rack has added its points, because a machine may claim points
  // from any rack.
  return ClaimPoints(area, database, points);
}

}  // namespace rz
