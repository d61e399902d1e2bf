// The table of rack CPU connections: one ONC RPC client per rack host,
// shared by every user of that rack, and the card procedures called over it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace rz {

inline constexpr uint32_t kRackCpuProgram = 0x31230000;
inline constexpr size_t kRackTableEntries = 16;
inline constexpr size_t kRackHostLength = 64;
inline constexpr size_t kRackImageWords = 6276;
inline constexpr std::chrono::milliseconds kRackCallTimeout{25000};

// Messages of CPUCMessages shown by a connection made in the foreground.
inline constexpr int kMsgPortMapperUnreachable = 171;  // %s host
inline constexpr int kMsgRackProgramMissing = 173;     // %s host
// Own message: all 16 entries are in use (%s host).
inline constexpr int kMsgRackTableFull = 1200;
// Message of ZDUCMessages for a failed card procedure.
inline constexpr int kMsgRackCallFailed = 197;

// One line of a port mapper's listing.
struct PortMapping {
  uint32_t program = 0;
  uint32_t version = 0;
  uint32_t protocol = 0;  // 6 TCP, 17 UDP
  uint32_t port = 0;
};

// The highest version the listing offers for the rack CPU program over
// TCP; nullopt when there is none.
std::optional<uint32_t> ChooseRackVersion(std::span<const PortMapping> listing);
// The listing's line of that version, whose port the connection uses.
std::optional<PortMapping> ChooseRackMapping(std::span<const PortMapping> listing);

// The IPv4 address of `host` in network order: a dotted address is taken as
// it is, any other name goes to `lookup`. nullopt when the name is unknown.
using HostLookup = std::function<std::optional<uint32_t>(const std::string& name)>;
std::optional<uint32_t> LookUpHostName(const std::string& name);
std::optional<uint32_t> ResolveRackHost(const std::string& host, const HostLookup& lookup = LookUpHostName);

// The card procedures of the rack CPU, in the order of their numbers 2..10.
enum class RackOperation {
  kReadBlock,
  kStatus,
  kIdentification,
  kLatches,
  kUpload,
  kDownload,
  kCommand23,
  kCommand22,
  kLiveValues,
};

struct RackProcedure {
  uint32_t procedure;
  int16_t command;
  size_t result_words;  // the vector after the two leading shorts
};
RackProcedure ProcedureOf(RackOperation operation);

// A claim on one table entry. The generation tells a claim on a connection
// that has since been dropped from a claim on the entry's next connection.
struct RackHandle {
  size_t index = 0;
  uint64_t generation = 0;
};

// What a background connection reports to the user interface.
enum class RackEvent { kConnected, kConnectionFailed };
using RackEventSink = std::function<void(RackEvent event, const std::string& host)>;

class RpcClient;

class ConnectionTable {
 public:
  ConnectionTable();
  ~ConnectionTable();
  ConnectionTable(const ConnectionTable&) = delete;
  ConnectionTable& operator=(const ConnectionTable&) = delete;

  // The table of the process.
  static ConnectionTable& Instance();

  // Where background connections report; called on their own thread.
  void SetEventSink(RackEventSink sink);
  // The time-out of every card procedure (25 s unless a test shortens it).
  void SetCallTimeout(std::chrono::milliseconds timeout);

  // A host already in the table: its use count goes up and its entry comes
  // back. Otherwise a foreground call connects at once and returns the new
  // entry with the caller's use counted; a background call starts a thread
  // that connects and reports through the event sink, and returns nullopt.
  std::optional<RackHandle> ConnectRack(const std::string& host, bool background);
  // A foreground connection for a thread that may not open message windows
  // (the acquisition thread): failures go to the event sink only.
  std::optional<RackHandle> ConnectRackQuietly(const std::string& host);
  // Lowers the use count; the connection ends when it would fall below 1.
  void ReleaseRack(const RackHandle& handle);
  // Ends the connection whatever its count.
  void DropRack(const RackHandle& handle);
  // Ends every connection and waits for the background connections.
  void CloseAllRacks();
  // Empties the table without touching the clients (program start).
  void ResetRackTable();

  // One procedure. `request` is the rack image for the download and empty
  // otherwise; `answer` receives the result vector. On failure the
  // connection is dropped (the next use connects again) and false returned;
  // no message is shown.
  bool Call(const RackHandle& handle, int slot, RackOperation operation,
            std::span<const int16_t> request, std::vector<int16_t>* answer);

  // State, for the tests and the status line.
  int UseCount(const RackHandle& handle) const;
  std::optional<uint32_t> Version(const RackHandle& handle) const;
  size_t EntriesInUse() const;
  // Waits until no background connection is running.
  void WaitForBackground();

 private:
  struct Entry {
    std::string host;
    std::shared_ptr<RpcClient> client;  // none: the entry is free
    int use_count = 0;
    uint32_t version = 0;
    uint64_t generation = 0;
  };

  std::optional<RackHandle> Connect(const std::string& host, bool background, bool show_windows);
  std::optional<RackHandle> ConnectOrShare(const std::string& host, bool background, bool show_windows);
  std::optional<RackHandle> FindLocked(const std::string& host);
  Entry* EntryLocked(const RackHandle& handle);
  const Entry* EntryLocked(const RackHandle& handle) const;
  void Report(RackEvent event, const std::string& host);

  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  uint64_t next_generation_ = 1;
  RackEventSink sink_;
  std::chrono::milliseconds timeout_ = kRackCallTimeout;
  std::set<std::string> connecting_;  // hosts of running background connections
  std::vector<std::thread> threads_;
};

// The process table's procedure as the card operations know it: on failure
// message 197 of ZDUCMessages is shown and the connection dropped.
bool CallCard(const RackHandle& handle, int slot, RackOperation operation,
              std::span<const int16_t> request, std::vector<int16_t>* answer);

}  // namespace rz
