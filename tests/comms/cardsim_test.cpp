// cardsim as a program: its options, its state after a download, and the
// line time it takes with baud pacing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "support/cardsim_process.h"
#include "comms/card_commands.h"
#include "comms/card_status.h"
#include "comms/link_layer.h"
#include "comms/serial_route.h"
#include "comms/transport.h"

namespace rz {
namespace {

std::string RunCardsim(const std::string& args, int& status) {
  std::string out;
  FILE* pipe = ::popen((test::CardsimPath() + " " + args + " 2>&1").c_str(), "r");
  char buffer[512];
  while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  status = pipe != nullptr ? ::pclose(pipe) : -1;
  return out;
}

TEST(Cardsim, HelpAndBadOptions) {
  int status = 0;
  EXPECT_NE(RunCardsim("--help", status).find("--baud-pacing"), std::string::npos);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (const char* bad : {"--slot 16", "--ack-status 1", "--ignore 0", "--serial TOOLONG7", "--frobnicate"}) {
    EXPECT_NE(RunCardsim(bad, status).find("cardsim:"), std::string::npos) << bad;
    EXPECT_EQ(WEXITSTATUS(status), 2) << bad;
  }
}

TEST(Cardsim, StatusFollowsTheDownloadAndCommand22ClearsTheLatches) {
  test::CardsimProcess card({"--slot", "7"});
  ASSERT_TRUE(card.Ok()) << card.Error();
  ::setenv("RZ_COM2", card.DevicePath().c_str(), 1);
  SerialRoute route(2);
  Words status, latches;
  ASSERT_EQ(route.ReadStatus(status), 0);
  EXPECT_EQ(DecodeStatus(status)->global & 0xC002, 0);  // not running, no source
  ASSERT_EQ(route.ReadLatches(latches), 0);
  EXPECT_EQ(latches, Words(10, 0));

  Words message(773 + 825 + 3, 0);
  message[1376 / 2] = 3;  // configured for another slot
  message[773] = 824;
  ASSERT_EQ(route.Download(message), 0);
  ASSERT_EQ(route.ReadStatus(status), 0);
  const CardStatus s = *DecodeStatus(status);
  EXPECT_EQ(s.global & 0xC002, 0x8002);  // running, from RS-232
  EXPECT_EQ(s.configuration & 0x0005, 0x0005);  // started, slot mismatch
  ASSERT_EQ(route.ReadLatches(latches), 0);
  EXPECT_NE(latches[1], 0);
  ASSERT_EQ(route.CardCommand(22), 0);
  ASSERT_EQ(route.ReadLatches(latches), 0);
  EXPECT_EQ(latches, Words(10, 0));
  EXPECT_EQ(route.CardCommand(16), kL6InvalidCommand);
}

TEST(Cardsim, EndsWhenItsStandardInputCloses) {
  test::CardsimProcess card;
  ASSERT_TRUE(card.Ok()) << card.Error();
  EXPECT_TRUE(WIFEXITED(card.Stop()));  // SIGTERM: a clean exit, not a kill
}

// Bytes a message of `body` bytes puts on the line: one data frame per
// segment, each answered by a 3-byte acknowledgement.
int WireBytes(int body) {
  int bytes = 0;
  int rest = body;
  for (int i = 0; i < SegmentCount(body); ++i) {
    const int part = std::min(rest, i == 0 ? kFirstSegmentBody : kNextSegmentBody);
    rest -= part;
    bytes += (i == 0 ? 4 : 1) + part + kFrameOverhead + 3;
  }
  return bytes;
}

// With baud pacing an exchange takes the time of its bytes at 9600 baud:
// never less, since no byte may arrive before a real line would deliver it,
// and not much more, since late wake-ups of the simulator must not add up
// over the bytes of a frame. Writing 600 bytes paces the card's receiving
// side (three full frames to the card), reading them back its sending side.
// The upper bound is taken on the best of three runs, so that a busy machine
// does not fail it.
TEST(Cardsim, BaudPacingTakesTheLineTime) {
  using Clock = std::chrono::steady_clock;
  constexpr int kLength = 600;
  constexpr uint32_t kAddress = 0x100;
  constexpr double kByteMs = 10.0 * 1000 / 9600;
  constexpr double kMarginMs = 200;
  std::vector<uint8_t> write(kWriteMemoryHeaderSize + kLength);
  std::memcpy(&write[2], &kAddress, 4);
  const uint16_t length = kLength;
  std::memcpy(&write[6], &length, 2);
  for (int i = 0; i < kLength; ++i) write[kWriteMemoryHeaderSize + i] = static_cast<uint8_t>(0xA5 ^ i);

  struct Exchange {
    const char* name;
    int wire_bytes;
    std::function<int()> run;
  };
  std::vector<uint8_t> answer(2 + kLength);
  CardLink link(2);
  const Exchange exchanges[] = {
      {"write memory", WireBytes(kWriteMemoryHeaderSize + kLength) + WireBytes(2),
       [&] { return link.Write(kOpWriteMemory, write); }},
      {"read memory", WireBytes(kReadMemoryRequestSize) + WireBytes(2 + kLength),
       [&] { return link.Read(kOpReadMemory, answer, {kAddress, kLength}); }},
  };
  for (const bool paced : {false, true}) {
    test::CardsimProcess card(paced ? std::vector<std::string>{"--baud-pacing"} : std::vector<std::string>{});
    ASSERT_TRUE(card.Ok()) << card.Error();
    ::setenv("RZ_COM2", card.DevicePath().c_str(), 1);
    for (const Exchange& e : exchanges) {
      SCOPED_TRACE(std::string(e.name) + (paced ? ", paced" : ", unpaced"));
      const double wire_ms = e.wire_bytes * kByteMs;
      double best_ms = 1e9;
      for (int run = 0; run < 3; ++run) {
        const auto start = Clock::now();
        ASSERT_EQ(e.run(), 0);
        const double took_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        best_ms = std::min(best_ms, took_ms);
        // The simulator dates a byte no more precisely than its last look
        // at an empty line, so a byte or two may be dated early.
        if (paced) {
          EXPECT_GE(took_ms, wire_ms - 2 * kByteMs) << "wire " << wire_ms << " ms";
        }
      }
      if (paced) {
        EXPECT_LE(best_ms, wire_ms + kMarginMs) << "wire " << wire_ms << " ms";
      } else {
        EXPECT_LT(best_ms, wire_ms / 2);
      }
    }
    for (int i = 0; i < kLength; ++i) {
      ASSERT_EQ(answer[2 + static_cast<size_t>(i)], static_cast<uint8_t>(0xA5 ^ i)) << "byte " << i;
    }
  }
}

}  // namespace
}  // namespace rz
