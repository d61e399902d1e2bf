// Where the files of a plant database lie in the configuration area.
#pragma once

#include <string>
#include <vector>

namespace rz {

inline constexpr const char* kDatabaseSuffix = ".db";
inline constexpr const char* kRackSuffix = ".rck";
inline constexpr const char* kStationSuffix = ".sta";
inline constexpr const char* kMachineSuffix = ".ma";
inline constexpr const char* kDatabaseInfoName = "dbinfo.db";
inline constexpr const char* kStationInfoName = "stationInfo";

std::string DatabaseFolder(const std::string& area, const std::string& database);
std::string DatabaseRecordPath(const std::string& area, const std::string& database);
std::string RackPath(const std::string& area, const std::string& database, const std::string& rack);
std::string StationFolder(const std::string& area, const std::string& database,
                          const std::string& station);
std::string StationRecordPath(const std::string& area, const std::string& database,
                              const std::string& station);
std::string MachinePath(const std::string& area, const std::string& database,
                        const std::string& station, const std::string& machine);

// The entries of `folder` whose names end in `suffix` (without regard to
// case), folders or plain files as asked, sorted by name so that every run
// lists them alike. A missing folder lists nothing.
enum class EntryType { kFolder, kFile };
std::vector<std::string> ListEntries(const std::string& folder, const std::string& suffix,
                                     EntryType type);

// `name` without a final `suffix` (compared without regard to case).
std::string WithoutSuffix(const std::string& name, const std::string& suffix);
// The names (without their suffixes) of the databases, racks, stations of a
// database, and machines of a station.
std::vector<std::string> DatabaseNames(const std::string& area);
std::vector<std::string> RackNames(const std::string& area, const std::string& database);
std::vector<std::string> StationNames(const std::string& area, const std::string& database);
std::vector<std::string> MachineNames(const std::string& area, const std::string& database,
                                      const std::string& station);

}  // namespace rz
