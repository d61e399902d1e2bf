// The network route against racksim through the real port mapper: the
// configuration goes to a slot of a rack and comes back the same, the card
// answers status, identification and latches as on the serial line, the
// card commands reach it, and every fault shows message 197 once and drops
// the connection.
#include "rackmon/network_route.h"

#include <cstring>

#include "base/fixed_text.h"
#include "comms/card_commands.h"
#include "comms/card_image.h"
#include "comms/card_operations.h"
#include "comms/download.h"
#include "rack_fixture.h"
#include "rackmon/rpc_rack_link.h"

namespace rz {
namespace {

using NetworkRouteTest = test::RackTest;

CardConfig Record(int slot) {
  CardConfig config{};
  config.slot_number = static_cast<int16_t>(slot);
  SetText(config.location, "Boiler feed pump");
  for (int& d : config.discrete) d = -1;
  config.discrete[7] = 12;
  config.relay[2].vote = 0x0103;
  config.logic_word[1] = 0x0F0F;
  config.vib_input[1].upper_ok_level = 1234;
  return config;
}

bool Download(CardConfig& config, CardRoute& route) {
  DownloadOptions options;
  options.real_card = true;
  options.clock = [] { return 1700000000; };
  return static_cast<bool>(DownloadConfig(config, route, options));
}

TEST_F(NetworkRouteTest, DownloadThenUploadGivesTheSameConfiguration) {
  test::RacksimProcess rack;
  ASSERT_TRUE(rack.Ok()) << rack.Error();
  CardConfig sent = Record(4);
  NetworkRoute route("127.0.0.2", 4, &table_);
  ASSERT_TRUE(Download(sent, route)) << testing::PrintToString(ui_.Errors());

  CardConfig back{};
  ASSERT_TRUE(UploadConfig(back, route, 4, {}));
  EXPECT_EQ(ImageWords(BuildCardImage(back)), ImageWords(BuildCardImage(sent)));
  EXPECT_EQ(HeaderItem(back), HeaderItem(sent));
  EXPECT_EQ(back.download_time, 1700000000);
  EXPECT_TRUE(ui_.Errors().empty()) << testing::PrintToString(ui_.Errors());

  // Another rack (another loopback address) has its own slot 4, still empty.
  NetworkRoute other("127.0.0.3", 4, &table_);
  CardConfig empty{};
  EXPECT_FALSE(UploadConfig(empty, other, 4, {}));
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M1074 4"});
}

TEST_F(NetworkRouteTest, CardAnswersInTheSerialLayout) {
  test::RacksimProcess rack;
  ASSERT_TRUE(rack.Ok()) << rack.Error();
  NetworkRoute route("127.0.0.2", 5, &table_);

  Words ident;
  ASSERT_EQ(route.ReadIdentification(ident), 0);
  ASSERT_EQ(ident.size(), kIdentAnswerWords);
  EXPECT_EQ(ident[15], 0x5500);  // slot assignment 5, slot number 5, JUC 4T
  EXPECT_EQ(ident[1], 'R');      // serial number, one character a word

  Words status;
  ASSERT_EQ(route.ReadStatus(status), 0);
  ASSERT_EQ(status.size(), kStatusAnswerWords);
  EXPECT_EQ(status[1] & 0x0002, 0);  // not configured yet

  CardConfig config = Record(5);
  ASSERT_TRUE(Download(config, route));
  ASSERT_EQ(route.ReadStatus(status), 0);
  EXPECT_EQ(status[1] & 0x0002, 0x0002);

  Words latches;
  ASSERT_EQ(route.ReadLatches(latches), 0);
  ASSERT_EQ(latches.size(), kLatchesAnswerWords);
  EXPECT_EQ(latches[1], 0x0001);  // a configuration arrived
  EXPECT_EQ(route.CardCommand(kOpCardCommand22), 0);  // clears the latches
  ASSERT_EQ(route.ReadLatches(latches), 0);
  EXPECT_EQ(latches[1], 0);
  EXPECT_EQ(route.CardCommand(kOpCardCommand23), 0);
  EXPECT_EQ(route.CardCommand(21), kL6InvalidCommand);

  const auto lines = ReadCardStatus(route);
  ASSERT_TRUE(lines);
  EXPECT_FALSE(lines->empty());
  EXPECT_TRUE(ui_.Errors().empty()) << testing::PrintToString(ui_.Errors());
}

// A slot without a card is refused by the rack CPU: the call fails.
TEST_F(NetworkRouteTest, SlotWithoutACardFails) {
  test::RacksimProcess rack({"--slots", "3,4"});
  ASSERT_TRUE(rack.Ok()) << rack.Error();
  NetworkRoute route("127.0.0.2", 6, &table_);
  EXPECT_FALSE(ReadCardIdentification(route));
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M197"});
  EXPECT_EQ(table_.EntriesInUse(), 0u);
}

TEST_F(NetworkRouteTest, EveryFaultShows197OnceAndDropsTheConnection) {
  const struct {
    std::vector<std::string> args;
    bool next_call_answers;
  } cases[] = {
      {{"--no-answer"}, false},
      {{"--drop"}, true},  // only the first call is dropped
      {{"--slow", "3000"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    ui_.Clear();
    test::RacksimProcess rack(c.args);
    ASSERT_TRUE(rack.Ok()) << rack.Error();
    const auto held = table_.ConnectRack("127.0.0.2", false);
    ASSERT_TRUE(held);
    NetworkRoute route("127.0.0.2", 4, &table_);
    EXPECT_FALSE(ReadCardStatus(route));
    EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M197"});
    EXPECT_EQ(table_.UseCount(*held), 0);  // dropped, whoever held it
    EXPECT_EQ(table_.EntriesInUse(), 0u);
    // The next use connects again.
    ui_.Clear();
    Words ident;
    EXPECT_EQ(route.ReadIdentification(ident) == 0, c.next_call_answers);
    // A rack that answers calls again is connected again at once. One that
    // answers every call late is left out of this check: under the load of
    // other tests it was seen not to be reached again within 20 s.
    if (c.next_call_answers) {
      EXPECT_TRUE(table_.ConnectRack("127.0.0.2", false)) << "the port mapper still lists the rack";
    }
    table_.CloseAllRacks();
  }
}

TEST_F(NetworkRouteTest, RackLinkPollsTheLiveValuesOfTheWholeRack) {
  test::RacksimProcess rack({"--state", "fault"});
  ASSERT_TRUE(rack.Ok()) << rack.Error();
  RpcRackLink link("127.0.0.3", &table_);
  EXPECT_EQ(link.Connect(), 2);
  LiveValues values{};
  ASSERT_TRUE(link.PollLiveValues(values));
  for (size_t block = 0; block < 16; ++block) {
    EXPECT_EQ(values[66 * block + 4] & 0x0010, 0x0010) << "sensor fault flag, slot block " << block;
    EXPECT_EQ(values[66 * block + 48], 3000) << "speed, slot block " << block;
  }
  link.Release();
  EXPECT_EQ(table_.EntriesInUse(), 1u);  // the table keeps its reference
}

TEST_F(NetworkRouteTest, RackLinkConnectsAgainAfterAFailedPoll) {
  test::RacksimProcess rack({"--drop", "--versions", "1"});
  ASSERT_TRUE(rack.Ok()) << rack.Error();
  RpcRackLink link("127.0.0.2", &table_);
  EXPECT_EQ(link.Connect(), 1);
  LiveValues values{};
  EXPECT_FALSE(link.PollLiveValues(values));
  EXPECT_TRUE(link.PollLiveValues(values));
  EXPECT_EQ(values[48], 3000);
  EXPECT_TRUE(ui_.Errors().empty());  // the acquisition thread opens no window
}

}  // namespace
}  // namespace rz
