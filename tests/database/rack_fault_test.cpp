// A rack file change that fails at any step leaves the old file whole and no
// new file beside it.
#include <gtest/gtest.h>

#include <filesystem>

#include "database/plant_fixture.h"
#include "database/rack_file.h"

namespace rz {
namespace {

// The real steps, with one of them failing as a full disk, a refused rename
// or a read error would.
class FailingSteps : public RackFileSteps {
 public:
  // kTailRead fails only reads at a nonzero offset. The record at offset 0 still reads, so the
  // failure falls on the blocks behind it.
  enum class Fail { kNone, kTailRead, kWrite, kRename };
  explicit FailingSteps(Fail fail) : fail_(fail) {}

  FileResult Read(const std::string& path, uint64_t offset, size_t length,
                  std::vector<uint8_t>& bytes) override {
    if (fail_ == Fail::kTailRead && offset > 0) return {"cannot read " + path + ": Input/output error"};
    return RackFileSteps::Read(path, offset, length, bytes);
  }
  FileResult Write(const std::string& path, const std::vector<uint8_t>& bytes) override {
    if (fail_ == Fail::kWrite) {
      // A full disk takes part of the file before it refuses the rest.
      RackFileSteps::Write(path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));
      return {"cannot write " + path + ": No space left on device"};
    }
    return RackFileSteps::Write(path, bytes);
  }
  FileResult Rename(const std::string& from, const std::string& to) override {
    // The rename is refused only after the full write has succeeded.
    if (fail_ == Fail::kRename) return {"cannot rename " + from + ": Permission denied"};
    return RackFileSteps::Rename(from, to);
  }

 private:
  Fail fail_;
};

struct FaultCase {
  const char* name;
  FailingSteps::Fail fail;
  int slot;  // 5 inserts a block, 3 rewrites one
  const char* message;
};

class RackFaultTest : public test::PlantTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(RackFaultTest, OldFileStaysWhole) {
  const FaultCase& c = GetParam();
  // R1 has blocks for slots 3 and 7. Slot 5 has none, so writing there inserts a block, while
  // writing slot 3 rewrites its block in place.
  const std::string path = test::WriteRackFile(dir_.File("R1.rck"), "R1", {{3, 0x33}, {7, 0x77}});
  const std::vector<uint8_t> before = test::FileBytes(path);
  FailingSteps steps(c.fail);
  const std::vector<uint8_t> data(1000, 0x55);

  EXPECT_FALSE(WriteSlotBlock(path, c.slot, data.data(), data.size(), nullptr, steps));

  EXPECT_EQ(test::FileBytes(path), before);
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
  ASSERT_EQ(Errors().size(), 1u);
  const std::string shown = Errors()[0];
  // Only the first line of the message is compared. The OS reason follows the newline, and every
  // injected reason contains a colon.
  EXPECT_EQ(shown.substr(0, shown.find('\n')), c.message);
  EXPECT_NE(shown.find(':'), std::string::npos) << "the OS reason is shown: " << shown;
}

// Inserts that fail after the record report reading or writing the remaining slot information.
// Rewrites that fail report M101.
INSTANTIATE_TEST_SUITE_P(
    Steps, RackFaultTest,
    ::testing::Values(
        FaultCase{"InsertTailRead", FailingSteps::Fail::kTailRead, 5,
                  "Error: reading remaining slot information"},
        FaultCase{"InsertFullDisk", FailingSteps::Fail::kWrite, 5,
                  "Error: writing remaining slot information"},
        FaultCase{"InsertRename", FailingSteps::Fail::kRename, 5,
                  "Error: writing remaining slot information"},
        FaultCase{"RewriteFullDisk", FailingSteps::Fail::kWrite, 3, "M101"},
        FaultCase{"RewriteRename", FailingSteps::Fail::kRename, 3, "M101"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

using RackClearFaultTest = test::PlantTest;

TEST_F(RackClearFaultTest, ClearingASlotOnAFullDiskKeepsTheCard) {
  const std::string path = test::WriteRackFile(dir_.File("R1.rck"), "R1", {{3, 0x33}, {7, 0x77}});
  const std::vector<uint8_t> before = test::FileBytes(path);
  FailingSteps steps(FailingSteps::Fail::kWrite);
  // A write that fails while clearing slot 3 reports M100 and leaves every byte of the file as it
  // was.
  EXPECT_FALSE(ClearSlot(path, 3, steps));
  EXPECT_EQ(test::FileBytes(path), before);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].substr(0, 5), "M100\n");
}

}  // namespace
}  // namespace rz
