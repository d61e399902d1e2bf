// Storage of network monitoring, side by side in one run: the bytes written
// per stored value (payload 4 bytes) when a record is followed by its two
// header words against a whole header rewrite, and the CPU time the storage
// work takes per rack-second for a rack of 12 cards (144 values), stored
// every second.
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/fixed_text.h"
#include "rackmon/storage.h"

namespace rz {
namespace {

constexpr int kCards = 12;
constexpr int kValuesPerCard = 12;  // 2 speed inputs, 8 single outputs, 2 dual outputs
constexpr int kSeconds = 3600;

// Bytes this process has handed to write calls so far.
long long WrittenBytes() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "wchar:") return value;
  return -1;
}

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

std::vector<MonitoredValue> RackValues() {
  std::vector<MonitoredValue> values;
  for (int card = 0; card < kCards; ++card) {
    for (int k = 0; k < kValuesPerCard; ++k) {
      MonitoredValue value;
      ValueDefinition& d = value.definition;
      d.kind = k < 2 ? kValueSpeed : k < 10 ? kValueSingle : kValueDual;
      d.slot = 3 + card;
      d.index = k < 2 ? k : k < 10 ? (k - 2) / 2 : k - 10;
      d.output = k >= 2 && k < 10 ? (k - 2) % 2 : 0;
      d.fsd = 1000;
      d.deadband = 5;
      SetText(d.tag, "C" + std::to_string(card) + "V" + std::to_string(k));
      values.push_back(value);
    }
  }
  return values;
}

// The live values a rack of 12 cards reports at `t`: slow waves, now and
// then an alarm flag.
Sample RackSample(int64_t t) {
  Sample sample{};
  sample.time = static_cast<int32_t>(t);
  for (int card = 0; card < kCards; ++card) {
    const int base = card * 66;
    for (int g = 0; g < 6; ++g) {
      sample.words[base + 8 * g] = static_cast<int16_t>((t * (g + 1) + card * 97) % 8000);
      sample.words[base + 8 * g + 1] = static_cast<int16_t>((t * 3 + g) % 4000);
      sample.words[base + 8 * g + 4] = static_cast<int16_t>((t + card) % 600 == 0 ? 0x10 : 0);
    }
    sample.words[base + 48] = static_cast<int16_t>(3000 + t % 50);
    sample.words[base + 51] = static_cast<int16_t>(1500 + t % 30);
  }
  return sample;
}

struct Result {
  double bytes_per_value;
  double cpu_us_per_rack_second;
  long long records;
};

Result Run(const std::string& folder, HeaderUpdate update) {
  std::filesystem::create_directories(folder);
  MonitorTree tree;
  tree.area = folder;
  auto rack = std::make_unique<MonitoredRack>();
  MonitoredMachine machine;
  machine.station = "S";
  machine.name = "M";
  machine.interval = 1;
  machine.dat_path = folder + "/M.dat";
  machine.avg_path = folder + "/M.avg";
  machine.values = RackValues();
  rack->machines.push_back(machine);
  tree.racks.push_back(std::move(rack));
  SystemMonitorClock clock;
  StorageWork work({&clock, nullptr, nullptr, update});
  const int64_t start = 1797159600;
  work.Prepare(tree, start);

  const long long bytes_before = WrittenBytes();
  const double cpu_before = CpuSeconds();
  for (int64_t t = start; t < start + kSeconds; ++t) work.ProcessSample(*tree.racks[0], RackSample(t));
  const double cpu = CpuSeconds() - cpu_before;
  const long long bytes = WrittenBytes() - bytes_before;

  StorageHeader dat{};
  StorageHeader avg{};
  ReadStorageHeader(machine.dat_path, dat);
  ReadStorageHeader(machine.avg_path, avg);
  const long long records = dat.total + avg.total;
  const double stored_values = static_cast<double>(records) * kCards * kValuesPerCard;
  return {bytes / stored_values, cpu / kSeconds * 1e6, records};
}

}  // namespace
}  // namespace rz

int main() {
  const std::string root = std::filesystem::temp_directory_path() /
                           ("monitor_bench." + std::to_string(::getpid()));
  const rz::Result words = rz::Run(root + "/words", rz::HeaderUpdate::kRingWords);
  const rz::Result whole = rz::Run(root + "/whole", rz::HeaderUpdate::kWhole);
  std::filesystem::remove_all(root);
  std::printf("rack of %d cards, %d values, stored every second for %d s (%lld records)\n",
              rz::kCards, rz::kCards * rz::kValuesPerCard, rz::kSeconds, words.records);
  std::printf("%-28s %14s %14s\n", "", "header words", "whole header");
  std::printf("%-28s %14.2f %14.2f\n", "bytes written / value (4 B)", words.bytes_per_value,
              whole.bytes_per_value);
  std::printf("%-28s %14.1f %14.1f\n", "CPU us / rack-second", words.cpu_us_per_rack_second,
              whole.cpu_us_per_rack_second);
  return words.records == whole.records ? 0 : 1;
}
