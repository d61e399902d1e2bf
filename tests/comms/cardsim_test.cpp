// cardsim as a program: its options, its state after a download, and the
// line time it takes with baud pacing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cardsim_process.h"
#include "comms/card_commands.h"
#include "comms/card_status.h"
#include "comms/serial_route.h"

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

// With baud pacing an exchange takes at least its bytes' time at 9600 baud:
// a 600-byte memory read is two request frames' worth plus three answer
// segments, over 620 bytes on the line.
TEST(Cardsim, BaudPacingTakesTheLineTime) {
  using Clock = std::chrono::steady_clock;
  for (const bool paced : {false, true}) {
    test::CardsimProcess card(paced ? std::vector<std::string>{"--baud-pacing"} : std::vector<std::string>{});
    ASSERT_TRUE(card.Ok()) << card.Error();
    ::setenv("RZ_COM2", card.DevicePath().c_str(), 1);
    std::vector<uint8_t> answer(2 + 600);
    const auto start = Clock::now();
    ASSERT_EQ(CardRead(2, kOpReadMemory, answer, {0x100, 600}), 0) << paced;
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    EXPECT_EQ(answer[2], 0x00);  // the card's memory pattern: address & 0xFF
    EXPECT_EQ(answer[2 + 599], static_cast<uint8_t>(0x100 + 599));
    if (paced) {
      EXPECT_GE(took.count(), 640);
    } else {
      EXPECT_LT(took.count(), 400);
    }
  }
}

}  // namespace
}  // namespace rz
