// Fixtures of the plant database tests: a configuration area in a temporary
// folder, numbered message texts, and rack files built byte by byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/message_table.h"
#include "database/records.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace rz::test {

// Every text of CPUCMessages the database shows reads "M<n>" followed by its
// values, so that a test sees the number and the values of each message.
MessageEntries PlantMessages();

// The bytes of a file, empty when it cannot be read.
std::vector<uint8_t> FileBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// A rack file named `name` with a block in each slot of `fills`, every byte
// of which is the slot's fill byte; the slots get board kind 2.
std::string WriteRackFile(const std::string& path, const std::string& name,
                          const std::map<int, uint8_t>& fills);

// A block of `fill` bytes, as WriteRackFile puts it.
std::vector<uint8_t> Block(uint8_t fill);
// The block of `slot`-th position `index` (0-based among the flagged slots).
std::vector<uint8_t> BlockAt(const std::vector<uint8_t>& file, int index);

class PlantTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The messages shown so far, in order.
  std::vector<std::string> Errors() const { return ui_.Errors(); }

  TempDir dir_;
  RecordingUi ui_;
  MessageEntries entries_;
  std::string area_;
};

}  // namespace rz::test
