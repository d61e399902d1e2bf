// rzcfg's card commands run as a program against cardsim on a pseudo-terminal:
// download and upload round trip, status and identification output, faults
// on the line and usage errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/fixed_text.h"
#include "cardcfg/card_config.h"
#include "cardcfg/cfg_file.h"
#include "support/cardsim_process.h"
#include "mkdefault/default_config.h"
#include "comms/card_operations.h"
#include "comms/serial_route.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"
#include "tools/run_program.h"

namespace rz {
namespace {

using test::CardsimProcess;
using test::ProgramRun;

constexpr char kFailureText[] = "No answer from the card (link test).";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Standard output carries results alone: a diagnostic line of the link
// layers there fails the test.
std::vector<std::string> ResultLines(const std::string& out) {
  std::vector<std::string> lines = Lines(out);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("L4Recv:"), std::string::npos) << line;
    EXPECT_EQ(line.find(": Layer "), std::string::npos) << line;
  }
  return lines;
}

// A card with all four channels band-pass filtered (10 Hz to 1 kHz), named
// texts and an old free-text download note that the download replaces.
std::unique_ptr<CardConfig> FilteredCard() {
  auto record = std::make_unique<CardConfig>(MakeDefaultConfig());
  for (int v = 0; v < kVibChannels; ++v) {
    VibProcessing& f = record->vib_proc[v];
    f.kind = 1;  // BABB
    f.input = v;
    f.filter[0] = 50;    // low cutoff, 0.2 Hz units
    f.filter[1] = 5000;  // high cutoff
    f.filter[2] = 24;    // slopes, dB per octave
    f.filter[3] = 24;
    SetText(record->vib_text[v].tag, "VT-10" + std::to_string(v + 1));
  }
  SetText(record->machine_tag[0], "K-101 compressor");
  SetText(record->last_download_text, "12.03.1998 10:15");
  return record;
}

class RzcfgLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Message 197 with a text of our own, so that stderr shows which
    // message was given.
    dir_.Write("db/msg_en.txt", std::string("2000\n197 ") + kFailureText +
                                    "\n1116 FILTERS OF %s NOT MADE\n");
  }

  ProgramRun Rzcfg(const std::vector<std::string>& arguments, const CardsimProcess* card = nullptr) {
    std::vector<std::string> environment{"RZ_DATABASE=" + dir_.File("db")};
    if (card != nullptr) environment.push_back("RZ_COM1=" + card->DevicePath());
    return test::RunProgram(RZCFG_PROGRAM, arguments, environment);
  }

  std::string Save(const std::string& name, CardConfig& record) {
    const std::string path = dir_.File(name);
    EXPECT_TRUE(SaveConfig(path, record));
    return path;
  }

  std::unique_ptr<CardConfig> Load(const std::string& path) {
    auto record = std::make_unique<CardConfig>();
    EXPECT_TRUE(LoadConfig(path, *record));
    return record;
  }

  test::TempDir dir_;
};

TEST_F(RzcfgLinkTest, DownloadThenUploadGivesBackTheRecord) {
  CardsimProcess card;
  ASSERT_TRUE(card.Ok()) << card.Error();
  auto original = FilteredCard();
  const std::string sent = Save("sent.cfg", *original);

  const ProgramRun download = Rzcfg({"download", sent, "--port", "1"}, &card);
  ASSERT_EQ(download.exit_status, 0) << download.err;
  const std::vector<std::string> out = ResultLines(download.out);
  ASSERT_EQ(out.size(), 1u) << download.out;
  const auto saved = Load(sent);
  // The stamp printed is the one saved, the old note is gone, and every
  // channel got its sampling frequency from the generated coefficients.
  EXPECT_EQ(out[0].rfind("download_time: " + std::to_string(saved->download_time) + " (", 0), 0u)
      << out[0];
  EXPECT_GT(saved->download_time, 0);
  EXPECT_STREQ(saved->last_download_text, "");
  for (int v = 0; v < kVibChannels; ++v) EXPECT_GT(saved->vib_proc[v].filter[4], 0) << v;

  const ProgramRun upload = Rzcfg({"upload", dir_.File("read.cfg"), "--port", "1", "--slot", "2"}, &card);
  ASSERT_EQ(upload.exit_status, 0) << upload.err;
  const ProgramRun diff = Rzcfg({"diff", sent, dir_.File("read.cfg")});
  // The card keeps no filter coefficients of the PC record, only the
  // image; everything the image and the header item carry comes back.
  EXPECT_EQ(diff.exit_status, 0) << diff.out;
  EXPECT_EQ(diff.out, "");
}

TEST_F(RzcfgLinkTest, IdentPrintsTheCardsFields) {
  struct Case {
    std::vector<std::string> card_options;  // empty with port 0
    std::string port;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {{"--serial", "QX42", "--hardware-pn", "1-22-333-4", "--software-pn", "9-8-7-65",
        "--juc-type", "1", "--slot", "7", "--slot-assignment", "9"},
       "1",
       {"Serial Number: QX42", "Hardware Part Number: 001-022-333-004",
        "Software Part Number: 009-008-007-065", "Type: JUC 4C", "Slot Number: 7",
        "Slot Assignment: 9"}},
      {{"--juc-type", "8", "--slot", "15", "--slot-assignment", "0"},
       "1",
       {"Serial Number: ZS0001", "Hardware Part Number: 100-200-300-400",
        "Software Part Number: 500-600-700-800", "Type: NO JUC", "Slot Number: 15",
        "Slot Assignment: 0"}},
      {{"--juc-type", "2"},
       "1",
       {"Serial Number: ZS0001", "Hardware Part Number: 100-200-300-400",
        "Software Part Number: 500-600-700-800", "Type: unknown (2)", "Slot Number: 2",
        "Slot Assignment: 2"}},
      {{},
       "0",
       {"Serial Number: ABCDEF", "Hardware Part Number: 000-111-222-333",
        "Software Part Number: 555-666-777-888", "Type: JUC 4T", "Slot Number: 2",
        "Slot Assignment: 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected[0] + " " + c.expected[3]);
    std::unique_ptr<CardsimProcess> card;
    if (!c.card_options.empty()) {
      card = std::make_unique<CardsimProcess>(c.card_options);
      ASSERT_TRUE(card->Ok()) << card->Error();
    }
    const ProgramRun run = Rzcfg({"ident", "--port", c.port}, card.get());
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(ResultLines(run.out), c.expected);
  }
}

// The lines of `lines` from the one equal to `heading` up to the next blank
// separator.
std::vector<std::string> Group(const std::vector<std::string>& lines, const std::string& heading) {
  auto begin = std::find(lines.begin(), lines.end(), heading);
  auto end = std::find(begin, lines.end(), " ");
  return {begin, end};
}

TEST_F(RzcfgLinkTest, StatusFollowsTheCardsJucAndConfiguration) {
  CardsimProcess card({"--juc-type", "8"});
  ASSERT_TRUE(card.Ok()) << card.Error();
  const ProgramRun before = Rzcfg({"status", "--port", "1"}, &card);
  ASSERT_EQ(before.exit_status, 0) << before.err;
  const std::vector<std::string> lines = ResultLines(before.out);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), " "), 9);
  EXPECT_EQ(Group(lines, "Global Status: 0x0001"),
            (std::vector<std::string>{"Global Status: 0x0001", "      Hardware OK",
                                      "      ZDU Configuration - Not Running", "      JUC Not OK",
                                      "      No Common Task Failure", "      No DSP Overflow",
                                      "      Internal Versions Are Compatible",
                                      "      Tacho Bus Ouput Enable - Disabled",
                                      "      Configuration Source - No Configuration"}));
  EXPECT_EQ(Group(lines, "Detailed JUC Status: 0x0001"),
            (std::vector<std::string>{"Detailed JUC Status: 0x0001",
                                      "      JUC Detection Failure", "      JUC Slot OK"}));

  // Once configured over the line the card runs from its RS-232 source.
  auto record = FilteredCard();
  ASSERT_EQ(Rzcfg({"download", Save("c.cfg", *record), "--port", "1"}, &card).exit_status, 0);
  const std::vector<std::string> after = ResultLines(Rzcfg({"status", "--port", "1"}, &card).out);
  const std::vector<std::string> global = Group(after, "Global Status: 0x8003");
  ASSERT_EQ(global.size(), 9u) << before.out;
  EXPECT_EQ(global[2], "      ZDU Configuration - Running");
  EXPECT_EQ(global[8], "      Configuration Source - RS-232");
  EXPECT_EQ(Group(after, "Configuration Status: 0x0001").at(1), "      ZDU Configuration Started");
}

// The simulation is a healthy card without a configuration until a download
// gives it one: rzcfg prints what the program's status window lists.
TEST_F(RzcfgLinkTest, SimulationStatusIsTheStatusTheWindowShows) {
  const ProgramRun run = Rzcfg({"status", "--port", "0"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  SerialRoute simulation(0);
  test::RecordingUi ui;
  const auto window_lines = ReadCardStatus(simulation);
  ASSERT_TRUE(window_lines);
  EXPECT_EQ(ResultLines(run.out), *window_lines);
  EXPECT_EQ(Group(*window_lines, "Global Status: 0x0005").at(1), "      Hardware OK");
  for (const char* failure : {"      Hardware Not OK", "      +5V Failure", "      JUC Not OK"}) {
    EXPECT_EQ(std::count(window_lines->begin(), window_lines->end(), failure), 0) << failure;
  }
}

TEST_F(RzcfgLinkTest, LineFaultsFailWithMessage197AndLeaveTheFileAlone) {
  struct Case {
    const char* name;
    std::vector<std::string> card_options;
    std::vector<std::string> command;  // "FILE" stands for the saved record
  };
  const std::vector<Case> cases = {
      // Frame 1 is the identification read of the slot check.
      {"card stalls mid-download", {"--stall-after", "3"}, {"download", "FILE", "--port", "1"}},
      {"every frame refused", {"--ack-status", "1:1-"}, {"download", "FILE", "--port", "1"}},
      {"card refuses the data", {"--write-status", "0x0200"}, {"download", "FILE", "--port", "1"}},
      {"request unacknowledged", {"--ignore", "1-"}, {"upload", "FILE", "--port", "1", "--slot", "2"}},
      {"upload answer out of order", {"--out-of-order"}, {"upload", "FILE", "--port", "1", "--slot", "2"}},
      {"status refused", {"--ack-status", "2:1-"}, {"status", "--port", "1"}},
      {"ident unacknowledged", {"--ignore", "1-"}, {"ident", "--port", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CardsimProcess card(c.card_options);
    ASSERT_TRUE(card.Ok()) << card.Error();
    auto record = FilteredCard();
    const std::string path = Save("fault.cfg", *record);
    std::vector<std::string> command = c.command;
    std::replace(command.begin(), command.end(), std::string("FILE"), path);
    const ProgramRun run = Rzcfg(command, &card);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.err.find(kFailureText), std::string::npos) << run.err;
    // No result, so nothing on standard output; the link's diagnostic
    // lines went to standard error.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(": Layer "), std::string::npos) << run.err;
    // Neither the failed download nor the failed upload touched the file.
    const auto after = Load(path);
    EXPECT_EQ(after->download_time, record->download_time);
    EXPECT_STREQ(after->last_download_text, "12.03.1998 10:15");
  }
}

TEST_F(RzcfgLinkTest, SlotMismatchRefusesTheDownload) {
  CardsimProcess card({"--slot", "3", "--slot-assignment", "4"});
  ASSERT_TRUE(card.Ok()) << card.Error();
  auto record = FilteredCard();
  const std::string path = Save("slot.cfg", *record);
  const ProgramRun run = Rzcfg({"download", path, "--port", "1"}, &card);
  EXPECT_EQ(run.exit_status, 1) << run.err;
  EXPECT_EQ(Load(path)->download_time, record->download_time);
}

TEST_F(RzcfgLinkTest, UsageAndFileErrorsExitWith2) {
  auto record = FilteredCard();
  const std::string path = Save("u.cfg", *record);
  const std::vector<std::vector<std::string>> cases = {
      {"download", path},
      {"download", path, "--port", "5"},
      {"download", path, "--port", "-1"},
      {"download", path, "--port", "1x"},
      {"download", path, "--slot", "1"},
      {"upload", path, "--port", "1", "--port", "2"},
      {"upload", path, "--port", "1", "--slot", "16"},
      {"status", "--port"},
      {"status", "--port", "0", "extra"},
      {"ident", "--port", "0", "--slot", "1"},
      {"download", dir_.File("missing.cfg"), "--port", "0"},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    const ProgramRun run = Rzcfg(arguments);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.err, "");
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(RzcfgLinkTest, SimulatedDownloadStampsAndSavesTheRecord) {
  auto record = FilteredCard();
  const std::string path = Save("sim.cfg", *record);
  const ProgramRun run = Rzcfg({"download", path, "--port", "0"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const auto saved = Load(path);
  EXPECT_EQ(ResultLines(run.out).at(0).rfind("download_time: " + std::to_string(saved->download_time), 0),
            0u);
  EXPECT_STREQ(saved->last_download_text, "");
  // No real card: no done message.
  EXPECT_EQ(run.err, "");
}

// rzcfg copied into a folder of its own, with a coefficient generator of the
// test's making beside it.
class CopiedRzcfg {
 public:
  CopiedRzcfg(const test::TempDir& dir, const std::string& coefmill_script)
      : folder_(dir.File("prog")) {
    std::filesystem::create_directories(folder_);
    std::filesystem::copy_file(RZCFG_PROGRAM, Program());
    if (!coefmill_script.empty()) {
      dir.Write("prog/coefmill", "#!/bin/sh\n" + coefmill_script + "\n");
      std::filesystem::permissions(folder_ + "/coefmill", std::filesystem::perms::owner_all);
    }
  }
  std::string Program() const { return folder_ + "/rzcfg"; }
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
};

TEST_F(RzcfgLinkTest, FailedFilterGenerationIsPrintedAndEndsWithStatus3) {
  const CopiedRzcfg rzcfg(dir_, "exit 1");
  auto record = FilteredCard();
  const std::string path = Save("filters.cfg", *record);
  const ProgramRun run = test::RunProgram(rzcfg.Program(), {"download", path, "--port", "0"},
                                          {"RZ_DATABASE=" + dir_.File("db")});
  EXPECT_EQ(run.exit_status, 3) << run.err;
  const std::vector<std::string> lines = ResultLines(run.out);
  ASSERT_EQ(lines.size(), 5u) << run.out;
  for (int v = 1; v <= kVibChannels; ++v) {
    EXPECT_EQ(lines[static_cast<size_t>(v)],
              "filter_failed: channel " + std::to_string(v) + ": coefmill ended with exit status 1");
  }
  EXPECT_NE(run.err.find("FILTERS OF 1, 2, 3, 4 NOT MADE"), std::string::npos) << run.err;
  // The card has the configuration, so the file has its stamp.
  EXPECT_GT(Load(path)->download_time, record->download_time);
}

// A name on the command line is that file, never one of the same name in
// the program's folder.
TEST_F(RzcfgLinkTest, NamedFilesAreNotLookedUpBesideTheProgram) {
  const CopiedRzcfg rzcfg(dir_, "");
  auto record = FilteredCard();
  Save("prog/only_beside.cfg", *record);
  const ProgramRun run = test::RunProgram(rzcfg.Program(), {"dump", "only_beside.cfg"},
                                          {"RZ_DATABASE=" + dir_.File("db")});
  EXPECT_EQ(run.exit_status, 2) << run.out;
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace rz
