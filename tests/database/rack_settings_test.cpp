// The two settings areas of a rack record: the general fields sit at their
// record offsets, and a record whose second area is all zero assigns nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "database/bus_assignment.h"
#include "database/jumper_list.h"
#include "database/rack_settings.h"
#include "database/rack_settings2.h"
#include "database/rack_settings_checks.h"
#include "database/plant_fixture.h"

namespace rz {
namespace {

const uint8_t* RecordBytes(const RackRecord& record) {
  return reinterpret_cast<const uint8_t*>(&record);
}

TEST(RackSettings, GeneralFieldsAreWrittenAtTheirRecordOffsets) {
  auto record = std::make_unique<RackRecord>(NewRackRecord());
  WriteRackGeneral(*record, {"Hall 2", true, "rackcpu1"});
  const uint8_t* bytes = RecordBytes(*record);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 152)), "Hall 2");
  EXPECT_EQ(bytes[216], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 217)), "rackcpu1");
  // The name, description and slot table around the area are untouched.
  EXPECT_EQ(bytes[151], 0);
  EXPECT_EQ(bytes[284], 0);
}

TEST(RackSettings, FieldsReadFromForeignBytesStayInsideTheirFields) {
  struct Case {
    const char* what;
    size_t location_fill;  // bytes of 'L' from offset 152
    uint8_t cpu_flag;
    size_t host_fill;      // bytes of 'H' from offset 217
    RackGeneral expected;
  };
  const Case cases[] = {
      {"short texts", 3, 1, 4, {"LLL", true, "HHHH"}},
      {"unterminated location stops at its field", 64, 0, 0, {std::string(63, 'L'), false, ""}},
      {"unterminated host name stops at its field", 0, 2, 67, {"", true, std::string(66, 'H')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto record = std::make_unique<RackRecord>(NewRackRecord());
    auto* bytes = reinterpret_cast<uint8_t*>(record.get());
    std::memset(bytes + 152, 'L', c.location_fill);
    bytes[216] = c.cpu_flag;
    std::memset(bytes + 217, 'H', c.host_fill);
    if (c.host_fill == 67) bytes[284] = 'X';  // the slot table follows directly
    const RackGeneral general = ReadRackGeneral(*record);
    EXPECT_EQ(general.location, c.expected.location);
    EXPECT_EQ(general.cpu_present, c.expected.cpu_present);
    EXPECT_EQ(general.host_name, c.expected.host_name);
  }
}

TEST(RackSettings2, BusLinesAndRelaySlotsLieAtTheirDocumentedPlaces) {
  auto record = std::make_unique<RackRecord>(NewRackRecord());
  auto settings = std::make_unique<RackSettings2>();
  GetRackSettings2(*record, *settings);
  settings->relay_slot[4] = 1;
  ASSERT_EQ(AssignRawSignal(*settings, 5, 2, 6), AssignResult::kDone);
  ASSERT_EQ(AssignDiscrete(*settings, 9, 3, 12, 1u << 4), AssignResult::kDone);
  ASSERT_TRUE(SetPolarity(*settings, 4, 3, true));
  PutRackSettings2(*record, *settings);

  const uint8_t* area = RecordBytes(*record) + 1796;
  EXPECT_EQ(area[4], 1);                         // relay-card entry 4
  EXPECT_EQ(area[1028 + 8 * 6], 2);              // line 6: raw signal
  EXPECT_EQ(area[1028 + 8 * 38], 2);             // line 38: its pair
  EXPECT_EQ(area[1028 + 8 * 9], 1);              // line 9: discrete
  EXPECT_EQ(area[1028 + 8 * 9 + 1], 12);         // signal
  EXPECT_EQ(area[1028 + 8 * 9 + 2], 3);          // source slot
  EXPECT_EQ(area[1028 + 8 * 9 + 4], 1u << 4);    // relay-card entries
  EXPECT_EQ(area[1540 + 16 * 5 + 1], 6 + 1);     // slot 5 channel 2: pair 6
  EXPECT_EQ(area[1876 + 2 * 4], 1u << 2);        // entry 4, relay 3 de-energised
}

// A rack file written before the second area was used holds zero bytes there.
TEST(RackSettings2, AZeroAreaReadsAsNothingAssigned) {
  test::RecordingUi ui;
  auto record = std::make_unique<RackRecord>(NewRackRecord());
  auto settings = std::make_unique<RackSettings2>();
  GetRackSettings2(*record, *settings);
  EXPECT_EQ(MarkedRelayEntryCount(*settings), 0);
  for (int line = 0; line < kBusLines; ++line) {
    EXPECT_EQ(settings->lines[line].use, static_cast<uint8_t>(LineUse::kFree)) << line;
  }
  for (int channel = 1; channel <= kRawChannelsPerSlot; ++channel) {
    EXPECT_EQ(RawPairOf(*settings, 3, channel), -1);
  }
  EXPECT_FALSE(Polarity(*settings, 0, 1));
  EXPECT_EQ(settings->deadbands[5].single_output[3], 0.0f);
  EXPECT_EQ(JucJumperList(*settings, 3).size(), 2u);  // headings only
  EXPECT_EQ(HbqJumperList(*settings, 0).size(), 2u);
  EXPECT_TRUE(CheckRelaySlots(*record, *settings));
  EXPECT_TRUE(ui.Windows().empty());
}

}  // namespace
}  // namespace rz
