// The rack CPU connection table over the ONC RPC client library.
#include "rackmon/connection_table.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <rpc/pmap_clnt.h>
#include <rpc/pmap_prot.h>
#include <rpc/rpc.h>

#include <algorithm>
#include <cstring>

#include "base/messages.h"
#include "rack_cpu.h"

namespace rz {

// One client handle. Calls on it are serialised: the user-interface thread
// and an acquisition thread may share a rack's connection.
class RpcClient {
 public:
  // Takes over the library's client handle and destroys it in the destructor. Copying is deleted
  // so that exactly one object destroys each handle.
  explicit RpcClient(CLIENT* client) : client_(client) {}
  ~RpcClient() { clnt_destroy(client_); }
  RpcClient(const RpcClient&) = delete;
  RpcClient& operator=(const RpcClient&) = delete;

  // The millisecond time-out is split into seconds and microseconds: 2500 ms gives 2 s and 500000
  // µs. Only RPC_SUCCESS counts; a time-out or a decoding failure gives false.
  bool Call(uint32_t procedure, xdrproc_t encode, void* argument, xdrproc_t decode, void* result,
            std::chrono::milliseconds timeout) {
    std::lock_guard lock(mutex_);
    timeval limit{};
    limit.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    limit.tv_usec = static_cast<suseconds_t>(timeout.count() % 1000 * 1000);
    return clnt_call(client_, procedure, encode, static_cast<caddr_t>(argument), decode,
                     static_cast<caddr_t>(result), limit) == RPC_SUCCESS;
  }

 private:
  std::mutex mutex_;
  CLIENT* client_;
};

namespace {

constexpr uint32_t kProtocolTcp = 6;

// Asks the rack host's port mapper for its whole listing and copies it into PortMapping values. A
// null list gives nullopt, which Connect reports as an unreachable port mapper.
std::optional<std::vector<PortMapping>> ReadPortMapper(uint32_t address) {
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_addr.s_addr = address;
  // The library asks the port mapper at its well-known port.
  where.sin_port = htons(PMAPPORT);
  pmaplist* list = pmap_getmaps(&where);
  if (list == nullptr) return std::nullopt;
  std::vector<PortMapping> listing;
  for (const pmaplist* p = list; p != nullptr; p = p->pml_next) {
    listing.push_back({static_cast<uint32_t>(p->pml_map.pm_prog), static_cast<uint32_t>(p->pml_map.pm_vers),
                       static_cast<uint32_t>(p->pml_map.pm_prot), static_cast<uint32_t>(p->pml_map.pm_port)});
  }
  // The library allocated the list while decoding it. xdr_free releases it once it has been
  // copied.
  xdr_free(reinterpret_cast<xdrproc_t>(xdr_pmaplist), reinterpret_cast<char*>(&list));
  return listing;
}

// Copies the whole fixed-size reply array. A null `answer` means the caller wants only the success
// result.
template <size_t N>
void CopyWords(const short (&words)[N], std::vector<int16_t>* answer) {
  if (answer) answer->assign(words, words + N);
}

}  // namespace

// Keeps the TCP entry of the rack program with the highest version; among equal versions, the
// first one stays. Example: TCP versions 1 and 2 plus UDP version 3 give version 2.
std::optional<PortMapping> ChooseRackMapping(std::span<const PortMapping> listing) {
  std::optional<PortMapping> best;
  for (const PortMapping& m : listing) {
    if (m.program != kRackCpuProgram || m.protocol != kProtocolTcp) continue;
    if (!best || m.version > best->version) best = m;
  }
  return best;
}

std::optional<uint32_t> ChooseRackVersion(std::span<const PortMapping> listing) {
  const auto mapping = ChooseRackMapping(listing);
  if (!mapping) return std::nullopt;
  return mapping->version;
}

// Only IPv4 results are asked for, and the first one is used. The address stays in network byte
// order, as sockaddr_in needs it.
std::optional<uint32_t> LookUpHostName(const std::string& name) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return std::nullopt;
  const uint32_t address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(found);
  return address;
}

// Dotted IPv4 text is used directly, without `lookup`. An empty name or an absent lookup gives
// nullopt.
std::optional<uint32_t> ResolveRackHost(const std::string& host, const HostLookup& lookup) {
  in_addr address{};
  if (inet_pton(AF_INET, host.c_str(), &address) == 1) return address.s_addr;
  if (host.empty() || !lookup) return std::nullopt;
  return lookup(host);
}

// Each operation maps to its RPC procedure, the command number sent in its request and its reply
// length in words. The download and the two commands answer with no words. A value outside the
// enumeration gives all zeros.
RackProcedure ProcedureOf(RackOperation operation) {
  switch (operation) {
    case RackOperation::kReadBlock: return {RACK_READ_BLOCK, 3, RACK_BLOCK_WORDS};
    case RackOperation::kStatus: return {RACK_READ_STATUS, 4, RACK_STATUS_WORDS};
    case RackOperation::kIdentification: return {RACK_READ_IDENT, 5, RACK_IDENT_WORDS};
    case RackOperation::kLatches: return {RACK_READ_LATCHES, 6, RACK_LATCH_WORDS};
    case RackOperation::kUpload: return {RACK_UPLOAD, 7, RACK_IMAGE_WORDS};
    case RackOperation::kDownload: return {RACK_DOWNLOAD, 8, 0};
    case RackOperation::kCommand23: return {RACK_COMMAND_23, 9, 0};
    case RackOperation::kCommand22: return {RACK_COMMAND_22, 10, 0};
    case RackOperation::kLiveValues: return {RACK_LIVE_VALUES, 11, RACK_LIVE_WORDS};
  }
  return {0, 0, 0};
}

static_assert(RACK_IMAGE_WORDS == kRackImageWords);

// The table has a fixed number of entries from the start. A handle is an index into it plus that
// entry's generation.
ConnectionTable::ConnectionTable() : entries_(kRackTableEntries) {}

ConnectionTable::~ConnectionTable() { CloseAllRacks(); }

// One table serves the whole process. It is built on first use, and its destruction at exit closes
// every rack.
ConnectionTable& ConnectionTable::Instance() {
  static ConnectionTable table;
  return table;
}

void ConnectionTable::SetEventSink(RackEventSink sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
}

void ConnectionTable::SetCallTimeout(std::chrono::milliseconds timeout) {
  std::lock_guard lock(mutex_);
  timeout_ = timeout;
}

// The sink is copied under the lock and called outside it. The sink can therefore call back into
// the table, and a concurrent SetEventSink does not change it in the middle of a call.
void ConnectionTable::Report(RackEvent event, const std::string& host) {
  RackEventSink sink;
  {
    std::lock_guard lock(mutex_);
    sink = sink_;
  }
  if (sink) sink(event, host);
}

// The caller must hold mutex_. Only entries with a client match, so a cleared entry is never
// found.
std::optional<RackHandle> ConnectionTable::FindLocked(const std::string& host) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].client && entries_[i].host == host) return RackHandle{i, entries_[i].generation};
  }
  return std::nullopt;
}

// A handle is valid only while its entry holds a client and still carries the handle's generation.
// Once the entry is dropped and reused (generation 5 becoming 7, say), the old handle finds
// nothing.
ConnectionTable::Entry* ConnectionTable::EntryLocked(const RackHandle& handle) {
  if (handle.index >= entries_.size()) return nullptr;
  Entry& entry = entries_[handle.index];
  return entry.client && entry.generation == handle.generation ? &entry : nullptr;
}

const ConnectionTable::Entry* ConnectionTable::EntryLocked(const RackHandle& handle) const {
  return const_cast<ConnectionTable*>(this)->EntryLocked(handle);
}

// A background connect neither shows windows nor returns a handle. A foreground connect shows its
// failures in message windows.
std::optional<RackHandle> ConnectionTable::ConnectRack(const std::string& host, bool background) {
  return ConnectOrShare(host, background, !background);
}

std::optional<RackHandle> ConnectionTable::ConnectRackQuietly(const std::string& host) {
  return ConnectOrShare(host, false, false);
}

// A host already in the table is shared and its use count raised, even for a background request,
// which then returns the handle at once.
std::optional<RackHandle> ConnectionTable::ConnectOrShare(const std::string& host, bool background,
                                                          bool show_windows) {
  {
    std::lock_guard lock(mutex_);
    if (auto found = FindLocked(host)) {
      ++entries_[found->index].use_count;
      return found;
    }
    if (background) {
      // One attempt per host at a time; the running one will report.
      if (connecting_.insert(host).second) {
        // The thread stays in threads_ until WaitForBackground joins it. After Connect, it takes
        // the mutex to remove the host, which allows a new background attempt for that host.
        threads_.emplace_back([this, host] {
          Connect(host, true, false);
          std::lock_guard done(mutex_);
          connecting_.erase(host);
        });
      }
      // A background request for a new host always returns nullopt here; the outcome arrives
      // through the event sink.
      return std::nullopt;
    }
  }
  return Connect(host, false, show_windows);
}

// Runs on the caller's thread or on a background thread. Message windows
// are for the foreground only: a background attempt reports through the
// event sink alone, whatever made it fail.
std::optional<RackHandle> ConnectionTable::Connect(const std::string& host, bool background,
                                                   bool show_windows) {
  // A message of 0 means no window. Every failure is reported to the event sink as
  // kConnectionFailed, whether in the background or not.
  auto fail = [&](int message) -> std::optional<RackHandle> {
    if (message != 0 && show_windows) ShowMessage(kCpucMessages, message, host);
    Report(RackEvent::kConnectionFailed, host);
    return std::nullopt;
  };
  // A name that is too long or does not resolve fails without a window.
  if (host.size() > kRackHostLength) return fail(0);
  const auto address = ResolveRackHost(host);
  if (!address) return fail(0);
  const auto listing = ReadPortMapper(*address);
  if (!listing) return fail(kMsgPortMapperUnreachable);
  const auto mapping = ChooseRackMapping(*listing);
  if (!mapping) return fail(kMsgRackProgramMissing);
  const auto version = std::optional<uint32_t>(mapping->version);
  // The client goes to the port the rack host's own port mapper gave, at the
  // address the host name resolved to: asking the library to find the port
  // again could lead it to another address of the same host.
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_addr.s_addr = *address;
  server.sin_port = htons(static_cast<uint16_t>(mapping->port));
  int socket = RPC_ANYSOCK;
  // RPC_ANYSOCK lets the library open the socket, and the two zeros leave the send and receive
  // buffer sizes to the library.
  CLIENT* raw = clnttcp_create(&server, kRackCpuProgram, *version, &socket, 0, 0);
  if (raw == nullptr) return fail(kMsgRackProgramMissing);
  // Shared ownership lets Call keep using the client even after a concurrent drop has removed it
  // from the table.
  auto client = std::make_shared<RpcClient>(raw);

  std::optional<RackHandle> handle;
  {
    std::lock_guard lock(mutex_);
    // Another thread may have connected the host meanwhile: share its entry.
    handle = FindLocked(host);
    // If another thread got there first, the client just made is destroyed when `client` goes out
    // of scope. A background attempt adds no use to the shared entry.
    if (handle) {
      if (!background) ++entries_[handle->index].use_count;
    } else {
      // A new entry starts with a use count of 2 in the foreground and 1 in the background. It
      // takes the next generation, so handles held by earlier users of the slot stay invalid.
      auto free_entry = std::find_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.client; });
      if (free_entry != entries_.end()) {
        *free_entry = Entry{host, client, background ? 1 : 2, *version, next_generation_++};
        handle = RackHandle{static_cast<size_t>(free_entry - entries_.begin()), free_entry->generation};
      }
    }
  }
  // With every entry taken, the new client is destroyed on return and the table-full message is
  // shown.
  if (!handle) return fail(kMsgRackTableFull);
  if (background) Report(RackEvent::kConnected, host);
  return background ? std::nullopt : handle;
}

void ConnectionTable::ReleaseRack(const RackHandle& handle) {
  // `ended` is declared before the lock, so the last reference to the client, and with it
  // clnt_destroy, goes only after the mutex is unlocked. A stale handle changes nothing.
  std::shared_ptr<RpcClient> ended;
  std::lock_guard lock(mutex_);
  Entry* entry = EntryLocked(handle);
  if (!entry) return;
  // Example: a count of 2 becomes 1 and the entry stays; a count of 1 becomes 0 and the entry is
  // cleared.
  if (--entry->use_count < 1) {
    ended = std::move(entry->client);
    *entry = Entry{};
  }
}

// Clears the entry whatever its use count, so every other holder's handle becomes stale at once.
// Call does this after a failed call.
void ConnectionTable::DropRack(const RackHandle& handle) {
  std::shared_ptr<RpcClient> ended;
  std::lock_guard lock(mutex_);
  if (Entry* entry = EntryLocked(handle)) {
    ended = std::move(entry->client);
    *entry = Entry{};
  }
}

void ConnectionTable::CloseAllRacks() {
  // Background threads are joined first, so none of them can fill an entry after the table has
  // been cleared.
  WaitForBackground();
  std::lock_guard lock(mutex_);
  for (Entry& entry : entries_) entry = Entry{};
}

void ConnectionTable::ResetRackTable() {
  WaitForBackground();
  std::lock_guard lock(mutex_);
  // The clients of a table being reset belong to nobody; they are let go
  // without a call on them.
  for (Entry& entry : entries_) entry = Entry{};
}

// The threads are taken out under the lock and joined outside it, because each thread's last step
// takes mutex_. Threads started after the swap are left for the next call.
void ConnectionTable::WaitForBackground() {
  std::vector<std::thread> running;
  {
    std::lock_guard lock(mutex_);
    running.swap(threads_);
  }
  for (std::thread& t : running) t.join();
}

// Gives 0 for a stale or dropped handle.
int ConnectionTable::UseCount(const RackHandle& handle) const {
  std::lock_guard lock(mutex_);
  const Entry* entry = EntryLocked(handle);
  return entry ? entry->use_count : 0;
}

std::optional<uint32_t> ConnectionTable::Version(const RackHandle& handle) const {
  std::lock_guard lock(mutex_);
  const Entry* entry = EntryLocked(handle);
  if (!entry) return std::nullopt;
  return entry->version;
}

size_t ConnectionTable::EntriesInUse() const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.client != nullptr; }));
}

// The client and time-out are copied under the lock, so the remote call runs without the table's
// mutex and calls to other racks are not held up. Calls on one rack are still serialised by the
// client's own mutex.
bool ConnectionTable::Call(const RackHandle& handle, int slot, RackOperation operation,
                           std::span<const int16_t> request, std::vector<int16_t>* answer) {
  std::shared_ptr<RpcClient> client;
  std::chrono::milliseconds timeout;
  {
    std::lock_guard lock(mutex_);
    const Entry* entry = EntryLocked(handle);
    if (!entry) return false;
    client = entry->client;
    timeout = timeout_;
  }
  const RackProcedure procedure = ProcedureOf(operation);
  rack_request plain{procedure.command, static_cast<short>(slot)};
  const auto call = [&](xdrproc_t encode, void* argument, xdrproc_t decode, auto& result) {
    // Each reply structure is zeroed before the call, so any field the decoder does not fill is
    // zero.
    std::memset(&result, 0, sizeof result);
    return client->Call(procedure.procedure, encode, argument, decode, &result, timeout);
  };
  const auto plain_call = [&](xdrproc_t decode, auto& result) {
    return call(reinterpret_cast<xdrproc_t>(xdr_rack_request), &plain, decode, result);
  };
  bool ok = false;
  switch (operation) {
    case RackOperation::kReadBlock: {
      rack_block_reply r;
      if ((ok = plain_call(reinterpret_cast<xdrproc_t>(xdr_rack_block_reply), r))) CopyWords(r.words, answer);
      break;
    }
    case RackOperation::kStatus: {
      rack_status_reply r;
      if ((ok = plain_call(reinterpret_cast<xdrproc_t>(xdr_rack_status_reply), r))) CopyWords(r.words, answer);
      break;
    }
    case RackOperation::kIdentification: {
      rack_ident_reply r;
      if ((ok = plain_call(reinterpret_cast<xdrproc_t>(xdr_rack_ident_reply), r))) CopyWords(r.words, answer);
      break;
    }
    case RackOperation::kLatches: {
      rack_latch_reply r;
      if ((ok = plain_call(reinterpret_cast<xdrproc_t>(xdr_rack_latch_reply), r))) CopyWords(r.words, answer);
      break;
    }
    case RackOperation::kUpload: {
      // The upload reply, the live-values reply and the download request are allocated on the
      // heap.
      auto r = std::make_unique<rack_upload_reply>();
      if ((ok = plain_call(reinterpret_cast<xdrproc_t>(xdr_rack_upload_reply), *r))) CopyWords(r->image, answer);
      break;
    }
    case RackOperation::kDownload: {
      // This early return also skips DropRack, so an image of the wrong size leaves the connection
      // in place.
      if (request.size() != kRackImageWords) return false;  // not a rack image: nothing is sent
      auto argument = std::make_unique<rack_download_request>();
      argument->command = procedure.command;
      argument->slot = static_cast<short>(slot);
      std::copy(request.begin(), request.end(), argument->image);
      rack_reply r;
      ok = call(reinterpret_cast<xdrproc_t>(xdr_rack_download_request), argument.get(),
                reinterpret_cast<xdrproc_t>(xdr_rack_reply), r);
      if (ok && answer) answer->clear();
      break;
    }
    case RackOperation::kCommand23:
    case RackOperation::kCommand22: {
      rack_reply r;
      ok = plain_call(reinterpret_cast<xdrproc_t>(xdr_rack_reply), r);
      if (ok && answer) answer->clear();
      break;
    }
    case RackOperation::kLiveValues: {
      // `plain` is captured by reference, so the changed slot goes into the request that follows.
      plain.slot = 0;  // the whole rack answers
      auto r = std::make_unique<rack_live_reply>();
      if ((ok = plain_call(reinterpret_cast<xdrproc_t>(xdr_rack_live_reply), *r))) CopyWords(r->words, answer);
      break;
    }
  }
  // Any failed call drops the rack for all of its users; their handles become stale and they must
  // connect again.
  if (!ok) DropRack(handle);
  return ok;
}

// Calls through the process-wide table and shows one message on failure. By then Call has already
// dropped the rack.
bool CallCard(const RackHandle& handle, int slot, RackOperation operation, std::span<const int16_t> request,
              std::vector<int16_t>* answer) {
  if (ConnectionTable::Instance().Call(handle, slot, operation, request, answer)) return true;
  ShowMessage(kZducMessages, kMsgRackCallFailed);
  return false;
}

}  // namespace rz
