// The field table of the record must name every byte of every group: a
// field left out of it would silently vanish from dump and diff.
#include "rzcfg/record_fields.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace rz {
namespace {

// Sum of the sizes of the fields that the table lists for one group.
template <typename Group>
size_t ListedBytes() {
  static const Group group{};
  size_t bytes = 0;
  VisitFields(group, [&bytes](const char*, const auto& field) {
    bytes += sizeof(std::remove_cvref_t<decltype(field)>);
  });
  return bytes;
}

TEST(RecordFieldsTest, EveryGroupListsAllItsBytes) {
  EXPECT_EQ(ListedBytes<SensorText>(), sizeof(SensorText));
  EXPECT_EQ(ListedBytes<VibInput>(), sizeof(VibInput));
  EXPECT_EQ(ListedBytes<SpeedInput>(), sizeof(SpeedInput));
  EXPECT_EQ(ListedBytes<LevelAlarm>(), sizeof(LevelAlarm));
  EXPECT_EQ(ListedBytes<SpeedAlarmSet>(), sizeof(SpeedAlarmSet));
  EXPECT_EQ(ListedBytes<ProcOutput>(), sizeof(ProcOutput));
  EXPECT_EQ(ListedBytes<VibProcessing>(), sizeof(VibProcessing));
  EXPECT_EQ(ListedBytes<DualProcessing>(), sizeof(DualProcessing));
  EXPECT_EQ(ListedBytes<Relay>(), sizeof(Relay));
  EXPECT_EQ(ListedBytes<SignalRange>(), sizeof(SignalRange));
  EXPECT_EQ(ListedBytes<CardConfig>(), sizeof(CardConfig));
}

}  // namespace
}  // namespace rz
