// The card operations of the main window: one exchange each, the status
// line cleared first, and message 197 alone on any failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/message_table.h"
#include "comms/serial_route.h"
#include "comms/card_operations.h"
#include "support/fake_card_route.h"
#include "support/message_fixture.h"
#include "support/recording_ui.h"

namespace rz {
namespace {

// Text that the numbered test table gives message 197, the one failure message these operations
// show.
const std::string kFailed = "M197";

// Message 197 of ZDUCMessages reads "M197" while the object lives.
class Messages {
 public:
  // The tables are cleared before this set is opened, so only message 197 is known during the
  // test. The destructor clears them again so no table outlives the object.
  Messages() : entries_(test::NumberedMessages({197})) {
    MessageTables::Instance().Clear();
    MessageTables::Instance().Open(kZducMessages, &entries_);
  }
  ~Messages() { MessageTables::Instance().Clear(); }

 private:
  MessageEntries entries_;
};

using test::FakeCardRoute;

using Type = test::RecordedWindow::Type;

// The status line was cleared first, then exactly the expected errors shown.
void ExpectClearedThen(const test::RecordingUi& ui, const std::vector<std::string>& errors) {
  // The first window must be the status line set to empty text. Each expected error adds exactly
  // one more window.
  ASSERT_FALSE(ui.Windows().empty());
  EXPECT_EQ(ui.Windows()[0].type, Type::kStatus);
  EXPECT_EQ(ui.Windows()[0].text, "");
  EXPECT_EQ(ui.Windows().size(), 1 + errors.size());
  EXPECT_EQ(ui.Errors(), errors);
}

TEST(CardLinkActions, StatusGivesTheDecodedLinesInOrder) {
  Messages messages;
  test::RecordingUi ui;
  FakeCardRoute route;
  // The answer is sized to exactly the number of words a status decode needs, and all words not
  // set below stay 0.
  route.answer.assign(kStatusAnswerWords, 0);
  route.answer[1] = 0x8003;  // global status
  route.answer[13] = 3;      // running for 3 days
  const auto lines = ReadCardStatus(route);
  ASSERT_TRUE(lines);
  ASSERT_GT(lines->size(), 10u);
  EXPECT_EQ((*lines)[0], "Global Status: 0x8003");
  EXPECT_EQ((*lines)[1], "      Hardware OK");
  EXPECT_EQ((*lines)[3], "      JUC Not OK");
  EXPECT_EQ((*lines)[8], "      Configuration Source - RS-232");
  EXPECT_EQ((*lines)[9], " ");
  // The heading line gives the running time unpadded, as days and then h:m:s.
  EXPECT_NE(std::find(lines->begin(), lines->end(), "ZDU Running Duration: 3 0:0:0"),
            lines->end());
  ExpectClearedThen(ui, {});
}

// Every failure of an exchange, including an answer too short to decode,
// shows 197 and gives nothing.
TEST(CardLinkActions, FailedReadsShowOnlyTheCommunicationMessage) {
  struct Case {
    const char* what;
    int code;
    size_t words;
  };
  // A negative route code is a failed exchange. A zero code with fewer words than a full answer
  // must fail just the same.
  const Case cases[] = {
      {"link failure", -5, kStatusAnswerWords},
      {"refused by the card", -20, kStatusAnswerWords},
      {"short answer", 0, 12},
      {"empty answer", 0, 0},
  };
  Messages messages;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeCardRoute route;
    route.code = c.code;
    // Filling every word with the same nonzero value leaves length as the only thing that makes
    // the short cases fail.
    route.answer.assign(c.words, 0x1234);
    {
      // Each read gets its own recorder, so the windows of one call are checked alone.
      test::RecordingUi ui;
      EXPECT_FALSE(ReadCardStatus(route));
      ExpectClearedThen(ui, {kFailed});
    }
    {
      test::RecordingUi ui;
      EXPECT_FALSE(ReadCardIdentification(route));
      ExpectClearedThen(ui, {kFailed});
    }
  }
}

TEST(CardLinkActions, IdentificationFieldsFromTheAnswer) {
  Messages messages;
  test::RecordingUi ui;
  FakeCardRoute route;
  // Words 1 to 6 give the serial characters. Words 7 to 10 and 11 to 14 give the two part numbers
  // as zero-padded three-digit groups. Word 15 packs assignment in bits 12 to 15, slot in bits 8
  // to 11 and JUC type in bits 4 to 7.
  route.answer = {0,    'Z', 'X', '4', '0', '0', '7', 12, 34,
                  56,   78,  1,   2,   3,   4,   0x3510};  // JUC 4C, slot 5, assignment 3
  const auto fields = ReadCardIdentification(route);
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->serial_number, "ZX4007");
  EXPECT_EQ(fields->hardware_pn, "012-034-056-078");
  EXPECT_EQ(fields->software_pn, "001-002-003-004");
  EXPECT_EQ(fields->juc_type, std::optional<std::string>("Type: JUC 4C"));
  EXPECT_EQ(fields->slot_number, "Slot Number: 5");
  EXPECT_EQ(fields->slot_assignment, "Slot Assignment: 3");
  ExpectClearedThen(ui, {});

  // Type value 2 in bits 4 to 7 has no name, so juc_type stays empty while the other fields still
  // decode.
  route.answer[15] = 0x3520;  // a JUC type the card does not name
  const auto unnamed = ReadCardIdentification(route);
  ASSERT_TRUE(unnamed);
  EXPECT_FALSE(unnamed->juc_type);
}

TEST(CardLinkActions, SimulatedCardIdentifiesItselfWithFixedValues) {
  Messages messages;
  test::RecordingUi ui;
  // With no answer set up by the test, these values come from the route itself.
  SerialRoute simulation(0);
  const auto fields = ReadCardIdentification(simulation);
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->serial_number, "ABCDEF");
  EXPECT_EQ(fields->hardware_pn, "000-111-222-333");
  EXPECT_EQ(fields->software_pn, "555-666-777-888");
  EXPECT_EQ(fields->juc_type, std::optional<std::string>("Type: JUC 4T"));
  EXPECT_EQ(fields->slot_number, "Slot Number: 2");
  EXPECT_EQ(fields->slot_assignment, "Slot Assignment: 2");
  ExpectClearedThen(ui, {});
}

TEST(CardLinkActions, CardCommandsReachTheRouteAndReportFailure) {
  Messages messages;
  FakeCardRoute route;
  {
    test::RecordingUi ui;
    EXPECT_TRUE(SendCardCommand(route, 22));
    EXPECT_TRUE(SendCardCommand(route, 23));
    // Both codes reach the route in the order they were sent.
    EXPECT_EQ(route.commands, (std::vector<int>{22, 23}));
    EXPECT_TRUE(ui.Errors().empty());
  }
  {
    test::RecordingUi ui;
    // Any negative code from the route makes the command fail and show message 197 after the
    // cleared status line.
    route.code = -3;
    EXPECT_FALSE(SendCardCommand(route, 23));
    ExpectClearedThen(ui, {kFailed});
  }
  {
    // The serial route refuses a code that is no card command.
    test::RecordingUi ui;
    SerialRoute simulation(0);
    // The serial route turns code 5 away, while code 22 in the next block is accepted.
    EXPECT_FALSE(SendCardCommand(simulation, 5));
    ExpectClearedThen(ui, {kFailed});
  }
  {
    test::RecordingUi ui;
    SerialRoute simulation(0);
    EXPECT_TRUE(SendCardCommand(simulation, 22));
    ExpectClearedThen(ui, {});
  }
}

}  // namespace
}  // namespace rz
