// The cutoff ratio rule: its limit, the proposals, and how a chosen
// proposal is stored.
#include "editors/cutoff_proposals.h"

#include <gtest/gtest.h>

#include "processing_fixture.h"

namespace rz::test {
namespace {

class CutoffProposalsTest : public ProcessingFixture {
 protected:
  // Filter words are the shown frequency times five, so 10 and 6000 are 2.0 and 1200.0 Hz, a ratio
  // of 600; only output 0 of function 0 is set up.
  void Band(int low_word, int high_word, int output_unit) {
    VibProcessing& f = config.vib_proc[0];
    f.kind = 1;  // BABB
    f.filter[0] = low_word;
    f.filter[1] = high_word;
    f.out[0].used = 1;
    f.out[0].unit = output_unit;
  }
};

// Both cutoffs move by the excess factor 600/100 = 6: the high one to 1200/6 = 200 Hz and the low
// one to 2 × 6 = 12 Hz.
TEST_F(CutoffProposalsTest, DisplacementFromAccelerationAllowsOneHundred) {
  Band(10, 6000, 4);  // 2.0 and 1200.0 Hz, g input, um output
  const auto proposal = ProposeCutoffs(config, 0);
  ASSERT_TRUE(proposal.has_value());
  EXPECT_DOUBLE_EQ(proposal->limit, 100.0);
  EXPECT_NEAR(proposal->new_high_hz, 200.0, 1e-9);
  EXPECT_NEAR(proposal->new_low_hz, 12.0, 1e-9);
}

// Here the excess factor is 600/500 = 1.2, giving 1200/1.2 = 1000 Hz and 2 × 1.2 = 2.4 Hz.
TEST_F(CutoffProposalsTest, VelocityOutputAllowsFiveHundredAndStillOpens) {
  Band(10, 6000, 2);  // mm/s
  const auto proposal = ProposeCutoffs(config, 0);
  ASSERT_TRUE(proposal.has_value());
  EXPECT_DOUBLE_EQ(proposal->limit, 500.0);
  EXPECT_NEAR(proposal->new_high_hz, 1000.0, 1e-9);
  EXPECT_NEAR(proposal->new_low_hz, 2.4, 1e-9);
}

TEST_F(CutoffProposalsTest, NoProposalWithinTheLimitOrWithoutBothCutoffs) {
  struct Case {
    int kind, low, high, unit;
  };
  const Case cases[] = {{1, 10, 1000, 4},   // ratio exactly 100
                        {1, 0, 6000, 4},    // low-pass
                        {1, 10, 0, 4},      // high-pass
                        {5, 10, 6000, 4},   // EC has no band to narrow
                        {13, 10, 4000, 2}}; // BBP at 400 < 500
  for (const Case& c : cases) {
    Band(c.low, c.high, c.unit);
    // Band always writes kind 1, so the case's kind has to be set after it.
    config.vib_proc[0].kind = c.kind;
    EXPECT_FALSE(ProposeCutoffs(config, 0).has_value()) << c.kind << " " << c.low << " " << c.high;
  }
  // With the displacement output unused, the limit falls back to 500, and a ratio of 600 still
  // exceeds it.
  Band(10, 6000, 4);
  config.vib_proc[0].out[0].used = 0;  // an unused displacement output does not count
  ASSERT_TRUE(ProposeCutoffs(config, 0).has_value());
  EXPECT_DOUBLE_EQ(ProposeCutoffs(config, 0)->limit, 500.0);
}

// 199.8 × 5 = 999 and 12.3 × 5 = 61.5 are truncated to 999 and 61; storing the words already held
// leaves coef_stale as it was.
TEST_F(CutoffProposalsTest, StoresAsShownTimesFiveTruncatedAndMarksStale) {
  Band(10, 6000, 4);
  StoreCutoffs(config, 0, 2.0, 199.8);
  EXPECT_EQ(config.vib_proc[0].filter[0], 10);
  EXPECT_EQ(config.vib_proc[0].filter[1], 999);
  EXPECT_EQ(config.coef_stale[0], 1);
  config.coef_stale[0] = 0;
  StoreCutoffs(config, 0, 2.0, 199.8);
  EXPECT_EQ(config.coef_stale[0], 0);
  StoreCutoffs(config, 0, 12.34, 1200.0);  // shown as 12.3
  EXPECT_EQ(config.vib_proc[0].filter[0], 61);
  EXPECT_EQ(config.vib_proc[0].filter[1], 6000);
}

}  // namespace
}  // namespace rz::test
