// The JUC and HBQ jumper lists: which jumper carries which bus line, and the
// lines the status window shows for them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/bus_assignment.h"
#include "database/jumper_list.h"

namespace rz {
namespace {

using Lines = std::vector<std::string>;

// The heading rows JucJumperList puts before its body; each expected list below is this heading
// followed by the rows the test spells out.
const Lines kJucHeading = {"Jumper   Type         Line   Information",
                           "----------------------------------------"};
const Lines kHbqHeading = {"Jumper   Relay   Type       Information",
                           "---------------------------------------"};

// Copies the heading and appends the body, so each test lists only its own rows and still compares
// against the whole output.
Lines WithHeading(const Lines& heading, const Lines& body) {
  Lines all = heading;
  all.insert(all.end(), body.begin(), body.end());
  return all;
}

// Every test starts from these all-zero settings, so only the assignments the test itself makes
// can show up in a list.
std::unique_ptr<RackSettings2> EmptySettings() {
  auto settings = std::make_unique<RackSettings2>();
  *settings = RackSettings2{};
  return settings;
}

TEST(JucJumpers, EachLineHasItsOwnJumper) {
  const struct {
    int line;
    int jumper;
  } cases[] = {{0, 301}, {7, 315}, {32, 300}, {63, 362}, {31, 363}, {5, 311}, {37, 310}, {8, 317}};
  for (const auto& c : cases) {
    EXPECT_EQ(JucJumperOfLine(c.line), c.jumper) << c.line;
    EXPECT_EQ(LineOfJucJumper(c.jumper), c.line) << c.jumper;
  }
  // seen is indexed by jumper minus 300, so J300 is index 0 and J363 is index 63.
  std::vector<bool> seen(64, false);
  for (int line = 0; line < 64; ++line) {
    const int jumper = JucJumperOfLine(line);
    ASSERT_GE(jumper, 300);
    ASSERT_LE(jumper, 363);
    EXPECT_FALSE(seen[jumper - 300]) << "jumper J" << jumper << " twice";
    seen[jumper - 300] = true;
  }
  EXPECT_EQ(JucJumperOfLine(64), -1);
  EXPECT_EQ(LineOfJucJumper(299), -1);
  EXPECT_EQ(LineOfJucJumper(364), -1);
}

TEST(JucJumpers, APairSharedByTwoChannelsIsListedForEachOnBothHalves) {
  auto settings = EmptySettings();
  ASSERT_EQ(AssignRawSignal(*settings, 6, 9, 5), AssignResult::kDone);
  ASSERT_EQ(AssignRawSignal(*settings, 6, 2, 5), AssignResult::kDone);
  ASSERT_EQ(AssignRawSignal(*settings, 8, 1, 0), AssignResult::kDone);  // another card
  // Marks relay entry 0, which is the entry picked by bit 0 of the mask 1u that the discrete
  // assignments below pass.
  settings->relay_slot[0] = 1;
  ASSERT_EQ(AssignDiscrete(*settings, 20, 6, 42, 1u), AssignResult::kDone);
  ASSERT_EQ(AssignDiscrete(*settings, 21, 8, 43, 1u), AssignResult::kDone);  // another card

  const auto name = [](int signal) { return "Alarm " + std::to_string(signal); };
  EXPECT_EQ(JucJumperList(*settings, 6, name),
            WithHeading(kJucHeading, {
                                         "J310     Raw Signal   37     Channel 2 (High)",
                                         "J310     Raw Signal   37     Channel 9 (High)",
                                         "J311     Raw Signal   5      Channel 2 (Low)",
                                         "J311     Raw Signal   5      Channel 9 (Low)",
                                         "J341     Discrete     20     Alarm 42",
                                     }));
}

// A relay's first five jumpers are 5 × (relay − 1) + 1 to 5 × relay, so relay 2 gets J6 to J10.
// Its last two are the fixed pairs shown, such as J101 and J102 for relay 2.
TEST(HbqJumpers, EachRelayOwnsSevenJumpers) {
  const struct {
    int relay;
    std::array<int, 7> jumpers;
  } cases[] = {{1, {1, 2, 3, 4, 5, 81, 82}},
               {2, {6, 7, 8, 9, 10, 101, 102}},
               {15, {71, 72, 73, 74, 75, 95, 96}},
               {16, {76, 77, 78, 79, 80, 115, 116}}};
  for (const auto& c : cases) EXPECT_EQ(HbqRelayJumpers(c.relay), c.jumpers) << c.relay;
}

TEST(HbqJumpers, SetJumpersAreListedPerRelayWithABlankAfterEach) {
  auto settings = EmptySettings();
  // The card in slot 16 is entry 15, and its bit in the discrete masks is 1u << 15.
  const int entry = 15;  // slot 16
  settings->relay_slot[entry] = 1;
  settings->relay_slot[2] = 1;
  ASSERT_TRUE(SetPolarity(*settings, entry, 1, true));
  ASSERT_EQ(AssignDiscrete(*settings, 4, 3, 7, 1u << entry), AssignResult::kDone);    // HBQ/OC#1
  ASSERT_EQ(AssignDiscrete(*settings, 63, 12, 9, 1u << entry), AssignResult::kDone);  // HBQ/RAW#16
  // Not this relay card's: another entry's polarity and line.
  ASSERT_TRUE(SetPolarity(*settings, 2, 5, true));
  // This uses mask bit 2, so both this line and entry 2's polarity must stay out of entry 15's
  // list.
  ASSERT_EQ(AssignDiscrete(*settings, 8, 3, 8, 1u << 2), AssignResult::kDone);

  EXPECT_EQ(HbqJumperList(*settings, entry),
            WithHeading(kHbqHeading, {
                                         "J1       1       Polarity   (NDE)",
                                         "J81      1       OCbus      HBQ/OC#1: slot 3, Signal 7",
                                         " ",
                                         "J116     16      Rawbus     HBQ/RAW#16: slot 12, Signal 9",
                                         " ",
                                     }));
}

}  // namespace
}  // namespace rz
