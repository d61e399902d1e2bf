// The station and machine notebooks' rules: validation, saves with renames,
// and the claims of a machine on the points of its rack.
#include "database/plant_item_rules.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/fixed_text.h"
#include "base/messages.h"
#include "database/database_operations.h"
#include "database/database_paths.h"
#include "database/names.h"
#include "database/record_files.h"

namespace rz {
namespace {

namespace fs = std::filesystem;

// Labels of the settings in messages.
inline constexpr int kMsgNormalIntervalLabel = 1153;
inline constexpr int kMsgAlarmIntervalLabel = 1154;
inline constexpr int kMsgAveragingLabel = 1155;

// Network monitoring writes a machine's values beside its file under the
// machine's name; a rename takes them along.
constexpr const char* kStorageSuffixes[] = {".dat", ".avg"};

// Renames through a third name, so that a change of letter case alone
// also works where the file system ignores case.
bool RenameThroughStep(const std::string& from, const std::string& to) {
  std::error_code error;
  // For example, renaming "pump" to "Pump" goes from "pump" to "Pump.renaming" and then to "Pump".
  // A direct rename would find the target already there when the file system ignores case.
  const std::string step = to + ".renaming";
  fs::rename(from, step, error);
  if (error) return false;
  fs::rename(step, to, error);
  if (error) fs::rename(step, from, error);
  return !error && !fs::exists(step);
}

// Every name equal to `current` in any letter case is dropped, so the item is not refused for
// clashing with its own old name.
std::vector<std::string> OthersThan(const std::vector<std::string>& names,
                                    const std::string& current) {
  std::vector<std::string> others;
  for (const std::string& name : names)
    if (!SameName(name, current)) others.push_back(name);
  return others;
}

bool SameEntry(const MachinePointEntry& a, const MachinePointEntry& b) {
  return a.kind == b.kind && a.slot == b.slot && a.channel == b.channel;
}

bool SameMachine(const Machine& a, const Machine& b) {
  // The records are compared byte for byte. The claimed points are compared in order, so the same
  // entries in another order count as a change.
  if (std::memcmp(&a.record, &b.record, sizeof(MachineRecord)) != 0) return false;
  return std::equal(a.points.begin(), a.points.end(), b.points.begin(), b.points.end(), SameEntry);
}

}  // namespace

bool SaveStation(const std::string& area, const std::string& database,
                 const std::string& current_name, const std::string& new_name,
                 const std::string& description) {
  const std::string cut = CutName(new_name);
  // This comparison is case-sensitive, so a change of letter case alone still renames the folder.
  if (cut != current_name) {
    if (!CheckNewName(cut, OthersThan(StationNames(area, database), current_name))) return false;
    if (!RenameThroughStep(StationFolder(area, database, current_name),
                           StationFolder(area, database, cut))) {
      ShowError(kTextOperationFailed);
      return false;
    }
  }
  // The record starts zeroed, and only the name and the description are set in it before writing.
  StationRecord record{};
  SetText(record.name, cut);
  SetText(record.description, description);
  const std::string path = StationRecordPath(area, database, cut);
  // An empty reason means the record was written.
  const std::string reason = WriteStationRecord(path, record);
  if (!reason.empty()) {
    ShowMessage(kCpucMessages, kMsgRecordNotWritten, path, reason);
    return false;
  }
  return true;
}

MachineRules::MachineRules(std::string area, std::string database, std::string station,
                           Machine stored)
    : area_(std::move(area)),
      database_(std::move(database)),
      station_(std::move(station)),
      stored_(std::move(stored)),
      edited_(stored_) {
  // Both copies start with point_count equal to the number of points, so a stale stored count does
  // not make Changed report a difference.
  stored_.record.point_count = static_cast<int32_t>(stored_.points.size());
  edited_.record.point_count = stored_.record.point_count;
}

// The name is cut to 63 characters here, so Validate and Save see the same name that will be
// stored.
void MachineRules::SetName(const std::string& name) { SetText(edited_.record.name, CutName(name)); }

void MachineRules::SetDescription(const std::string& description) {
  SetText(edited_.record.description, description);
}

std::vector<std::string> MachineRules::Racks() const { return RackNames(area_, database_); }

std::string MachineRules::Rack() const { return GetText(edited_.record.rack_name); }

void MachineRules::ChooseRack(const std::string& rack) {
  // Choosing the same rack keeps the claims. Choosing another rack drops them, because the entries
  // name slots and channels of the old rack.
  if (rack == Rack()) return;
  SetText(edited_.record.rack_name, rack);
  edited_.points.clear();
  edited_.record.point_count = 0;
}

std::vector<RackPoint> MachineRules::PointsOfRack(const std::vector<MonitoredPoint>& points) const {
  std::vector<RackPoint> listed;
  const std::string rack = Rack();
  if (rack.empty()) return listed;
  // The points were built from the files as saved: their assignment to
  // this machine is under its stored name.
  const std::string own = GetText(stored_.record.name);
  for (const MonitoredPoint& point : points) {
    if (point.rack != rack) continue;
    RackPoint shown;
    shown.entry = {point.kind, point.slot, point.channel};
    shown.tag = point.tag;
    shown.claimed = Claims(shown.entry);
    // A point assigned to this machine under its stored name and station, in any letter case, is
    // not shown as belonging to another machine.
    if (point.assigned && !(SameName(point.machine, own) && SameName(point.station, station_))) {
      shown.other_machine = point.machine;
      shown.other_station = point.station;
    }
    listed.push_back(std::move(shown));
  }
  return listed;
}

bool MachineRules::Claims(const MachinePointEntry& entry) const {
  return std::any_of(edited_.points.begin(), edited_.points.end(),
                     [&](const MachinePointEntry& e) { return SameEntry(e, entry); });
}

bool MachineRules::SetClaim(const MachinePointEntry& entry, bool claim,
                            const std::vector<MonitoredPoint>& points) {
  if (!claim) {
    std::erase_if(edited_.points, [&](const MachinePointEntry& e) { return SameEntry(e, entry); });
    edited_.record.point_count = static_cast<int32_t>(edited_.points.size());
    return true;
  }
  // An entry already claimed returns true without being added a second time.
  if (Claims(entry)) return true;
  for (const RackPoint& point : PointsOfRack(points)) {
    if (!SameEntry(point.entry, entry)) continue;
    // Only assignments in the files as saved can refuse a claim.
    if (!point.other_machine.empty()) {
      ShowMessage(kCpucMessages, kMsgPointClaimedElsewhere, point.tag, point.other_machine,
                  point.other_station);
      return false;
    }
    edited_.points.push_back(entry);
    edited_.record.point_count = static_cast<int32_t>(edited_.points.size());
    return true;
  }
  // An entry that matches no point of the chosen rack, including when no rack is chosen, is
  // refused without a message.
  return false;  // not a point of the chosen rack
}

bool MachineRules::Changed() const { return !SameMachine(stored_, edited_); }

bool MachineRules::Validate() const {
  if (GetText(edited_.record.name).empty()) {
    ShowMessage(kCpucMessages, kMsgEmptyName);
    return false;
  }
  const std::pair<int32_t, int> periods[] = {
      {edited_.record.setting_b, kMsgNormalIntervalLabel},
      {edited_.record.setting_c, kMsgAlarmIntervalLabel},
      {edited_.record.setting_d, kMsgAveragingLabel},
  };
  for (const auto& [seconds, label] : periods) {
    // Each of the three periods must lie between kShortestPeriod and kLongestPeriod inclusive.
    // Only the first setting outside that range is reported.
    if (seconds >= kShortestPeriod && seconds <= kLongestPeriod) continue;
    // When the label message is missing, an empty label is used.
    ShowMessage(kCpucMessages, kMsgSettingOutOfRange, MessageOr(kCpucMessages, label, ""),
                kShortestPeriod, kLongestPeriod);
    return false;
  }
  return true;
}

bool MachineRules::Save() {
  if (!Validate()) return false;
  const std::string old_name = GetText(stored_.record.name);
  const std::string new_name = GetText(edited_.record.name);
  const std::string old_path = MachinePath(area_, database_, station_, old_name);
  const std::string new_path = MachinePath(area_, database_, station_, new_name);
  if (new_name != old_name) {
    std::vector<std::string> all;
    // Names are collected from the machines of every station, so a machine name must be unique in
    // the whole database and not just in its station.
    for (const std::string& station : StationNames(area_, database_))
      for (std::string& machine : MachineNames(area_, database_, station)) all.push_back(machine);
    if (!CheckNewName(new_name, OthersThan(all, old_name))) return false;
  }
  // The new file is written before the old one is removed, so a failed write leaves the old file
  // in place.
  const std::string reason = WriteMachine(new_path, edited_);
  if (!reason.empty()) {
    ShowMessage(kCpucMessages, kMsgRecordNotWritten, new_path, reason);
    return false;
  }
  if (new_name != old_name) {
    // Where names ignore case the new file is the old one: keep it.
    std::error_code error;
    if (!fs::equivalent(old_path, new_path, error)) fs::remove(old_path, error);
    const std::string folder = StationFolder(area_, database_, station_);
    for (const char* suffix : kStorageSuffixes) {
      const std::string from = folder + "/" + old_name + suffix;
      // The stored values are moved under the new name. A failure here shows an error, but the
      // save still succeeds.
      if (fs::exists(from, error) && !RenameThroughStep(from, folder + "/" + new_name + suffix))
        ShowError(kTextOperationFailed);
    }
  }
  edited_.record.point_count = static_cast<int32_t>(edited_.points.size());
  // From here on, Changed is false and PointsOfRack treats the new name as this machine's own.
  stored_ = edited_;
  return true;
}

}  // namespace rz
