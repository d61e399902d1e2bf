// The rules of the station and machine notebooks: what they validate, how a
// rename moves the files, and which points of a rack a machine may claim.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "database/monitored_points.h"
#include "database/records.h"

namespace rz {

// Message numbers of CPUCMessages.
inline constexpr int kMsgRecordNotWritten = 1150;    // file, reason
inline constexpr int kMsgSettingOutOfRange = 1151;   // setting's label, lowest, highest
inline constexpr int kMsgPointClaimedElsewhere = 1160;  // tag, machine, station

// The seconds a storage interval or averaging period may take: at least
// one, at most a day.
inline constexpr int kShortestPeriod = 1;
inline constexpr int kLongestPeriod = 86400;

// A station's notebook save: a new name (not empty, safe, not another
// station's in any letter case) renames the station folder; then the
// station record is written. False after showing why; nothing is renamed
// when the name is refused.
bool SaveStation(const std::string& area, const std::string& database,
                 const std::string& current_name, const std::string& new_name,
                 const std::string& description);

// One point of the chosen rack as the machine's point page lists it.
struct RackPoint {
  MachinePointEntry entry{};
  std::string tag;
  bool claimed = false;          // by this machine
  std::string other_machine;     // the machine that follows it, when another one
  std::string other_station;
};

// What a machine notebook edits: the record and the point list of one
// machine file, against the copy last read or saved.
class MachineRules {
 public:
  MachineRules(std::string area, std::string database, std::string station, Machine stored);

  const Machine& Stored() const { return stored_; }
  const Machine& Edited() const { return edited_; }
  const std::string& Station() const { return station_; }

  void SetName(const std::string& name);
  void SetDescription(const std::string& description);
  // Setting A: whether network monitoring stores this machine's values.
  void SetStorage(bool on) { edited_.record.setting_a = on ? 1 : 0; }
  // Settings B, C and D, in seconds.
  void SetNormalInterval(int seconds) { edited_.record.setting_b = seconds; }
  void SetAlarmInterval(int seconds) { edited_.record.setting_c = seconds; }
  void SetAveragingPeriod(int seconds) { edited_.record.setting_d = seconds; }

  // The racks of the database, offered as the machine's rack.
  std::vector<std::string> Racks() const;
  // A machine follows points of one rack: choosing another rack drops the
  // claims on the old one. An empty name means no rack.
  void ChooseRack(const std::string& rack);
  std::string Rack() const;
  // The points of the chosen rack among the database's `points`, in their
  // order, each with who follows it.
  std::vector<RackPoint> PointsOfRack(const std::vector<MonitoredPoint>& points) const;
  // Claims or releases `entry` of the chosen rack. A point another machine
  // follows cannot be claimed (message 1160): its one assignment would go
  // to whichever machine file is read last.
  bool SetClaim(const MachinePointEntry& entry, bool claim,
                const std::vector<MonitoredPoint>& points);
  bool Claims(const MachinePointEntry& entry) const;

  bool Changed() const;
  // Shows the first failure: an empty name (46), a period outside
  // 1..86400 seconds (1151 with the setting's label). False then.
  bool Validate() const;
  // Validates, renames the machine when its name changed (with its storage
  // files), writes the machine file and takes the edit as the stored copy.
  // False leaves the files and the stored copy as they were.
  bool Save();

 private:
  std::string area_;
  std::string database_;
  std::string station_;
  Machine stored_;
  Machine edited_;
};

}  // namespace rz
