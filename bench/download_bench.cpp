// Download of a configuration with four band-pass filtered channels to
// cardsim at 9600 baud: our download time against the time its frames and
// acknowledgements need on the wire, with and without coefficient generation.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/fixed_text.h"
#include "base/search_path.h"
#include "cardcfg/card_config.h"
#include "comms/card_commands.h"
#include "comms/download.h"
#include "comms/link_layer.h"
#include "comms/serial_route.h"
#include "comms/transport.h"
#include "support/cardsim_process.h"
#include "mkdefault/default_config.h"

namespace rz {
namespace {

using Seconds = std::chrono::duration<double>;
using SteadyClock = std::chrono::steady_clock;

constexpr double kByteSeconds = 10.0 / 9600;  // start, 8 data, stop bits
constexpr int kAckBytes = 3;
constexpr int kRuns = 3;

// Bytes on the wire for one layer 4 message of `body` bytes: each segment is
// one data frame (payload + 6) answered by a 3-byte acknowledgement.
long WireBytes(int body) {
  const int segments = SegmentCount(body);
  long bytes = 0;
  int rest = body;
  for (int i = 0; i < segments; ++i) {
    const int header = i == 0 ? 4 : 1;
    const int part = std::min(rest, i == 0 ? kFirstSegmentBody : kNextSegmentBody);
    rest -= part;
    bytes += header + part + kFrameOverhead + kAckBytes;
  }
  return bytes;
}

// Band edges as a plant would set them (0.2 Hz units) and 24 dB/octave.
std::unique_ptr<CardConfig> BandPassCard() {
  const int edges[4][2] = {{50, 5000}, {10, 2500}, {25, 10000}, {100, 20000}};
  auto record = std::make_unique<CardConfig>(MakeDefaultConfig());
  for (int v = 0; v < kVibChannels; ++v) {
    VibProcessing& f = record->vib_proc[v];
    f.kind = 1;  // BABB: band-pass with coefficients made at download time
    f.input = v;
    f.filter[0] = edges[v][0];
    f.filter[1] = edges[v][1];
    f.filter[2] = 24;
    f.filter[3] = 24;
  }
  return record;
}

template <typename F>
double Time(F&& f) {
  const auto start = SteadyClock::now();
  f();
  return Seconds(SteadyClock::now() - start).count();
}

double Best(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

int Run() {
  test::CardsimProcess card({"--baud-pacing"});
  if (!card.Ok()) {
    std::fprintf(stderr, "download_bench: %s\n", card.Error().c_str());
    return 1;
  }
  ::setenv("RZ_COM1", card.DevicePath().c_str(), 1);
  SearchPath::Instance().Add(std::filesystem::path(RZ_COEFMILL).parent_path().string());
  const auto work = std::filesystem::temp_directory_path() / ("download_bench." + std::to_string(::getpid()));
  std::filesystem::create_directories(work);
  std::filesystem::current_path(work);

  // The message, and the time of its coefficient generation alone.
  Words message;
  std::vector<double> build_times, send_times, full_times;
  for (int i = 0; i < kRuns; ++i) {
    auto record = BandPassCard();
    build_times.push_back(Time([&] { message = BuildDownloadMessage(*record); }));
  }
  const int body = static_cast<int>(message.size() * 2);
  // The download proper: the slot check's identification read (2-byte
  // request, 32-byte answer), the message, the 2-byte write status.
  const long send_bytes = WireBytes(body) + WireBytes(2);
  const long full_bytes = WireBytes(2) + WireBytes(kIdentAnswerSize) + send_bytes;

  // A failed exchange ends early and would make the line look fast: no
  // ratio is printed then.
  int failures = 0;
  SerialRoute route(1);
  for (int i = 0; i < kRuns; ++i) {
    send_times.push_back(Time([&] {
      if (route.Download(message) != 0) {
        std::fprintf(stderr, "download_bench: send failed\n");
        ++failures;
      }
    }));
  }
  uint32_t frames_before = route.Link().State().frame_counter;
  for (int i = 0; i < kRuns; ++i) {
    auto record = BandPassCard();
    DownloadOptions options;
    options.real_card = true;
    full_times.push_back(Time([&] {
      if (!DownloadConfig(*record, route, options)) {
        std::fprintf(stderr, "download_bench: download failed\n");
        ++failures;
      }
    }));
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(work);
  if (failures > 0) {
    std::fprintf(stderr, "download_bench: %d of %d exchanges failed, no figures\n", failures, 2 * kRuns);
    return 1;
  }
  const uint32_t frames_sent = (route.Link().State().frame_counter - frames_before) / kRuns;

  const double wire_send = send_bytes * kByteSeconds;
  const double wire_full = full_bytes * kByteSeconds;
  const double coef = Best(build_times);
  const double full = Best(full_times);
  const double send = Best(send_times);
  std::printf("\nmessage %d bytes in %d segments; PC frames per download %u (expected %d)\n", body,
              SegmentCount(body), frames_sent, SegmentCount(body) + 1);
  std::printf("best of %d runs\n", kRuns);
  std::printf("coefficient generation (4 coefmill runs)  %8.3f s\n", coef);
  std::printf("send of the built message     %8.3f s, wire %8.3f s (%ld bytes)\n", send, wire_send,
              send_bytes);
  std::printf("whole download (check, slot, coefficients, send) %8.3f s, wire %8.3f s (%ld bytes)\n",
              full, wire_full, full_bytes);
  std::printf("send alone:                 download/wire = %.2f\n", send / wire_send);
  std::printf("download without coefmill:  download/wire = %.2f\n", (full - coef) / wire_full);
  std::printf("download with coefmill:     download/wire = %.2f\n", full / wire_full);
  return 0;
}

}  // namespace
}  // namespace rz

int main() { return rz::Run(); }
