// racksim: the rack CPU cards of simulated racks over ONC RPC.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <rpc/pmap_clnt.h>
#include <rpc/rpc.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "options.h"
#include "rack_cpu.h"
#include "rack_store.h"

extern "C" {
void rack_cpu_prog_1(struct svc_req* request, SVCXPRT* transport);
void rack_cpu_prog_2(struct svc_req* request, SVCXPRT* transport);
}

namespace {

using rz::sim::RackOptions;
using rz::sim::RackStore;

// Written only from OnSignal and read by the service loop between waits; std::atomic keeps that
// handoff well defined.
std::atomic<bool> stop_requested{false};
// The RPC procedures get no user data, so main points these at its parsed options and its store
// before any transport is made.
RackOptions* options = nullptr;
RackStore* store = nullptr;
// Process-wide rather than per rack or connection, so --drop cuts exactly one call in the whole
// run.
bool dropped_once = false;

void OnSignal(int) { stop_requested = true; }

// The rack a call belongs to: the local address its connection arrived on.
// A datagram socket is bound to every address; its calls go to 127.0.0.2.
uint32_t RackOf(svc_req* request) {
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (getsockname(request->rq_xprt->xp_fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
      local.sin_family != AF_INET || local.sin_addr.s_addr == htonl(INADDR_ANY)) {
    return htonl(0x7F000002);
  }
  return local.sin_addr.s_addr;
}

// The faults come before any answer. False: no answer goes out.
bool Answering(svc_req* request) {
  // --drop is checked before --no-answer, so with both set the first call still shuts its
  // connection down. SIGPIPE is ignored in main, so later writes to that socket fail instead of
  // ending the process.
  if (options->drop && !dropped_once) {
    dropped_once = true;
    shutdown(request->rq_xprt->xp_fd, SHUT_RDWR);
    return false;
  }
  if (options->no_answer) return false;
  // The sleep runs inside the single service loop, so every other rack and connection waits as
  // well.
  if (options->slow_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options->slow_ms));
  return true;
}

// N comes from the reply's fixed array, so a vector from the store must match that array's length
// exactly. A missing card (nullopt) and a wrong length both get a system error reply.
template <size_t N>
bool Fill(const std::optional<std::vector<int16_t>>& words, short (&out)[N], svc_req* request) {
  if (!words || words->size() != N) {
    svcerr_systemerr(request->rq_xprt);  // no card in that slot
    return false;
  }
  std::copy(words->begin(), words->end(), out);
  return true;
}

// Turns a false from the store into a system error reply for the procedures that return no words.
bool Done(bool ok, svc_req* request) {
  if (!ok) svcerr_systemerr(request->rq_xprt);
  return ok;
}

}  // namespace

// The procedures of both versions.
#define RZ_RACK_PROCEDURES(V)                                                                             \
  extern "C" bool_t rack_read_block_##V##_svc(rack_request* a, rack_block_reply* r, svc_req* q) {         \
    return Answering(q) && Fill(store->ReadBlock(RackOf(q), a->slot), r->words, q);                       \
  }                                                                                                      \
  extern "C" bool_t rack_read_status_##V##_svc(rack_request* a, rack_status_reply* r, svc_req* q) {       \
    return Answering(q) && Fill(store->Status(RackOf(q), a->slot), r->words, q);                          \
  }                                                                                                      \
  extern "C" bool_t rack_read_ident_##V##_svc(rack_request* a, rack_ident_reply* r, svc_req* q) {         \
    return Answering(q) && Fill(store->Identification(RackOf(q), a->slot), r->words, q);                  \
  }                                                                                                      \
  extern "C" bool_t rack_read_latches_##V##_svc(rack_request* a, rack_latch_reply* r, svc_req* q) {       \
    return Answering(q) && Fill(store->Latches(RackOf(q), a->slot), r->words, q);                         \
  }                                                                                                      \
  extern "C" bool_t rack_upload_##V##_svc(rack_request* a, rack_upload_reply* r, svc_req* q) {            \
    return Answering(q) && Fill(store->Upload(RackOf(q), a->slot), r->image, q);                          \
  }                                                                                                      \
  extern "C" bool_t rack_download_##V##_svc(rack_download_request* a, rack_reply*, svc_req* q) {          \
    return Answering(q) &&                                                                               \
           Done(store->Download(RackOf(q), a->slot, std::vector<int16_t>(a->image, a->image + RACK_IMAGE_WORDS)), q); \
  }                                                                                                      \
  extern "C" bool_t rack_command_23_##V##_svc(rack_request* a, rack_reply*, svc_req* q) {                 \
    return Answering(q) && Done(store->Command(RackOf(q), a->slot, 23), q);                               \
  }                                                                                                      \
  extern "C" bool_t rack_command_22_##V##_svc(rack_request* a, rack_reply*, svc_req* q) {                 \
    return Answering(q) && Done(store->Command(RackOf(q), a->slot, 22), q);                               \
  }                                                                                                      \
  extern "C" bool_t rack_live_values_##V##_svc(rack_request*, rack_live_reply* r, svc_req* q) {           \
    return Answering(q) && Fill(std::optional(store->PollLiveValues(RackOf(q))), r->words, q);                         \
  }                                                                                                      \
  extern "C" int rack_cpu_prog_##V##_freeresult(SVCXPRT*, xdrproc_t, caddr_t) { return 1; }

// Each expansion defines the _svc handlers that the generated dispatcher of that version calls, so
// both versions behave identically. freeresult returns 1 without freeing anything, as the replies
// are fixed arrays.
RZ_RACK_PROCEDURES(1)
RZ_RACK_PROCEDURES(2)

namespace {

using Dispatch = void (*)(svc_req*, SVCXPRT*);

// Any version other than 1 gets the version 2 dispatcher; this is how versions such as 3 are
// answered.
Dispatch DispatchOf(unsigned version) { return version == 1 ? rack_cpu_prog_1 : rack_cpu_prog_2; }

// {1, 2} gives "1,2"; an empty list gives "".
std::string Join(const std::vector<unsigned>& list) {
  std::string text;
  for (unsigned v : list) text += (text.empty() ? "" : ",") + std::to_string(v);
  return text;
}

// Versions beyond 2 are registered (a port mapper listing shows them) and
// answered with the version 2 procedures.
bool Register(SVCXPRT* transport, const std::vector<unsigned>& versions, int protocol) {
  // Stops at the first version that fails. main then unregisters both whole lists, so nothing is
  // left half registered.
  for (unsigned v : versions) {
    if (!svc_register(transport, RACK_CPU_PROG, v, DispatchOf(v), protocol)) {
      std::fprintf(stderr, "racksim: cannot register version %u with the port mapper (is rpcbind running?)\n", v);
      return false;
    }
  }
  return true;
}

void Unregister(const std::vector<unsigned>& versions) {
  for (unsigned v : versions) svc_unregister(RACK_CPU_PROG, v);
}

}  // namespace

int main(int argc, char** argv) {
  std::string message;
  int exit_code = 0;
  // --help and errors both come back as nullopt. exit_code tells them apart: 0 goes to stdout, 2
  // to stderr.
  auto parsed = rz::sim::ParseRackOptions(argc, argv, message, exit_code);
  if (!parsed) {
    std::fputs(message.c_str(), exit_code == 0 ? stdout : stderr);
    return exit_code;
  }
  options = &*parsed;
  // The store lives on main's stack for the whole service loop. The procedures reach it through
  // the global pointer set next.
  RackStore racks(*options);
  store = &racks;

  // A connection per rack: a thousand racks need more descriptors than the
  // usual soft limit, and the service sizes its tables from the limit it
  // finds when the first transport is made.
  rlimit files{};
  // Raises the soft limit to the hard limit before svctcp_create, since the service sizes itself
  // from the limit at that point. A failing setrlimit is ignored and the server runs with the old
  // limit.
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }

  // The handlers only set the flag. poll's 200 ms timeout bounds how long the loop takes to notice
  // it.
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGPIPE, SIG_IGN);

  // RPC_ANYSOCK has the library create the socket and bind it to a port of its choosing; the two
  // zeros ask for the default buffer sizes.
  SVCXPRT* tcp = svctcp_create(RPC_ANYSOCK, 0, 0);
  if (tcp == nullptr) {
    std::fprintf(stderr, "racksim: cannot create the TCP service\n");
    return 1;
  }
  // Registrations left behind by a server that did not end cleanly.
  for (unsigned v : options->versions) pmap_unset(RACK_CPU_PROG, v);
  // Clears both lists before registering, because svc_register does not take over a mapping
  // another process left behind.
  for (unsigned v : options->udp_versions) pmap_unset(RACK_CPU_PROG, v);
  bool ok = Register(tcp, options->versions, IPPROTO_TCP);
  SVCXPRT* udp = nullptr;
  // UDP is set up only when UDP versions were asked for, either directly or copied from the TCP
  // list by --udp.
  if (ok && !options->udp_versions.empty()) {
    udp = svcudp_create(RPC_ANYSOCK);
    ok = udp != nullptr && Register(udp, options->udp_versions, IPPROTO_UDP);
  }
  if (!ok) {
    Unregister(options->versions);
    Unregister(options->udp_versions);
    return 1;
  }
  // Test drivers can wait for this line. The explicit flush matters because stdout to a pipe is
  // fully buffered and the line would otherwise sit unsent.
  std::printf("racksim ready: program 0x31230000 versions %s over tcp port %u%s%s\n",
              Join(options->versions).c_str(), ntohs(tcp->xp_port) ? tcp->xp_port : 0,
              udp ? ", udp versions " : "", udp ? Join(options->udp_versions).c_str() : "");
  std::fflush(stdout);

  // The service loop, which looks at the stop flag between waits.
  while (!stop_requested) {
    // Rebuilt on every pass, because the library's descriptor set grows and shrinks as connections
    // open and close. stdin is appended last so it can be told apart.
    std::vector<pollfd> fds(svc_pollfd, svc_pollfd + svc_max_pollfd);
    if (options->watch_stdin) fds.push_back({0, POLLIN, 0});
    const int ready = poll(fds.data(), fds.size(), 200);
    // EINTR comes from a signal. Continuing returns to the top, where the stop flag is checked.
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    if (options->watch_stdin && fds.back().revents != 0) {
      char c;
      // Each readable byte is consumed. EOF or a read error ends the loop. Otherwise the entry is
      // removed so the library sees only its own descriptors.
      if (read(0, &c, 1) <= 0) break;
      fds.pop_back();
    }
    svc_getreq_poll(fds.data(), ready);
  }
  // Reached on a signal, stdin closing, or a poll error. Unregistering leaves no stale mappings in
  // rpcbind.
  Unregister(options->versions);
  Unregister(options->udp_versions);
  return 0;
}
