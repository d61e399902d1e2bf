// The rack connection table: the version choice, host names, shared
// entries and their counts, the full table, background connections, and
// the real port mapper's listing of racksim.
#include "rackmon/connection_table.h"

#include <arpa/inet.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "rack_fixture.h"

namespace rz {
namespace {

constexpr uint32_t kTcp = 6;
constexpr uint32_t kUdp = 17;

TEST(RackVersion, HighestTcpVersionOfTheRackProgram) {
  const struct {
    const char* name;
    std::vector<PortMapping> listing;
    std::optional<uint32_t> version;
  } cases[] = {
      {"TCP 1 and 2, UDP 3", {{kRackCpuProgram, 1, kTcp, 700}, {kRackCpuProgram, 2, kTcp, 700}, {kRackCpuProgram, 3, kUdp, 701}}, 2},
      {"listed highest first", {{kRackCpuProgram, 2, kTcp, 700}, {kRackCpuProgram, 1, kTcp, 700}}, 2},
      {"another program's higher version", {{kRackCpuProgram, 1, kTcp, 700}, {100000, 4, kTcp, 111}}, 1},
      {"UDP only", {{kRackCpuProgram, 1, kUdp, 701}}, std::nullopt},
      {"empty", {}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ChooseRackVersion(c.listing), c.version) << c.name;
}

TEST(RackHost, DottedAddressesAreTakenWithoutLookUp) {
  int lookups = 0;
  const HostLookup lookup = [&](const std::string&) -> std::optional<uint32_t> {
    ++lookups;
    return htonl(0x0A000001);
  };
  EXPECT_EQ(ResolveRackHost("127.0.0.3", lookup), htonl(0x7F000003));
  EXPECT_EQ(lookups, 0);
  EXPECT_EQ(ResolveRackHost("rack-one", lookup), htonl(0x0A000001));
  EXPECT_EQ(lookups, 1);
  EXPECT_EQ(ResolveRackHost("no-such-rack", [](const std::string&) { return std::optional<uint32_t>(); }),
            std::nullopt);
}

using ConnectionTableTest = test::RackTest;

TEST_F(ConnectionTableTest, UsersShareOneEntryAndTheTableKeepsItsOwnReference) {
  test::RacksimProcess rack;
  ASSERT_TRUE(rack.Ok()) << rack.Error();
  const auto first = table_.ConnectRack("127.0.0.2", false);
  ASSERT_TRUE(first);
  EXPECT_EQ(table_.UseCount(*first), 2);
  const auto second = table_.ConnectRack("127.0.0.2", false);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->index, first->index);
  EXPECT_EQ(table_.UseCount(*first), 3);
  table_.ReleaseRack(*first);
  table_.ReleaseRack(*second);
  EXPECT_EQ(table_.UseCount(*first), 1);
  EXPECT_EQ(table_.EntriesInUse(), 1u);
  // The connection stays open and still answers.
  std::vector<int16_t> status;
  EXPECT_TRUE(table_.Call(*first, 4, RackOperation::kStatus, {}, &status));
  EXPECT_EQ(status.size(), 22u);
  // The last reference gone, the entry is free and a stale claim does nothing.
  table_.ReleaseRack(*first);
  EXPECT_EQ(table_.EntriesInUse(), 0u);
  table_.ReleaseRack(*first);
  EXPECT_FALSE(table_.Call(*first, 4, RackOperation::kStatus, {}, &status));
  EXPECT_TRUE(ui_.Errors().empty());
}

TEST_F(ConnectionTableTest, TheSeventeenthHostIsRefused) {
  test::RacksimProcess rack;
  ASSERT_TRUE(rack.Ok()) << rack.Error();
  for (int host = 2; host < 18; ++host) {
    ASSERT_TRUE(table_.ConnectRack("127.0.0." + std::to_string(host), false)) << host;
  }
  EXPECT_FALSE(table_.ConnectRack("127.0.0.18", false));
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M1200 127.0.0.18"});
  EXPECT_EQ(table_.EntriesInUse(), 16u);
  // A host already in the table is still shared.
  EXPECT_TRUE(table_.ConnectRack("127.0.0.9", false));
}

TEST_F(ConnectionTableTest, ThePortMapperListingChoosesTheVersion) {
  const struct {
    std::vector<std::string> args;
    uint32_t version;
  } cases[] = {
      {{"--versions", "1,2", "--udp-versions", "3"}, 2},
      {{"--versions", "1", "--udp"}, 1},
  };
  for (const auto& c : cases) {
    test::RacksimProcess rack(c.args);
    ASSERT_TRUE(rack.Ok()) << rack.Error();
    const auto handle = table_.ConnectRack("127.0.0.2", false);
    ASSERT_TRUE(handle);
    EXPECT_EQ(table_.Version(*handle), c.version);
    table_.CloseAllRacks();
  }
}

TEST_F(ConnectionTableTest, FailuresInTheForegroundShowTheirMessage) {
  // No racksim: the port mapper answers, but does not list the program.
  std::vector<std::pair<RackEvent, std::string>> events;
  table_.SetEventSink([&](RackEvent e, const std::string& host) { events.emplace_back(e, host); });
  EXPECT_FALSE(table_.ConnectRack("127.0.0.2", false));
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M173 127.0.0.2"});
  ui_.Clear();
  // A name nobody knows: the event alone.
  EXPECT_FALSE(table_.ConnectRack("no-such-rack.invalid", false));
  EXPECT_TRUE(ui_.Errors().empty());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1], std::make_pair(RackEvent::kConnectionFailed, std::string("no-such-rack.invalid")));
}

// Background connections report through the event sink and open no
// window, whether they succeed or fail.
TEST_F(ConnectionTableTest, BackgroundConnectionsReportThroughTheSink) {
  std::mutex mutex;
  std::vector<std::pair<RackEvent, std::string>> events;
  table_.SetEventSink([&](RackEvent e, const std::string& host) {
    std::lock_guard lock(mutex);
    events.emplace_back(e, host);
  });
  EXPECT_FALSE(table_.ConnectRack("127.0.0.4", true));
  table_.WaitForBackground();
  {
    test::RacksimProcess rack;
    ASSERT_TRUE(rack.Ok()) << rack.Error();
    EXPECT_FALSE(table_.ConnectRack("127.0.0.5", true));
    table_.WaitForBackground();
    // The connection made in the background is in the table for the next user.
    const auto handle = table_.ConnectRack("127.0.0.5", false);
    ASSERT_TRUE(handle);
    EXPECT_EQ(table_.UseCount(*handle), 2);
  }
  const std::vector<std::pair<RackEvent, std::string>> expected{
      {RackEvent::kConnectionFailed, "127.0.0.4"}, {RackEvent::kConnected, "127.0.0.5"}};
  EXPECT_EQ(events, expected);
  EXPECT_TRUE(ui_.Errors().empty());
}

}  // namespace
}  // namespace rz
