// Download and upload through a card route, and the slot check.
#include "comms/download.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "base/fixed_text.h"
#include "base/message_table.h"
#include "base/privilege_level.h"
#include "cardcfg/cfg_file.h"
#include "comms/check_config.h"
#include "cardcfg/sensitivity.h"
#include "comms/serial_route.h"
#include "support/fake_card_route.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

// Message texts that name their number and values, so that tests see
// exactly which message was shown with what.
class DownloadTest : public ::testing::Test {
 protected:
  // Each listed message gets the text "M" and its number at index n-1 of the 1200 entries, so
  // message 197 reads "M197". The four with format fields also show the values filled in, for
  // example "M512 2 3 2". Clearing before opening stops a table left by an earlier test from
  // answering.
  void SetUp() override {
    MessageEntries entries(1200);
    for (int n : {197, 200, 452, 453, 454, 1116, 512, 513, 514, 525, 526, 1074}) {
      entries[n - 1] = {n, "M" + std::to_string(n)};
    }
    entries[512 - 1].text = "M512 %d %d %d";
    entries[1074 - 1].text = "M1074 %d";
    entries[200 - 1].text = "M200 %s";
    entries[1116 - 1].text = "M1116 %s";
    MessageTables::Instance().Clear();
    MessageTables::Instance().Open(kZducMessages, &entries);
  }
  // Clearing here keeps these test texts away from tests run later in the same process.
  void TearDown() override { MessageTables::Instance().Clear(); }
  test::RecordingUi ui_;
  test::TempDir dir_;
};

// A card in slot 2, assigned to slot 2, unless a test says otherwise.
Words IdentAnswer(uint16_t word15) {
  // Every word but word 15 stays zero. Word 15 holds the assignment in bits 12-15 and the slot in
  // bits 8-11, so 0x2200 reads as assigned to 2 and sitting in slot 2.
  Words words(kIdentAnswerWords, 0);
  words[15] = word15;
  return words;
}

class SlotTwoCard : public test::FakeCardRoute {
 public:
  SlotTwoCard() { ident_answer = IdentAnswer(0x2200); }
};

// The record is in slot 2 to match the default card. It starts with stamp 1000 and a non-empty
// last download text, so a test can see a download replace the one and clear the other. Discrete 4
// and relay 0 hold values that must survive a round trip.
CardConfig Record() {
  CardConfig config{};
  config.slot_number = 2;
  SetText(config.location, "Pump house");
  SetText(config.last_download_text, "12.03.1999");
  config.download_time = 1000;
  for (int& d : config.discrete) d = -1;
  config.discrete[4] = 17;
  config.relay[0].speed_mask = 0x8001;
  return config;
}

// A fixed clock makes the stamp written by the download equal `now`, so it can be compared
// exactly.
DownloadOptions At(int32_t now) {
  DownloadOptions options;
  options.clock = [now] { return now; };
  return options;
}

TEST_F(DownloadTest, AllKindsNoneGiveTheShortestMessage) {
  CardConfig config = Record();
  SlotTwoCard route;
  ASSERT_TRUE(DownloadConfig(config, route, At(5000)));
  // The fake route records words, so the byte total is halved. 1546 bytes (773 words) go out
  // before the header item at word 773, and the remaining 1674 bytes start with that item.
  EXPECT_EQ(route.sent.size() * 2, 1546u + 1674u);
  EXPECT_EQ(route.sent[0], 16);
  EXPECT_EQ(route.sent[773], 824);
  EXPECT_EQ(config.download_time, 5000);
  EXPECT_EQ(GetText(config.last_download_text), "");
  // The header item went out after the stamp.
  CardConfig sent{};
  // Parsing into an empty record shows that the stamp 5000 travels inside the header item itself.
  ASSERT_TRUE(ApplyHeaderItem(std::span(route.sent).subspan(773), sent));
  EXPECT_EQ(sent.download_time, 5000);
  EXPECT_TRUE(ui_.Windows().empty());
}

// A proximity probe (8 mV/um, OK levels 2 V and 16 V) behind a PS function
// measures up to 2000 um, so a factor of 3.0 on a danger high of 800 um is
// lowered to 2.5 by the check before the download: the caller must learn
// that the record changed, or the open configuration would lose it.
TEST_F(DownloadTest, AFactorLoweredByTheCheckMarksTheRecordChanged) {
  CardConfig config = Record();
  config.vib_input[0].connected = 1;
  config.vib_input[0].unit = 4;          // um
  config.vib_input[0].transmission = 1;  // voltage
  const EncodedSensitivity sens = EncodeSensitivity(8.0, 1);
  config.vib_input[0].sens_mantissa = sens.mantissa;
  config.vib_input[0].sens_exponent = sens.exponent;
  config.vib_input[0].signal_dynamic = 2000;
  config.vib_input[0].upper_ok_level = 16000;
  config.vib_input[0].lower_ok_level = 2000;
  config.vib_proc[0].kind = 4;  // PS
  ProcOutput& out = config.vib_proc[0].out[0];
  out.used = 1;
  out.unit = 4;
  out.fsd = 16383;
  out.alarm[kDangerHigh] = {800, 0, 0, 1, 0};
  out.adaptive_mode = 1;
  // Factors are held in tenths, so 30 is 3.0 and the expected 25 is 2.5. 800 um times 2.5 is
  // exactly the 2000 um range.
  out.adaptive_factor[0] = 30;
  SlotTwoCard route;
  const DownloadResult result = DownloadConfig(config, route, At(5000));
  ASSERT_TRUE(result);
  EXPECT_TRUE(result.record_changed);
  EXPECT_EQ(config.vib_proc[0].out[0].adaptive_factor[0], 25);

  // The second download writes a new stamp, 5001, yet reports no change. A new stamp alone does
  // not count, and the factor is already lowered, so the check has nothing left to alter.
  const DownloadResult again = DownloadConfig(config, route, At(5001));
  ASSERT_TRUE(again);
  EXPECT_FALSE(again.record_changed);
}

TEST_F(DownloadTest, FailurePutsTheStampBackAndShows197) {
  CardConfig config = Record();
  const CardConfig before = config;
  SlotTwoCard route;
  route.download_code = -3;
  EXPECT_FALSE(DownloadConfig(config, route, At(5000)));
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M197"});
  // Comparing the whole record, padding included, shows that the stamp and the last download text,
  // both changed by a successful download, are back byte for byte.
  EXPECT_EQ(std::memcmp(&config, &before, sizeof config), 0);
}

TEST_F(DownloadTest, DownloadThenUploadThroughTheSimulation) {
  CardConfig config = Record();
  // The route carries the configuration to the simulated card and back, so the upload reads what
  // the download stored.
  SerialRoute route(0);
  ASSERT_TRUE(DownloadConfig(config, route, At(7000)));
  CardConfig back{};
  bool modified = false;
  ASSERT_TRUE(UploadConfig(back, route, 2, UploadOptions{}, &modified));
  EXPECT_TRUE(modified);
  // The comparison stops at the offset of `reserved`, so bytes from there on may differ after the
  // round trip.
  EXPECT_EQ(std::memcmp(&back, &config, offsetof(CardConfig, reserved)) , 0)
      << "the record comes back except its file header and stores";
  EXPECT_EQ(back.download_time, 7000);
  EXPECT_EQ(back.discrete[4], 17);
  EXPECT_EQ(back.relay[0].speed_mask, 0x8001);
  EXPECT_TRUE(ui_.Windows().empty());
}

TEST_F(DownloadTest, UploadOfAnotherSlotChangesNothing) {
  CardConfig config = Record();
  SlotTwoCard route;
  // The answer is all zeros except the word at byte offset 1376, which the upload takes as the
  // card's slot. Here it is 3 against the requested 2, which gives message 1074 naming the
  // requested slot.
  route.upload_answer.emplace(kUploadAnswerWords, 0);
  (*route.upload_answer)[1376 / 2] = 3;
  const CardConfig before = config;
  EXPECT_FALSE(UploadConfig(config, route, 2, UploadOptions{}));
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M1074 2"});
  EXPECT_EQ(std::memcmp(&config, &before, sizeof config), 0);

  ui_.Clear();
  route.upload_answer->resize(100);  // a short answer is a communication failure
  (*route.upload_answer)[1376 / 2] = 2;
  EXPECT_FALSE(UploadConfig(config, route, 2, UploadOptions{}));
  // A short answer ends with the general communication message 197, not the slot message.
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M197"});
}

TEST_F(DownloadTest, UploadWithoutHeaderClearsTheDescriptiveBlock) {
  CardConfig config = Record();
  SlotTwoCard route;
  // The slot word matches and every other word is zero, so the upload is accepted. The descriptive
  // fields then come back empty and zero instead of keeping the record's values.
  route.upload_answer.emplace(kUploadAnswerWords, 0);
  (*route.upload_answer)[1376 / 2] = 2;
  ASSERT_TRUE(UploadConfig(config, route, 2, UploadOptions{}));
  EXPECT_EQ(GetText(config.location), "");
  EXPECT_EQ(config.download_time, 0);
  EXPECT_EQ(config.slot_number, 2);
}

TEST_F(DownloadTest, SlotCheckOutcomes) {
  struct Case {
    const char* name;
    uint16_t word15;  // assignment in bits 12-15, slot in bits 8-11
    int privilege;
    std::optional<Button> answer;
    bool accepted;
    int slot_after;
    std::vector<std::string> errors;
  };
  // Message 512 lists the record's slot, the assignment and the actual slot, so 0x3200 gives "2 3
  // 2". A card outside its assigned slot is refused even at super level (514). A record that
  // disagrees is refused at user level (525). At master level, yes takes the card's slot 5 and no
  // keeps 2, both accepting, while cancel refuses (513).
  const Case cases[] = {
      {"all equal", 0x2200, kUser, {}, true, 2, {}},
      {"card not in its assigned slot", 0x3200, kSuper, {}, false, 2, {"M512 2 3 2", "M514"}},
      {"record differs, user level", 0x5500, kUser, {}, false, 2, {"M512 2 5 5", "M525"}},
      {"record differs, yes", 0x5500, kMaster, Button::kYes, true, 5, {"M512 2 5 5"}},
      {"record differs, no", 0x5500, kMaster, Button::kNo, true, 2, {"M512 2 5 5"}},
      {"record differs, cancel", 0x5500, kMaster, Button::kCancel, false, 2, {"M512 2 5 5", "M513"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.Clear();
    SetPrivilegeLevel(c.privilege);
    // Only cases that expect a question queue an answer. The question itself never shows among the
    // errors.
    if (c.answer) ui_.QueueAnswer(*c.answer);
    CardConfig config = Record();
    SlotTwoCard route;
    route.ident_answer = IdentAnswer(c.word15);
    EXPECT_EQ(CheckSlot(config, route), c.accepted);
    EXPECT_EQ(config.slot_number, c.slot_after);
    EXPECT_EQ(ui_.Errors(), c.errors);
  }
  // Putting the level back to user keeps master level from leaking into later tests.
  SetPrivilegeLevel(kUser);
}

TEST_F(DownloadTest, RefusedSlotStopsTheDownloadBeforeSending) {
  CardConfig config = Record();
  SlotTwoCard route;
  route.ident_answer = IdentAnswer(0x3200);
  DownloadOptions options = At(9000);
  // With real_card set, the 0x3200 card sits outside its assigned slot. It is refused before a
  // single word is sent, and the stamp stays 1000.
  options.real_card = true;
  EXPECT_FALSE(DownloadConfig(config, route, options));
  EXPECT_TRUE(route.sent.empty());
  EXPECT_EQ(config.download_time, 1000);

  ui_.Clear();
  // A failing ident exchange is reported as message 197, like other communication failures.
  route.ident_code = -4;
  EXPECT_FALSE(DownloadConfig(config, route, options));
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M197"});
}

// The card takes the configuration in both cases; a file that cannot be
// written is shown (message 200) and reported in the result, and the record
// keeps the stamp the card now carries.
TEST_F(DownloadTest, SaveAfterTheDownload) {
  struct Case {
    const char* name;
    std::string path;
    bool save_failed;
  };
  const Case cases[] = {
      {"saved", dir_.File("pump.cfg"), false},
      {"folder missing", dir_.File("missing/pump.cfg"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.Clear();
    CardConfig config = Record();
    SlotTwoCard route;
    DownloadOptions options = At(6000);
    options.real_card = true;
    // show_done makes the download report message 453 as information in both cases, even when the
    // save then fails.
    options.show_done = true;
    options.save_path = c.path;
    const DownloadResult result = DownloadConfig(config, route, options);
    EXPECT_TRUE(result);
    EXPECT_FALSE(route.sent.empty());
    EXPECT_EQ(result.save_failed, c.save_failed);
    EXPECT_EQ(config.download_time, 6000);
    EXPECT_EQ(ui_.Informations(), std::vector<std::string>{"M453"});
    if (c.save_failed) {
      ASSERT_EQ(ui_.Errors().size(), 1u);
      // Only the prefix is checked, because the test does not fix the text filled into the %s.
      EXPECT_EQ(ui_.Errors()[0].rfind("M200 ", 0), 0u) << ui_.Errors()[0];
    } else {
      EXPECT_TRUE(ui_.Errors().empty());
      CardConfig saved{};
      // Reading the file back shows it was written after stamping, with 6000 rather than 1000.
      ASSERT_TRUE(LoadConfig(c.path, saved));
      EXPECT_EQ(saved.download_time, 6000);
    }
  }
}

// A failed send saves nothing: the file keeps the stamp of the card's
// previous configuration.
TEST_F(DownloadTest, FailedSendSavesNothing) {
  CardConfig config = Record();
  SlotTwoCard route;
  route.download_code = -1;
  DownloadOptions options = At(6000);
  options.save_path = dir_.File("pump.cfg");
  const DownloadResult result = DownloadConfig(config, route, options);
  EXPECT_FALSE(result);
  // No save is tried after a failed send, so save_failed stays false and no file appears.
  EXPECT_FALSE(result.save_failed);
  EXPECT_FALSE(std::filesystem::exists(options.save_path));
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"M197"});
}

// A generator that fails, and a filter the record cannot describe: the card
// still gets the configuration, the result names each channel with its
// reason, and one message names them all after the download.
TEST_F(DownloadTest, ChannelsWithoutCoefficientsAreReportedAfterTheDownload) {
  const std::string generator = dir_.Write("failing_generator", "#!/bin/sh\nexit 4\n");
  // The script must be executable for the download to run it.
  std::filesystem::permissions(generator, std::filesystem::perms::owner_all);
  CardConfig config = Record();
  for (int v : {0, 1, 2}) {
    // Filter words hold fifths of a hertz, so 50 and 5000 are 10 Hz and 1 kHz. The two 24s are the
    // lower and upper slopes.
    config.vib_proc[v].kind = 1;  // BABB, 10 Hz to 1 kHz
    config.vib_proc[v].filter[0] = 50;
    config.vib_proc[v].filter[1] = 5000;
    config.vib_proc[v].filter[2] = config.vib_proc[v].filter[3] = 24;
  }
  // Channel 2 (index 1) is refused by the request check. Its reason is therefore the request's own
  // text, while channels 1 and 3 carry the generator's exit status.
  config.vib_proc[1].filter[0] = config.vib_proc[1].filter[1] = 0;  // no cutoffs at all
  SlotTwoCard route;
  DownloadOptions options = At(6000);
  options.generator.program = generator;
  const DownloadResult result = DownloadConfig(config, route, options);
  EXPECT_TRUE(result);
  // Failures are listed in channel order, and channels are numbered from 1.
  ASSERT_EQ(result.filter_failures.size(), 3u);
  const std::string exit_4 = "coefmill ended with exit status 4";
  EXPECT_EQ(result.filter_failures[0].channel, 1);
  EXPECT_EQ(result.filter_failures[0].reason, exit_4);
  EXPECT_EQ(result.filter_failures[1].channel, 2);
  EXPECT_EQ(result.filter_failures[1].reason, "Both cutoff frequencies are zero");
  EXPECT_EQ(result.filter_failures[2].channel, 3);
  EXPECT_EQ(result.filter_failures[2].reason, exit_4);
  // The refusal text is shown first, when that request is built. Message 1116 then names every
  // failed channel in one line.
  EXPECT_EQ(ui_.Errors(),
            (std::vector<std::string>{"Both cutoff frequencies are zero", "M1116 1, 2, 3"}));
}

TEST_F(DownloadTest, AllCoefficientsMadeShowsNoFilterMessage) {
  const std::string generator = dir_.Write("generator",
      "#!/bin/sh\nprintf 'Sampling Frequency : 6400\\nDecimation Factor  : 2\\n"
      "number of coeff1   : 1\\n coeff1[0]=5\\nnumber of coeff2   : 0\\n' > out.txt\n");
  std::filesystem::permissions(generator, std::filesystem::perms::owner_all);
  CardConfig config = Record();
  config.vib_proc[0].kind = 1;
  // Only the lower cutoff (10 Hz) and its slope are set, which the request accepts.
  config.vib_proc[0].filter[0] = 50;
  config.vib_proc[0].filter[2] = 24;
  SlotTwoCard route;
  DownloadOptions options = At(6000);
  options.generator.program = generator;
  const DownloadResult result = DownloadConfig(config, route, options);
  EXPECT_TRUE(result);
  EXPECT_TRUE(result.filter_failures.empty());
  EXPECT_TRUE(ui_.Errors().empty());
  // The sampling frequency read from the generator's output is stored in filter word 4 of the
  // record.
  EXPECT_EQ(config.vib_proc[0].filter[4], 6400);
}

}  // namespace
}  // namespace rz
