// A small card for the processing rule tests: four connected inputs in g,
// speed input 1 in use and shown in Hz, and a message table whose texts name
// their number.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "base/message_table.h"
#include "cardcfg/card_config.h"
#include "support/message_fixture.h"
#include "support/recording_ui.h"

namespace rz::test {

class ProcessingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageTables::Instance().Clear();
    const MessageEntries entries = NumberedMessages(
        {113, 383, 388, 389, 390, 391, 392, 393, 420, 421, 422, 439, 449, 466, 467, 481, 547,
         549, 550, 662, 663, 664, 167, 173, 174, 175},
        {{160, "M160 %d"}, {183, "M183 %d"}, {385, "M385 %d %d"}, {451, "M451 %d"},
         {195, "M195 %s"}, {196, "M196 %s"}, {136, "M136 %s"}, {394, "M394 %d %d"}, {387, "M387 %s %d %d %s"},
         {386, "M386 %s %d %d %d %d %s"}, {1075, "M1075 %.1lf"}, {1076, "M1076 %.1lf"},
         {1079, "M1079 %.0lf"}});
    table_ = MessageTables::Instance().Open(kZducMessages, &entries);
    std::memset(&config, 0, sizeof config);
    for (int i = 0; i < kVibChannels; ++i) {
      VibInput& in = config.vib_input[i];
      in.connected = 1;
      in.unit = 0;  // g
      in.transmission = 1;
      in.sens_mantissa = 10000;
      in.sens_exponent = -5;
      in.signal_dynamic = 10;
      config.vib_proc[i].input = i;
      for (ProcOutput& out : config.vib_proc[i].out) out.fsd = 100;
    }
    config.speed_input[0].source = 1;
    config.speed_text[0].speed_unit = 0;  // Hz
    config.speed_text[1].speed_unit = 1;  // RPM
  }
  void TearDown() override {
    table_.reset();
    MessageTables::Instance().Clear();
  }

  std::vector<std::string> Errors() const { return ui.Errors(); }

  CardConfig config;
  RecordingUi ui;
  std::shared_ptr<const MessageTable> table_;
};

}  // namespace rz::test
