// The sensor library: sensor types with their conditioners and default
// settings, read from "sens_rz.txt" and kept for the whole program run.
#pragma once

#include <string>
#include <vector>

namespace rz {

// Family codes of library entries.
enum SensorFamily {
  kFamilyAc = 1,   // "AC"
  kFamilyDc = 2,   // "DC"
  kFamilyAdc = 3,  // "ADC"
  kFamilySpeed = 4,  // "SPD"
};
// Code of a family word; 0 for an unknown word.
int SensorFamilyCode(const std::string& word);

// One sensor type with one conditioner. A field no line of the entry sets
// stays 0.
struct SensorEntry {
  int family = 0;
  std::string sensor_type;
  std::string conditioner;
  int power_supply = 0;  // SPS
  int transmission = 0;  // STM: 0 current, 1 voltage
  int upper_ok_level = 0;  // SUOKL, 0.001 mA or V
  int lower_ok_level = 0;  // SLOKL
  // Vibration families 1..3.
  int unit = 0;             // SSU, physical unit index
  double sensitivity = 0;   // VICSR, uA or mV per unit
  int signal_dynamic = 0;   // VICSDR, in `unit`
  // Speed family 4.
  int ratio_numerator = 0;    // TRN
  int ratio_denominator = 0;  // TRD
  int wheel_number = 0;       // PWN
  int rising_edge = 0;        // SREDT
  int falling_edge = 0;       // SFEDT
  int dm = 0;                 // DM
  int eod = 0;                // EOD
};

inline constexpr const char* kSensorLibraryName = "sens_rz.txt";

// The program's one library is owned by the main window, which loads it
// when it is built and hands it to the card editors by reference.
class SensorLibrary {
 public:
  // Finds "sens_rz.txt" along the search path and appends its entries; a
  // missing file shows the find-file message and adds nothing.
  bool Load();
  // Appends the entries of the file at `path`. A file that cannot be opened
  // or read shows message 45 and adds nothing; an unknown family word shows
  // message 315 and its entry is skipped. Parts of lines beyond 1023
  // characters outside an entry and 127 inside one are dropped.
  bool LoadFile(const std::string& path);

  int Count(int family) const;
  // The `position`-th (0-based) entry of `family` in file order, or nullptr.
  const SensorEntry* Entry(int family, int position) const;
  // The first entry of `family` whose type and conditioner match, or nullptr.
  const SensorEntry* Find(int family, const std::string& sensor_type,
                          const std::string& conditioner) const;
  const std::vector<SensorEntry>& Entries() const { return entries_; }
  // Empties the list (tests).
  void Clear() { entries_.clear(); }

 private:
  std::vector<SensorEntry> entries_;
};

}  // namespace rz
