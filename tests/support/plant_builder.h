// Small plant databases for the tests of the windows that show them, built
// through the database library as the program itself builds them.
#pragma once

#include <string>

namespace rz::test {

class PlantBuilder {
 public:
  explicit PlantBuilder(std::string area) : area_(std::move(area)) {}
  const std::string& Area() const { return area_; }

  void Database(const std::string& name, const std::string& description = {}) const;
  // The rack file's path.
  std::string Rack(const std::string& database, const std::string& rack) const;
  // A ZDU-4 card whose configuration is all zero but its slot number: no
  // channel in use, so it yields no monitored point.
  void Card(const std::string& rack_path, int slot) const;
  // A 16-channel board with one channel in use: one monitored point.
  void ChannelBoard(const std::string& rack_path, int slot, const std::string& channel) const;
  void Station(const std::string& database, const std::string& station) const;
  // `monitored` false gives setting A 0.
  void Machine(const std::string& database, const std::string& station,
               const std::string& machine, bool monitored = true) const;

 private:
  std::string area_;
};

}  // namespace rz::test
