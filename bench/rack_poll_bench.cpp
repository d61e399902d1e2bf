// Racks of 12 cards polled at 1 Hz against racksim on this machine, with
// the acquisition threads and the storage thread as monitoring runs them
// (real RPC through the port mapper, every machine storing 144 values each
// second). For each rack count, side by side in one run: the seconds missed
// in the ".dat" files, the wall time of a poll round against the 1 s period,
// and the CPU time of acquisition and storage per rack-second.
//
//   rack_poll_bench [--seconds N] [--racks LIST] [--one-table]
//
// A connection table holds 16 racks. By default each group of 16 racks has
// a table of its own, so that the polling itself is measured; --one-table
// puts every rack into one table, as the program has it, and the racks
// beyond 16 then cannot connect.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/fixed_text.h"
#include "rackmon/acquisition.h"
#include "rackmon/rpc_rack_link.h"
#include "rackmon/storage.h"
#include "support/racksim_process.h"

namespace rz {
namespace {

constexpr int kCards = 12;
constexpr int kValuesPerCard = 12;  // 2 speed inputs, 8 single outputs, 2 dual outputs

struct Options {
  int seconds = 60;
  std::vector<int> racks{16, 100, 250, 500, 1000};
  bool one_table = false;
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Rack k's rack CPU: a loopback address of its own, 127.0.x.y.
std::string RackHost(int k) {
  return "127.0." + std::to_string(k / 250) + "." + std::to_string(2 + k % 250);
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
      SetText(d.tag, "C" + std::to_string(card) + "V" + std::to_string(k));
      values.push_back(value);
    }
  }
  return values;
}

// When in its second each poll's answer came: the slowest answer of a
// second is the wall time of that second's poll round.
class RoundTimes {
 public:
  void Answered(int64_t second, int64_t at_ms) {
    std::lock_guard lock(mutex_);
    int64_t& slowest = rounds_[second];
    slowest = std::max(slowest, at_ms - second * 1000);
  }
  std::vector<int64_t> Rounds() const {
    std::lock_guard lock(mutex_);
    std::vector<int64_t> rounds;
    for (const auto& [second, ms] : rounds_) rounds.push_back(ms);
    return rounds;
  }

 private:
  mutable std::mutex mutex_;
  std::map<int64_t, int64_t> rounds_;
};

class TimedRackLink : public RackLink {
 public:
  TimedRackLink(std::unique_ptr<RackLink> link, MonitorClock& clock, RoundTimes& rounds)
      : link_(std::move(link)), clock_(clock), rounds_(rounds) {}
  std::optional<int> Connect() override { return link_->Connect(); }
  bool PollLiveValues(LiveValues& values) override {
    const int64_t second = clock_.Now();
    const bool ok = link_->PollLiveValues(values);
    if (ok) rounds_.Answered(second, clock_.NowMs());
    return ok;
  }
  void Release() override { link_->Release(); }

 private:
  std::unique_ptr<RackLink> link_;
  MonitorClock& clock_;
  RoundTimes& rounds_;
};

struct Result {
  int racks = 0;
  int racks_stored = 0;   // racks with at least one record
  long long missed = 0;   // seconds without a record, from the first second on
  uint64_t lost = 0;      // samples overwritten in the queues
  int64_t round_median_ms = 0;
  int64_t round_max_ms = 0;
  double cpu_us_per_rack_second = 0;
};

// Seconds of the run that a rack's file lacks: from the second after the
// start to the last full second.
long long MissedSeconds(const std::string& path, int64_t first, int64_t last, bool& stored) {
  StorageContents contents;
  stored = false;
  if (!ReadStorageFile(path, std::nullopt, contents).empty()) return last - first + 1;
  std::vector<int32_t> times;
  for (const auto& record : contents.records) times.push_back(record.time);
  stored = !times.empty();
  long long missed = 0;
  for (int64_t t = first; t <= last; ++t)
    missed += std::binary_search(times.begin(), times.end(), static_cast<int32_t>(t)) ? 0 : 1;
  return missed;
}

Result Run(int racks, const Options& options, const std::string& folder) {
  std::filesystem::create_directories(folder);
  SystemMonitorClock clock;
  RoundTimes rounds;
  std::vector<std::unique_ptr<ConnectionTable>> tables;
  std::map<std::string, ConnectionTable*> table_of;
  MonitorTree tree;
  tree.area = folder;
  for (int k = 0; k < racks; ++k) {
    if (options.one_table ? tables.empty() : k % kRackTableEntries == 0)
      tables.push_back(std::make_unique<ConnectionTable>());
    auto rack = std::make_unique<MonitoredRack>();
    rack->name = "R" + std::to_string(k);
    rack->host = RackHost(k);
    table_of[rack->host] = tables.back().get();
    MonitoredMachine machine;
    machine.station = "S";
    machine.name = rack->name;
    machine.interval = 1;
    machine.dat_path = folder + "/" + rack->name + ".dat";
    machine.avg_path = folder + "/" + rack->name + ".avg";
    machine.values = RackValues();
    rack->machines.push_back(std::move(machine));
    tree.racks.push_back(std::move(rack));
  }
  AcquisitionContext acquisition;
  acquisition.clock = &clock;
  acquisition.links = [&](const std::string& host) -> std::unique_ptr<RackLink> {
    return std::make_unique<TimedRackLink>(std::make_unique<RpcRackLink>(host, table_of.at(host)), clock,
                                           rounds);
  };
  StorageContext storage{&clock, nullptr, nullptr, HeaderUpdate::kRingWords};

  const double cpu_before = CpuSeconds();
  const int64_t start = clock.Now();
  std::vector<std::thread> threads;
  for (auto& rack : tree.racks)
    threads.emplace_back([rack = rack.get(), &acquisition] { RunAcquisition(*rack, acquisition); });
  std::thread storer([&] { RunStorage(tree, storage); });
  std::this_thread::sleep_until(std::chrono::system_clock::time_point(
      std::chrono::seconds(start + options.seconds + 1)));
  const int64_t end = clock.Now();
  for (auto& rack : tree.racks) rack->stop.store(1);
  for (std::thread& t : threads) t.join();
  tree.run.store(kStopCommand);
  storer.join();
  const double cpu = CpuSeconds() - cpu_before;

  Result result;
  result.racks = racks;
  // The first second goes to connecting; every later one must be stored.
  const int64_t first = start + 1;
  const int64_t last = end - 1;
  for (auto& rack : tree.racks) {
    bool stored = false;
    result.missed += MissedSeconds(rack->machines[0].dat_path, first, last, stored);
    result.racks_stored += stored ? 1 : 0;
    result.lost += rack->queue.Lost();
  }
  std::vector<int64_t> all = rounds.Rounds();
  // Rounds of the measured seconds only.
  if (all.size() > 2) all = std::vector<int64_t>(all.begin() + 1, all.end() - 1);
  std::sort(all.begin(), all.end());
  if (!all.empty()) {
    result.round_median_ms = all[all.size() / 2];
    result.round_max_ms = all.back();
  }
  result.cpu_us_per_rack_second = cpu / (static_cast<double>(racks) * options.seconds) * 1e6;
  for (auto& table : tables) table->CloseAllRacks();
  std::filesystem::remove_all(folder);
  return result;
}

std::optional<Options> Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seconds" && i + 1 < argc) {
      options.seconds = std::atoi(argv[++i]);
      if (options.seconds < 2) return std::nullopt;
    } else if (arg == "--racks" && i + 1 < argc) {
      options.racks.clear();
      std::istringstream list(argv[++i]);
      for (std::string item; std::getline(list, item, ',');) {
        const int racks = std::atoi(item.c_str());
        if (racks < 1 || racks > 60000) return std::nullopt;
        options.racks.push_back(racks);
      }
      if (options.racks.empty()) return std::nullopt;
    } else if (arg == "--one-table") {
      options.one_table = true;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace
}  // namespace rz

int main(int argc, char** argv) {
  const auto options = rz::Parse(argc, argv);
  if (!options) {
    std::fputs("usage: rack_poll_bench [--seconds N (from 2, 60)] [--racks LIST (16,100,250,500,1000)]"
               " [--one-table]\n",
               stderr);
    return 2;
  }
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  if (!rz::test::EnsurePortMapper()) {
    std::fputs("rack_poll_bench: no port mapper (rpcbind) answers\n", stderr);
    return 1;
  }
  rz::test::RacksimProcess racksim;
  if (!racksim.Ok()) {
    std::fprintf(stderr, "rack_poll_bench: %s\n", racksim.Error().c_str());
    return 1;
  }
  const std::string root = std::filesystem::temp_directory_path() /
                           ("rack_poll_bench." + std::to_string(::getpid()));
  std::printf("racks of %d cards (%d values each) polled at 1 Hz against racksim for %d s, %s\n",
              rz::kCards, rz::kCards * rz::kValuesPerCard, options->seconds,
              options->one_table ? "all in one connection table of 16"
                                 : "a connection table of 16 for each 16 racks");
  std::printf("%7s %7s %8s %6s %14s %14s %12s %10s\n", "racks", "stored", "missed", "lost",
              "round p50 ms", "round max ms", "of 1000 ms", "CPU us/r-s");
  int largest = 0;
  for (int racks : options->racks) {
    const rz::Result r = rz::Run(racks, *options, root + "/" + std::to_string(racks));
    std::printf("%7d %7d %8lld %6llu %14lld %14lld %11.1f%% %10.1f\n", r.racks, r.racks_stored, r.missed,
                static_cast<unsigned long long>(r.lost), static_cast<long long>(r.round_median_ms),
                static_cast<long long>(r.round_max_ms), r.round_max_ms / 10.0, r.cpu_us_per_rack_second);
    std::fflush(stdout);
    if (r.missed == 0 && r.racks_stored == racks) largest = std::max(largest, racks);
  }
  std::filesystem::remove_all(root);
  std::printf("largest rack count without a missed second: %d\n", largest);
  return 0;
}
