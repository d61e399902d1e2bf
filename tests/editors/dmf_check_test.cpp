// The DMF pairing rule: refusals in their order and the narrowed unit.
#include "editors/dmf_check.h"

#include <gtest/gtest.h>

#include "cardcfg/units.h"
#include "processing_fixture.h"

namespace rz::test {
namespace {

using DmfCheckTest = ProcessingFixture;

TEST_F(DmfCheckTest, RefusesInTheOrderUsedDetectionUnit) {
  struct Case {
    int used_a, used_b, detection_a, detection_b, unit_a, unit_b;
    std::string message;
  };
  const Case cases[] = {
      {1, 0, 7, 7, 2, 2, "M662"},  // second first-output unused
      {1, 1, 1, 7, 2, 3, "M664"},  // peak detection, and the units differ as well
      {1, 1, 7, 8, 2, 2, "M664"},
      {1, 1, 7, 3, 2, 4, "M663"},  // velocity and displacement
      {1, 1, 4, 6, 13, 13, "M663"},  // user-defined units have no class to share
  };
  for (const Case& c : cases) {
    ui.Clear();
    ProcOutput& a = config.vib_proc[2].out[0];
    ProcOutput& b = config.vib_proc[3].out[0];
    a.used = c.used_a, b.used = c.used_b;
    a.detection = c.detection_a, b.detection = c.detection_b;
    a.unit = c.unit_a, b.unit = c.unit_b;
    config.dual_proc[1].out[0].unit = 0;
    EXPECT_FALSE(DmfUnitClass(config, 1, true).has_value());
    EXPECT_EQ(ui.Errors(), std::vector<std::string>{c.message});
    EXPECT_EQ(config.dual_proc[1].out[0].unit, 0);
    ui.Clear();
    EXPECT_FALSE(DmfUnitClass(config, 1, false).has_value());
    EXPECT_TRUE(ui.Errors().empty());
  }
}

TEST_F(DmfCheckTest, AcceptedPairPresetsTheFirstOutputsUnit) {
  ProcOutput& a = config.vib_proc[0].out[0];
  ProcOutput& b = config.vib_proc[1].out[0];
  a.used = b.used = 1;
  a.detection = 7;
  b.detection = 4;
  a.unit = 3;  // inch/s
  b.unit = 2;  // mm/s
  const std::optional<int> unit_class = DmfUnitClass(config, 0, true);
  ASSERT_TRUE(unit_class.has_value());
  EXPECT_EQ(*unit_class, kVelocityClass);
  EXPECT_EQ(config.dual_proc[0].out[0].unit, 3);
  EXPECT_TRUE(ui.Errors().empty());
}

}  // namespace
}  // namespace rz::test
