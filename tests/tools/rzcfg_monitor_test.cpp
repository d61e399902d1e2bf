// rzcfg events and storage: the event log and a storage file as printed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "base/fixed_text.h"
#include "rackmon/event_log.h"
#include "rackmon/storage_file.h"
#include "support/temp_dir.h"
#include "run_program.h"

namespace rz {
namespace {

// Fixes TZ=UTC so the printed times do not depend on the host's time zone.
test::ProgramRun Rzcfg(const std::vector<std::string>& arguments) {
  return test::RunProgram(RZCFG_PROGRAM, arguments, {"TZ=UTC"});
}

TEST(RzcfgMonitorTest, EventsArePrintedNewestFirst) {
  test::TempDir dir;
  ::mkdir(dir.File("Plant.db").c_str(), 0777);
  // The clock lambda captures now by reference, so the program event gets this time; the value
  // event carries its own time one second later and is therefore printed first.
  int64_t now = 1797162301;
  // The first callback discards any messages the log reports.
  EventLog log([](const std::string&) {}, [&] { return now; });
  ASSERT_TRUE(log.Open(dir.Path(), "Plant"));
  ASSERT_TRUE(log.LogProgramEvent(kEventStarted));
  ValueDefinition value{};
  value.kind = kValueSingle;
  SetText(value.tag, "BRG1");
  value.slot = 4;
  value.fsd = 250;
  ASSERT_TRUE(log.LogValueEvent("North", "Pump", 1797162302, kEventBit0, value));

  const test::ProgramRun run = Rzcfg({"events", dir.Path(), "Plant"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out,
            "2026-12-13 11:45:02  1 alarm bit 0  North/Pump  kind 2 tag \"BRG1\" slot 4 index 0 "
            "output 0 deadband 0 fsd 250\n"
            "2026-12-13 11:45:01  6 monitoring started\n");
  // Asking for a database with no log exits with status 2.
  EXPECT_EQ(Rzcfg({"events", dir.Path(), "Other"}).exit_status, 2);
}

TEST(RzcfgMonitorTest, StoragePrintsHeaderAndTheLastRecords) {
  test::TempDir dir;
  const std::string path = dir.File("Pump.dat");
  ValueDefinition value{};
  value.kind = kValueSpeed;
  SetText(value.tag, "SPD");
  ASSERT_TRUE(InitializeFile(path, kDatMarker, {value}, 0, nullptr));
  // Three records in consecutive seconds holding 0, 1.5 and 3, so total and next_slot both end at
  // 3.
  for (int k = 0; k < 3; ++k)
    ASSERT_TRUE(AppendRecord(path, kDatMarker, DatRecord(1797162300 + k, {1.5f * k}), kDatMessages, nullptr));

  // --last 2 prints only slots 1 and 2, after the full header and value definitions.
  const test::ProgramRun run = Rzcfg({"storage", path, "--last", "2"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out,
            "kind: dat\nvalues: 1\nnext_slot: 3\ntotal: 3\n"
            "value 1: kind 1 tag \"SPD\" slot 0 index 0 output 0 deadband 0 fsd 0\n"
            "slot 1 time 1797162301 2026-12-13 11:45:01 1.5\n"
            "slot 2 time 1797162302 2026-12-13 11:45:02 3\n");

  // A file of zero bytes fails header validation: exit status 2 and a message naming the path.
  dir.Write("bad.dat", std::string(19044, '\0'));
  const test::ProgramRun bad = Rzcfg({"storage", dir.File("bad.dat")});
  EXPECT_EQ(bad.exit_status, 2);
  EXPECT_EQ(bad.err, "rzcfg: " + dir.File("bad.dat") + ": damaged header: not a storage file\n");
}

}  // namespace
}  // namespace rz
