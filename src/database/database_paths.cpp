// Paths and folder listings of the plant database.
#include "database/database_paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "database/names.h"

namespace rz {

namespace fs = std::filesystem;

// Joins with "/" and adds ".db", with no check of the parts: area "cfg" and database "Plant" give
// "cfg/Plant.db".
std::string DatabaseFolder(const std::string& area, const std::string& database) {
  return area + "/" + database + kDatabaseSuffix;
}

// For the same inputs this gives "cfg/Plant.db/dbinfo.db".
std::string DatabaseRecordPath(const std::string& area, const std::string& database) {
  return DatabaseFolder(area, database) + "/" + kDatabaseInfoName;
}

// Rack files lie directly in the database folder, e.g. "cfg/Plant.db/R1.rck".
std::string RackPath(const std::string& area, const std::string& database, const std::string& rack) {
  return DatabaseFolder(area, database) + "/" + rack + kRackSuffix;
}

// Stations are folders in the database folder, e.g. "cfg/Plant.db/S1.sta", holding their record
// and machine files.
std::string StationFolder(const std::string& area, const std::string& database,
                          const std::string& station) {
  return DatabaseFolder(area, database) + "/" + station + kStationSuffix;
}

std::string StationRecordPath(const std::string& area, const std::string& database,
                              const std::string& station) {
  return StationFolder(area, database, station) + "/" + kStationInfoName;
}

std::string MachinePath(const std::string& area, const std::string& database,
                        const std::string& station, const std::string& machine) {
  return StationFolder(area, database, station) + "/" + machine + kMachineSuffix;
}

// The error_code overloads keep the walk from throwing: a folder that cannot be opened, or a
// failed step, ends the loop, and whatever was gathered up to then is still sorted and returned.
std::vector<std::string> ListEntries(const std::string& folder, const std::string& suffix,
                                     EntryType type) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // The name must be longer than the suffix, so an entry called just ".db" is never listed.
    if (name.size() <= suffix.size() || !EndsWithName(name, suffix)) continue;
    std::error_code type_error;
    const bool is_folder = it->is_directory(type_error);
    // An entry whose type cannot be read is skipped without ending the listing.
    if (type_error) continue;
    // Anything that is not a directory counts as a file here.
    if (is_folder == (type == EntryType::kFolder)) names.push_back(name);
  }
  // std::string ordering compares bytes, so "B.rck" sorts before "a.rck".
  std::sort(names.begin(), names.end());
  return names;
}

// A name without the suffix comes back unchanged; "Plant.db" with ".db" gives "Plant".
std::string WithoutSuffix(const std::string& name, const std::string& suffix) {
  if (!EndsWithName(name, suffix)) return name;
  return name.substr(0, name.size() - suffix.size());
}

namespace {

std::vector<std::string> Stems(const std::vector<std::string>& entries, const std::string& suffix) {
  std::vector<std::string> stems;
  for (const std::string& entry : entries) stems.push_back(WithoutSuffix(entry, suffix));
  return stems;
}

}  // namespace

// Only folders count as databases, so a plain file "x.db" in the area is not listed.
std::vector<std::string> DatabaseNames(const std::string& area) {
  return Stems(ListEntries(area, kDatabaseSuffix, EntryType::kFolder), kDatabaseSuffix);
}

std::vector<std::string> RackNames(const std::string& area, const std::string& database) {
  return Stems(ListEntries(DatabaseFolder(area, database), kRackSuffix, EntryType::kFile), kRackSuffix);
}

std::vector<std::string> StationNames(const std::string& area, const std::string& database) {
  return Stems(ListEntries(DatabaseFolder(area, database), kStationSuffix, EntryType::kFolder),
               kStationSuffix);
}

std::vector<std::string> MachineNames(const std::string& area, const std::string& database,
                                      const std::string& station) {
  return Stems(ListEntries(StationFolder(area, database, station), kMachineSuffix, EntryType::kFile),
               kMachineSuffix);
}

}  // namespace rz
