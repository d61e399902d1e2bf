// rzcfg monitor: network monitoring of a database from the command line.
#include "rzcfg/monitor_run.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "rackmon/connection_table.h"
#include "rackmon/monitoring.h"
#include "rackmon/rpc_rack_link.h"
#include "rackmon/storage_file.h"
#include "rzcfg/commands.h"

namespace rz {
namespace {

// Message numbers looked up in kCpucMessages for the two rack connection events; when the table
// has no text for a number, the line reads "Message " and the number.
constexpr int kMsgConnected = 168;
constexpr int kMsgConnectionFailed = 170;
// Longest single sleep in WaitUntil, so a stop signal is noticed within about this many
// milliseconds.
constexpr int kWaitStepMs = 20;

// Written by OnStopSignal and reset by StopSignals; sig_atomic_t makes the write from the handler
// well defined, and the wait loop and RunMonitor only read it.
volatile sig_atomic_t stop_signal = 0;

void OnStopSignal(int) { stop_signal = 1; }

// SIGINT and SIGTERM end the run through the flag; the previous handlers
// come back when the run is over.
class StopSignals {
 public:
  // Clears any earlier stop first, so a leftover flag does not end this run at once; the
  // value-initialized action leaves sa_flags at zero, so SA_RESTART is not set.
  StopSignals() {
    stop_signal = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &old_int_);
    sigaction(SIGTERM, &action, &old_term_);
  }
  // Once the saved handlers are back, a later SIGINT or SIGTERM goes to them and no longer sets
  // the flag.
  ~StopSignals() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGTERM, &old_term_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  // The handlers that were in place before construction, filled in by sigaction.
  struct sigaction old_int_ {};
  struct sigaction old_term_ {};
};

// The rack link that counts its successful polls, so that each second can
// tell which racks answered.
class CountingRackLink : public RackLink {
 public:
  // `polls` is owned by PollCounters, which must outlive this link.
  CountingRackLink(std::unique_ptr<RackLink> link, std::atomic<uint64_t>& polls)
      : link_(std::move(link)), polls_(polls) {}
  std::optional<int> Connect() override { return link_->Connect(); }
  // Only a successful poll counts; a failed poll leaves the counter as it was, so that link does
  // not count as polled in that second.
  bool PollLiveValues(LiveValues& values) override {
    const bool ok = link_->PollLiveValues(values);
    if (ok) polls_.fetch_add(1);
    return ok;
  }
  void Release() override { link_->Release(); }

 private:
  std::unique_ptr<RackLink> link_;
  std::atomic<uint64_t>& polls_;
};

// Successful polls per rack host, filled in as the acquisition threads
// make their links.
class PollCounters {
 public:
  // Wraps `inner` so that each link it makes gets its own counter, in the order the links are
  // made. The lambda keeps `this`, so the PollCounters must outlive every link made from it. When
  // `inner` gives no link, no counter is added.
  RackLinkFactory Factory(RackLinkFactory inner) {
    return [this, inner](const std::string& host) -> std::unique_ptr<RackLink> {
      auto link = inner(host);
      if (!link) return nullptr;
      std::lock_guard lock(mutex_);
      // Each counter sits behind a unique_ptr because std::atomic cannot be moved, and the links
      // hold references that must stay valid when the vector grows.
      counters_.push_back(std::make_unique<std::atomic<uint64_t>>(0));
      return std::make_unique<CountingRackLink>(std::move(link), *counters_.back());
    };
  }
  // A snapshot taken under the lock; a counter added after it is missing from this copy and
  // appears in the next.
  std::vector<uint64_t> Counts() const {
    std::lock_guard lock(mutex_);
    std::vector<uint64_t> counts;
    for (const auto& counter : counters_) counts.push_back(counter->load());
    return counts;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<std::atomic<uint64_t>>> counters_;
};

// A 32-bit little-endian word of a file; nullopt when it cannot be read.
std::optional<int32_t> WordAt(const std::string& path, off_t offset) {
  // Opened on each call, so a file created or replaced since the last read is read by its current
  // path.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  int32_t word = 0;
  // A short read, as from a file shorter than offset plus four bytes, counts as a failure.
  const bool ok = ::pread(fd, &word, sizeof word, offset) == sizeof word;
  ::close(fd);
  return ok ? std::optional(word) : std::nullopt;
}

// One storage file of the run: `values` is the number of values in each record, and
// `total_at_start` is the record total the file had before the run.
struct StoredFile {
  std::string path;
  int values = 0;
  int32_t total_at_start = 0;
};

// Values in the ".dat" records written since the start.
int64_t ValuesStored(const std::vector<StoredFile>& files) {
  int64_t stored = 0;
  for (const StoredFile& file : files) {
    // An unreadable file adds nothing on this call. Example with 4 values a record: total_at_start
    // 50 and a total of 53 give 12. If the total falls to 2 after a restart, 2 records count,
    // giving 8.
    const auto total = WordAt(file.path, static_cast<off_t>(offsetof(StorageHeader, total)));
    // A file whose points changed was put aside and started again from 0.
    if (total) stored += int64_t{*total >= file.total_at_start ? *total - file.total_at_start : *total} * file.values;
  }
  return stored;
}

// Entries appended to the event log: the ring's next slot counted on past
// its wraps.
class EventCounter {
 public:
  // The slot read at construction is the starting point, so entries already in the log are not
  // counted.
  explicit EventCounter(std::string path) : path_(std::move(path)), last_slot_(NextSlot()) {}
  int64_t Total() {
    const int32_t slot = NextSlot();
    // The modular difference lies between 0 and kEventLogEntries - 1. With a ring of 100 entries,
    // a last slot of 98 and a next slot of 3 add 5.
    total_ += (slot - last_slot_ + kEventLogEntries) % kEventLogEntries;
    last_slot_ = slot;
    return total_;
  }

 private:
  int32_t NextSlot() const {
    // An unreadable header gives back the last slot, so that call adds 0.
    return WordAt(path_, offsetof(EventLogHeader, next_slot)).value_or(last_slot_);
  }
  std::string path_;
  int32_t last_slot_ = 0;
  int64_t total_ = 0;
};

// Only machines with storage switched on are listed; total_at_start stays 0 here and is set later
// by RunMonitor from DatTotalsBefore.
std::vector<StoredFile> DatFiles(const MonitorTree& tree) {
  std::vector<StoredFile> files;
  for (const auto& rack : tree.racks)
    for (const MonitoredMachine& machine : rack->machines)
      if (machine.storage_on != 0)
        files.push_back({machine.dat_path, static_cast<int>(machine.values.size()), 0});
  return files;
}

// Waits until `until` or a stop signal; false on the signal.
bool WaitUntil(std::chrono::steady_clock::time_point until) {
  // The flag is checked before each sleep; a deadline already passed returns true at once without
  // sleeping.
  while (stop_signal == 0) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
    // Sleeps at most kWaitStepMs, and less when the deadline is nearer.
    std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(kWaitStepMs)));
  }
  return false;
}

// The mutex keeps lines written from several threads from mixing on standard error.
class StderrSink {
 public:
  void Line(const std::string& text) {
    std::lock_guard lock(mutex_);
    std::fprintf(stderr, "%s\n", text.c_str());
  }

 private:
  std::mutex mutex_;
};

}  // namespace

// --seconds takes the next word as a whole number from 1, and only once: a second --seconds starts
// with "--" and falls to the error branch. Any other word starting with "--", a third positional
// word, or a --seconds with nothing after it is also an error. Example: "A DB --seconds 10" gives
// area A, database DB and 10 seconds; "A DB --seconds 0" fails.
std::optional<MonitorRunOptions> ParseMonitorRun(const std::vector<std::string>& arguments) {
  MonitorRunOptions options;
  std::vector<std::string> positional;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--seconds" && !options.seconds && i + 1 < arguments.size()) {
      const std::string& text = arguments[++i];
      int seconds = 0;
      // The end check refuses trailing text: "10s" stops at "s".
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
      if (error != std::errc() || end != text.data() + text.size() || seconds < 1) {
        std::fprintf(stderr, "rzcfg: --seconds needs a number from 1, not \"%s\"\n", text.c_str());
        return std::nullopt;
      }
      options.seconds = seconds;
    } else if (arguments[i].rfind("--", 0) != 0 && positional.size() < 2) {
      positional.push_back(arguments[i]);
    } else {
      std::fprintf(stderr, "rzcfg: unexpected or repeated argument \"%s\"\n", arguments[i].c_str());
      return std::nullopt;
    }
  }
  // Only too few positional words can be caught here; a third one was already refused in the loop.
  if (positional.size() != 2) {
    std::fputs("rzcfg: monitor needs AREA and DB\n", stderr);
    return std::nullopt;
  }
  options.area = positional[0];
  options.database = positional[1];
  return options;
}

// The total of every ".dat" file of the database's stations before the
// storage thread starts: it may write its first records before the run
// looks at the files, and those count as stored by this run.
std::map<std::string, int32_t> DatTotalsBefore(const std::string& area,
                                               const std::string& database) {
  namespace fs = std::filesystem;
  // A database folder holds station folders ending ".sta", each with ".dat" files. Through the
  // error code, a database folder that cannot be opened gives an empty map instead of an
  // exception.
  std::map<std::string, int32_t> totals;
  std::error_code ec;
  for (const auto& station : fs::directory_iterator(fs::path(area) / (database + ".db"), ec)) {
    if (station.path().extension() != ".sta") continue;
    for (const auto& file : fs::directory_iterator(station.path(), ec)) {
      if (file.path().extension() != ".dat") continue;
      // Keys are lexically normal paths, so they match the form RunMonitor builds from each
      // machine's dat_path. A file whose header cannot be read is left out and later counts from
      // 0.
      if (const auto total = WordAt(file.path().string(),
                                    static_cast<off_t>(offsetof(StorageHeader, total))))
        totals[file.path().lexically_normal().string()] = *total;
    }
  }
  return totals;
}

// The order of steps matters. The sink and the log exist before monitoring starts, and the totals
// are read before Start so records written at once still count. Everything that refers to these
// locals is stopped, closed or cleared before returning.
int RunMonitor(const MonitorRunOptions& options) {
  StderrSink err;
  const StatusSink status = [&err](const std::string& line) { err.Line(line); };
  ConnectionTable& table = ConnectionTable::Instance();
  // The sink holds a reference to the local `status`, so each return path clears it with
  // SetEventSink(nullptr).
  table.SetEventSink([&status](RackEvent event, const std::string& host) {
    const int number = event == RackEvent::kConnected ? kMsgConnected : kMsgConnectionFailed;
    status(MessageOr(kCpucMessages, number, "Message " + std::to_string(number)) + " (" + host + ")");
  });

  SystemMonitorClock clock;
  // Event times come from the same clock that monitoring is given in deps.
  EventLog log(status, [&clock] { return clock.Now(); });
  // Without its log monitoring still runs; each event then reports 319.
  log.Open(options.area, options.database);
  // Made before Start, so events that monitoring writes from its start on are counted.
  EventCounter events(EventLogPath(options.area, options.database));
  PollCounters polls;

  MonitoringDeps deps;
  deps.clock = &clock;
  // Real RPC links, each one wrapped so that it counts its successful polls.
  deps.links = polls.Factory(RpcRackLinkFactory());
  deps.status = status;
  deps.event_log = &log;
  // The handlers go in before Start and are restored only when this function returns.
  StopSignals signals;
  Monitoring monitoring(deps);
  // Read just before Start; see DatTotalsBefore.
  const std::map<std::string, int32_t> totals_before = DatTotalsBefore(options.area, options.database);
  if (!monitoring.Start(options.area, options.database)) {
    std::fprintf(stderr, "rzcfg: cannot monitor database \"%s\" in %s\n", options.database.c_str(),
                 options.area.c_str());
    table.SetEventSink(nullptr);
    return kExitFailure;
  }
  // The storage files come from the tree that Start built.
  std::vector<StoredFile> files = DatFiles(*monitoring.Tree());
  // A file made by this run starts from 0; an older one continues from the
  // total it had before the start.
  for (StoredFile& file : files) {
    const auto before =
        totals_before.find(std::filesystem::path(file.path).lexically_normal().string());
    // Example: a file at total 40 before the run continues from 40; a file missing from the map
    // was made by this run and starts from 0.
    file.total_at_start = before == totals_before.end() ? 0 : before->second;
  }
  // The R of "racks polled P of R".
  const size_t racks = monitoring.Tree()->racks.size();

  const auto started = std::chrono::steady_clock::now();
  std::vector<uint64_t> last_polls;
  int64_t last_stored = 0;
  int64_t last_events = 0;
  int second = 0;
  // Without --seconds, the loop runs until a signal.
  while (!options.seconds || second < *options.seconds) {
    // Deadlines are fixed whole seconds after `started`, so a slow second does not push the later
    // ones back. A signal breaks out before `second` counts up.
    if (!WaitUntil(started + std::chrono::seconds(second + 1))) break;
    ++second;
    const std::vector<uint64_t> counts = polls.Counts();
    int polled = 0;
    for (size_t k = 0; k < counts.size(); ++k) {
      // A counter that is new in this second is compared with 0, so a fresh link that has polled
      // once counts as polled.
      const uint64_t before = k < last_polls.size() ? last_polls[k] : 0;
      polled += counts[k] > before ? 1 : 0;
    }
    last_polls = counts;
    // Both totals are cumulative; each printed figure is the change since the previous second.
    const int64_t stored = ValuesStored(files);
    const int64_t logged = events.Total();
    std::printf("second %d: racks polled %d of %zu, values stored %lld, events %lld\n", second,
                polled, racks, static_cast<long long>(stored - last_stored),
                static_cast<long long>(logged - last_events));
    std::fflush(stdout);
    last_stored = stored;
    last_events = logged;
  }
  if (stop_signal != 0) status("rzcfg: stopping on a signal");
  // Stop comes before the log and the racks are closed, because monitoring holds both through deps
  // until it stops. If it did not stop in time, the exit status is a failure.
  const bool stopped_in_time = monitoring.Stop();
  log.Close();
  table.CloseAllRacks();
  table.SetEventSink(nullptr);
  uint64_t polls_total = 0;
  for (uint64_t count : polls.Counts()) polls_total += count;
  // The totals are read after the stop, so records written while stopping appear in the total line
  // but in no second line.
  std::printf("total: seconds %d, polls %llu, values stored %lld, events %lld\n", second,
              static_cast<unsigned long long>(polls_total),
              static_cast<long long>(ValuesStored(files)), static_cast<long long>(events.Total()));
  // Both a failed flush and a late stop give kExitFailure; a stop on a signal alone does not.
  return std::fflush(stdout) == 0 && stopped_in_time ? kExitOk : kExitFailure;
}

}  // namespace rz
