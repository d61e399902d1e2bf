// What the rack CPU tests share: a port mapper (started when none runs),
// message texts that name their number, a table of their own with a short
// call time-out, and the user interface that records every window.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "base/message_table.h"
#include "rackmon/connection_table.h"
#include "support/racksim_process.h"
#include "support/recording_ui.h"

namespace rz::test {

class RackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!EnsurePortMapper()) GTEST_SKIP() << "no port mapper: rpcbind is not running and could not be started";
    cpuc_.assign(1300, {});
    zduc_.assign(1200, {});
    for (int n : {171, 173, 1200}) cpuc_[n - 1] = {n, "M" + std::to_string(n) + " %s"};
    for (int n : {197, 452, 453, 454, 512, 513, 514, 525, 526}) zduc_[n - 1] = {n, "M" + std::to_string(n)};
    zduc_[512 - 1].text = "M512 %d %d %d";
    zduc_[1074 - 1] = {1074, "M1074 %d"};
    MessageTables::Instance().Clear();
    MessageTables::Instance().Open(kCpucMessages, &cpuc_);
    MessageTables::Instance().Open(kZducMessages, &zduc_);
    table_.SetCallTimeout(std::chrono::milliseconds(1500));
  }
  void TearDown() override {
    table_.CloseAllRacks();
    MessageTables::Instance().Clear();
  }

  MessageEntries cpuc_;
  MessageEntries zduc_;
  RecordingUi ui_;
  ConnectionTable table_;
};

}  // namespace rz::test
