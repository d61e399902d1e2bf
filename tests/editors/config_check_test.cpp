// The whole-configuration check: which page each message belongs to, and
// that the record checked stays as it was.
#include "editors/config_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "base/message_table.h"
#include "support/card_fixtures.h"
#include "support/message_fixture.h"

namespace rz {
namespace {

class ConfigCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageTables::Instance().Clear();
    // The entries live in a member for as long as the table opened on their address.
    entries_ = test::NumberedMessages({449, 468}, {{1161, "M1161 %s %s"}});
    table_ = MessageTables::Instance().Open(kZducMessages, &entries_);
    config_ = std::make_unique<CardConfig>();
    // The record is zeroed, and every signal row is then unrouted (output -1) so that the analog
    // output rules find nothing to check.
    std::memset(config_.get(), 0, sizeof(CardConfig));
    for (SignalRange& row : config_->signal_range) row = {-1, 0, 0};
    // Function 1 band-pass on a proximity probe, output 1 in um, peak.
    test::SetProximityProbe(config_->vib_input[0]);
    config_->vib_proc[0].kind = 1;
    config_->vib_proc[0].filter[1] = 4000;
    ProcOutput& out = config_->vib_proc[0].out[0];
    out.used = 1;
    out.unit = test::kUnitUm;
    out.detection = 1;
    out.fsd = 200;
  }
  void TearDown() override {
    table_.reset();
    MessageTables::Instance().Clear();
  }
  MessageEntries entries_;
  std::shared_ptr<const MessageTable> table_;
  std::unique_ptr<CardConfig> config_;
  SensorLibrary sensors_;
};

TEST_F(ConfigCheckTest, EachFaultIsNamedByItsPage) {
  // The unspoilt record must pass. If it fails, the first finding's page and message are printed.
  const CheckReport good = CheckConfiguration(*config_, sensors_);
  ASSERT_FALSE(good.failed) << (good.findings.empty() ? "" : good.findings[0].page + " " +
                                                                 good.findings[0].message);

  const struct {
    const char* what;
    void (*spoil)(CardConfig&);
    CheckFinding expected;
  } cases[] = {
      {"alert high below alert low",
       [](CardConfig& c) {
         // Alarm 0 at level 300 lies below alarm 1 at 500, with both enabled, which breaks the
         // order and gives M449.
         c.vib_proc[0].out[0].alarm[0] = {300, 0, 0, 1, 0};
         c.vib_proc[0].out[0].alarm[1] = {500, 0, 0, 1, 0};
       },
       {"vib_proc/0/out/0/alarm", "-", "M449"}},
      {"analog range reversed",
       [](CardConfig& c) { c.signal_range[1] = {3, 200, 100}; },
       {"signal_range/1", "-", "M468"}},
  };
  // Each case spoils a copy, so the fixture's record stays valid for the next case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CardConfig spoilt = *config_;
    c.spoil(spoilt);
    const CardConfig before = spoilt;
    const CheckReport report = CheckConfiguration(spoilt, sensors_);
    EXPECT_TRUE(report.failed);
    bool found = false;
    for (const CheckFinding& finding : report.findings) {
      // Other findings may appear. The case needs only one finding that matches page, control and
      // message exactly.
      found = found || (finding.page == c.expected.page && finding.control == c.expected.control &&
                        finding.message == c.expected.message);
    }
    EXPECT_TRUE(found) << (report.findings.empty() ? "no findings"
                                                   : report.findings[0].page + " " +
                                                         report.findings[0].control + " " +
                                                         report.findings[0].message);
    // Checking must not write into the record, even though the alarm editor clamps levels when it
    // loads.
    EXPECT_EQ(std::memcmp(&before, &spoilt, sizeof(CardConfig)), 0);
  }
}

}  // namespace
}  // namespace rz
