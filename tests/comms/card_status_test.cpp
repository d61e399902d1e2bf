// Decoding of the card's status and identification answers.
#include "comms/card_status.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace rz {
namespace {

using Lines = std::vector<std::string>;

// A status answer of the minimum 23 words. Word 1 is the global status, set to 0x8003.
Words StatusAnswer() {
  Words answer(23, 0);
  answer[1] = 0x8003;
  return answer;
}

// Returns the lines from the first one starting with the prefix up to, but not including, the next
// blank " " separator. If no line matches, the result is empty.
Lines Group(const Lines& lines, const std::string& heading_prefix) {
  auto it = std::find_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.rfind(heading_prefix, 0) == 0; });
  const auto end = std::find(it, lines.end(), " ");
  return Lines(it, end);
}

TEST(StatusLines, GlobalStatusBitsAndSource) {
  const Lines lines = StatusLines(*DecodeStatus(StatusAnswer()));
  EXPECT_EQ(Group(lines, "Global Status"),
            (Lines{"Global Status: 0x8003", "      Hardware OK", "      ZDU Configuration - Running",
                   "      JUC Not OK", "      No Common Task Failure", "      No DSP Overflow",
                   "      Internal Versions Are Compatible", "      Tacho Bus Ouput Enable - Disabled",
                   "      Configuration Source - RS-232"}));
}

// Bit 4 of the hardware word has no detail line, so setting it must change only the heading's hex
// value.
TEST(StatusLines, AnUnnamedBitChangesOnlyTheHeading) {
  Words plain = StatusAnswer(), with_bit = StatusAnswer();
  with_bit[2] = 0x0010;  // bit 4 of the hardware word has no line
  Lines a = StatusLines(*DecodeStatus(plain)), b = StatusLines(*DecodeStatus(with_bit));
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) {
      EXPECT_EQ(a[i], "Detailed HW Status: 0x0000");
      EXPECT_EQ(b[i], "Detailed HW Status: 0x0010");
    }
  }
  EXPECT_NE(a, b);
}

// Word 13 holds the running days in one 16-bit word, so 70000 becomes 70000 - 65536 = 4464. The
// error log word 0xFFFF is printed as the unsigned 65535.
TEST(StatusLines, GroupsCountsAndTimes) {
  Words answer(23, 0);
  answer[2] = 0x0901;  // +5V, DSP RAM and watchdog failures
  answer[5] = 0x0104;
  answer[6] = 0x0005;
  answer[7] = 3, answer[8] = 4, answer[9] = 5, answer[10] = 6;
  answer[11] = 0x0001;
  answer[12] = 0x0042;
  answer[13] = 70000 & 0xFFFF, answer[14] = 1, answer[15] = 2, answer[16] = 3;
  answer[17] = 0xFFFF;
  answer[18] = 2;
  answer[19] = 0x0104, answer[20] = 0x0203, answer[21] = 0x0011, answer[22] = 0xABCD;
  const Lines lines = StatusLines(*DecodeStatus(answer));
  // Ten groups give nine separators, and none follows the last group.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), " "), 9);
  const Lines expected_parts[] = {
      {"Detailed HW Status: 0x0901", "      +5V Failure", "      -5V OK", "      +12V OK", "      -12V OK",
       "      DSP External RAM Failure", "      Micro Controller DPRAM OK", "      Micro Controller FLASH OK",
       "      Acquisition Watchdog Failure"},
      {"Configuration Status: 0x0005", "      ZDU Configuration Started", "      No ZDU Configuration Error",
       "      ZDU Configuration Slot Mismatch", "        Configuration Started  (Days) 3  (HH:MM:SS) 04:05:06"},
      {"DSP Status : 0x0001", "      DSP FIFO Full (Overflow of the DSP FIFO)", "DSP Load : 0x0042"},
      {"ZDU Running Duration: 4464 1:2:3", "        (Days) 4464  (HH:MM:SS) 01:02:03"},
      {"ZDU Error Log: 0xffff 0x0002", "        ZDU Configuration Error Logged Number : 65535",
       "        ZDU Crash Logged Number : 2"},
      {"ZDU Version: 0x0104 0x0203 0x0011 0xabcd", "        ZDU Micro Control Firmware Version : 0x0104",
       "        ZDU DSP Firmware Version : 0x0203", "        ZDU Logic Version : 0x0011",
       "        JUC Logic Version : 0xabcd"},
      {"Mailbox Overflow Status: 0x0104", "      COM Host Mailbox Overflow", "      IO Mgr Mailbox OK",
       "      Speed Mgr Mailbox OK", "      COM DSP Mailbox Overflow"},
  };
  for (const Lines& part : expected_parts) EXPECT_EQ(Group(lines, part[0]), part);
  EXPECT_EQ(lines.back(), "      COM DSP Mailbox Overflow");
}

// The groups come in their fixed order, each heading behind one blank line;
// the DSP load follows the DSP status without a separator.
TEST(StatusLines, GroupOrderAndSeparators) {
  Words answer(23, 0);
  // Each word holds 0x0100 plus its index, so every heading shows which answer word it came from.
  for (size_t i = 1; i < answer.size(); ++i) answer[i] = static_cast<uint16_t>(0x0100 + i);
  Lines outline;
  for (const std::string& line : StatusLines(*DecodeStatus(answer))) {
    // Detail lines start with at least six spaces and are dropped, leaving only headings and
    // separators.
    if (line.rfind("      ", 0) != 0) outline.push_back(line);
  }
  // The version group comes before the configuration group even though its words, 19 to 22, come
  // after.
  EXPECT_EQ(outline,
            (Lines{"Global Status: 0x0101", " ", "Detailed HW Status: 0x0102", " ",
                   "Detailed JUC Status: 0x0103", " ", "ZDU Version: 0x0113 0x0114 0x0115 0x0116", " ",
                   "Configuration Status: 0x0106", " ", "DSP Status : 0x010b", "DSP Load : 0x010c", " ",
                   "ZDU Running Duration: 269 270:271:272", " ", "ZDU Error Log: 0x0111 0x0112", " ",
                   "Tasks Failure Status: 0x0104", " ", "Mailbox Overflow Status: 0x0105"}));
}

TEST(StatusLines, JucGroup) {
  struct Case {
    uint16_t word;
    Lines lines;
  };
  // Bit 0 gives the detection line and bit 1 the slot line. The other bits of 0xFFFE change only
  // the heading.
  const Case cases[] = {
      {0x0000, {"Detailed JUC Status: 0x0000", "      JUC Detection OK", "      JUC Slot OK"}},
      {0x0003, {"Detailed JUC Status: 0x0003", "      JUC Detection Failure", "      JUC Slot Failure"}},
      {0xFFFE, {"Detailed JUC Status: 0xfffe", "      JUC Detection OK", "      JUC Slot Failure"}},
  };
  for (const Case& c : cases) {
    Words answer(23, 0);
    answer[3] = c.word;
    EXPECT_EQ(Group(StatusLines(*DecodeStatus(answer)), "Detailed JUC Status"), c.lines);
  }
}

TEST(StatusLines, ConfigurationSources) {
  // The top two bits of the global word pick the source, from 00 for none to 11 for VME. The low
  // bits set in 0xC03F do not change it.
  const std::pair<uint16_t, const char*> cases[] = {
      {0x0000, "      Configuration Source - No Configuration"},
      {0x4000, "      Configuration Source - FLASH Memory"},
      {0x8000, "      Configuration Source - RS-232"},
      {0xC03F, "      Configuration Source - VME"}};
  for (const auto& [word, text] : cases) {
    Words answer(23, 0);
    answer[1] = word;
    EXPECT_EQ(Group(StatusLines(*DecodeStatus(answer)), "Global Status").back(), text);
  }
  Words all(23, 0);
  all[1] = 0xFFFF;
  // Compared with 0x8003, setting every bit flips the JUC, task, DSP, version and tacho lines. The
  // hardware and configuration lines read the same.
  EXPECT_EQ(Group(StatusLines(*DecodeStatus(all)), "Global Status"),
            (Lines{"Global Status: 0xffff", "      Hardware OK", "      ZDU Configuration - Running",
                   "      JUC OK", "      Common Task Failure", "      DSP Overflow Error",
                   "      Internal Version Incompatibility", "      Tacho Bus Ouput Enable - Enabled",
                   "      Configuration Source - VME"}));
}

TEST(DecodeStatus, RefusesAShortAnswer) {
  // One word fewer than the 23 status words, or the 16 identification words, is refused.
  EXPECT_FALSE(DecodeStatus(Words(22, 0)).has_value());
  EXPECT_FALSE(DecodeIdentification(Words(15, 0)).has_value());
}

struct IdentCase {
  uint16_t juc_word;
  std::optional<std::string> juc_type;
  std::string slot_number;
  std::string slot_assignment;
};

TEST(Identification, FieldsFromTheAnswer) {
  const std::vector<IdentCase> cases = {
      {0x2200, "Type: JUC 4T", "Slot Number: 2", "Slot Assignment: 2"},
      {0x5610, "Type: JUC 4C", "Slot Number: 6", "Slot Assignment: 5"},
      {0xF080, "Type: NO JUC", "Slot Number: 0", "Slot Assignment: 15"},
      {0x0020, std::nullopt, "Slot Number: 0", "Slot Assignment: 0"},  // type 2: field unchanged
  };
  for (const IdentCase& c : cases) {
    // Each part-number word is printed as three zero-padded decimal digits, so word 7, which is 0,
    // gives "000".
    const Words answer{0, 'A', 'B', 'C', 'D', 'E', 'F', 0, 111, 222, 333, 555, 666, 777, 888, c.juc_word};
    const IdentificationFields f = FormatIdentification(*DecodeIdentification(answer));
    EXPECT_EQ(f.serial_number, "ABCDEF");
    EXPECT_EQ(f.hardware_pn, "000-111-222-333");
    EXPECT_EQ(f.software_pn, "555-666-777-888");
    EXPECT_EQ(f.juc_type, c.juc_type) << std::hex << c.juc_word;
    EXPECT_EQ(f.slot_number, c.slot_number);
    EXPECT_EQ(f.slot_assignment, c.slot_assignment);
  }
}

TEST(Identification, SerialNumberTakesLowBytesAndEndsAtZero) {
  // Only the low byte of each serial word is kept, so 0x1241 contributes 0x41. The zero in word 3
  // ends the serial, and the characters after it are dropped.
  const Words answer{0, 0x1241, 0x0042, 0, 'X', 'Y', 'Z', 1, 2, 3, 4, 5, 6, 7, 8, 0};
  EXPECT_EQ(DecodeIdentification(answer)->serial_number, "AB");
}

}  // namespace
}  // namespace rz
