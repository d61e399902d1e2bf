// Status lines and identification fields of a card.
#include "comms/card_status.h"

#include <fmt/format.h>

namespace rz {
namespace {

// One bit line: the first text when the bit is set.
struct BitText {
  // The bit's position within the word, from 0 to 15.
  int bit;
  const char* set;
  const char* clear;
};

// Adds one line per entry in list order, whatever the bit's value, so each section's line count
// never varies.
void AddBits(std::vector<std::string>& lines, uint16_t word, std::initializer_list<BitText> bits) {
  for (const BitText& b : bits) lines.emplace_back(((word >> b.bit) & 1) != 0 ? b.set : b.clear);
}

// Four lowercase hex digits: 42 gives "0x002a".
std::string Hex(uint16_t word) { return fmt::format("0x{:04x}", word); }

// Each word is padded to three digits: {1,22,333,4} gives "001-022-333-004". Values above 999
// print wider.
std::string PartNumber(const std::array<uint16_t, 4>& pn) {
  return fmt::format("{:03d}-{:03d}-{:03d}-{:03d}", pn[0], pn[1], pn[2], pn[3]);
}

}  // namespace

std::optional<CardStatus> DecodeStatus(const Words& answer) {
  // At least 23 words are required, and extra words are ignored. Word 0 is never read.
  if (answer.size() < kStatusAnswerWords) return std::nullopt;
  CardStatus s;
  s.global = answer[1];
  s.hardware = answer[2];
  s.juc = answer[3];
  s.tasks = answer[4];
  s.mailbox = answer[5];
  s.configuration = answer[6];
  // Three interleaved runs: configured_for from word 7, running_for from word 13 and versions from
  // word 19, each four words long.
  for (size_t i = 0; i < 4; ++i) {
    s.configured_for[i] = answer[7 + i];
    s.running_for[i] = answer[13 + i];
    s.versions[i] = answer[19 + i];
  }
  s.dsp_status = answer[11];
  s.dsp_load = answer[12];
  s.configuration_errors = answer[17];
  s.crashes = answer[18];
  return s;
}

std::vector<std::string> StatusLines(const CardStatus& s) {
  static const char* kSources[4] = {
      "      Configuration Source - No Configuration", "      Configuration Source - FLASH Memory",
      "      Configuration Source - RS-232", "      Configuration Source - VME"};
  std::vector<std::string> lines;
  // A single-space line separates the sections, which always appear in this fixed order.
  const auto separator = [&lines] { lines.emplace_back(" "); };

  lines.push_back("Global Status: " + Hex(s.global));
  AddBits(lines, s.global,
          {{0, "      Hardware OK", "      Hardware Not OK"},
           {1, "      ZDU Configuration - Running", "      ZDU Configuration - Not Running"},
           {2, "      JUC OK", "      JUC Not OK"},
           {3, "      Common Task Failure", "      No Common Task Failure"},
           {4, "      DSP Overflow Error", "      No DSP Overflow"},
           {5, "      Internal Version Incompatibility", "      Internal Versions Are Compatible"},
           {13, "      Tacho Bus Ouput Enable - Enabled", "      Tacho Bus Ouput Enable - Disabled"}});
  // The top two bits index the four source texts. A 16-bit word shifted by 14 is 0..3, so the
  // index stays in range.
  lines.emplace_back(kSources[s.global >> 14]);

  separator();
  lines.push_back("Detailed HW Status: " + Hex(s.hardware));
  AddBits(lines, s.hardware,
          {{0, "      +5V Failure", "      +5V OK"},
           {1, "      -5V Failure", "      -5V OK"},
           {2, "      +12V Failure", "      +12V OK"},
           {3, "      -12V Failure", "      -12V OK"},
           {8, "      DSP External RAM Failure", "      DSP External RAM OK"},
           {9, "      Micro Controller DPRAM Failure", "      Micro Controller DPRAM OK"},
           {10, "      Micro Controller FLASH Failure", "      Micro Controller FLASH OK"},
           {11, "      Acquisition Watchdog Failure", "      Acquisition Watchdog OK"}});

  separator();
  lines.push_back("Detailed JUC Status: " + Hex(s.juc));
  AddBits(lines, s.juc,
          {{0, "      JUC Detection Failure", "      JUC Detection OK"},
           {1, "      JUC Slot Failure", "      JUC Slot OK"}});

  separator();
  const auto& v = s.versions;
  lines.push_back(fmt::format("ZDU Version: {} {} {} {}", Hex(v[0]), Hex(v[1]), Hex(v[2]), Hex(v[3])));
  lines.push_back("        ZDU Micro Control Firmware Version : " + Hex(v[0]));
  lines.push_back("        ZDU DSP Firmware Version : " + Hex(v[1]));
  lines.push_back("        ZDU Logic Version : " + Hex(v[2]));
  lines.push_back("        JUC Logic Version : " + Hex(v[3]));

  separator();
  lines.push_back("Configuration Status: " + Hex(s.configuration));
  AddBits(lines, s.configuration,
          {{0, "      ZDU Configuration Started", "      ZDU Configuration Not Started"},
           {1, "      ZDU Configuration Error", "      No ZDU Configuration Error"},
           {2, "      ZDU Configuration Slot Mismatch", "      No ZDU Configuration Slot Mismatch"}});
  const auto& c = s.configured_for;
  // Days, then hours, minutes and seconds padded to two digits.
  lines.push_back(fmt::format("        Configuration Started  (Days) {}  (HH:MM:SS) {:02d}:{:02d}:{:02d}",
                              c[0], c[1], c[2], c[3]));

  separator();
  lines.push_back("DSP Status : " + Hex(s.dsp_status));
  AddBits(lines, s.dsp_status,
          {{0, "      DSP FIFO Full (Overflow of the DSP FIFO)", "      DSP FIFO Not Full"}});
  lines.push_back("DSP Load : " + Hex(s.dsp_load));

  separator();
  const auto& r = s.running_for;
  // The first line prints the parts unpadded and the second pads them: 3,4,5,6 gives "3 4:5:6" and
  // "(Days) 3  (HH:MM:SS) 04:05:06".
  lines.push_back(fmt::format("ZDU Running Duration: {} {}:{}:{}", r[0], r[1], r[2], r[3]));
  lines.push_back(fmt::format("        (Days) {}  (HH:MM:SS) {:02d}:{:02d}:{:02d}", r[0], r[1], r[2], r[3]));

  separator();
  lines.push_back(fmt::format("ZDU Error Log: {} {}", Hex(s.configuration_errors), Hex(s.crashes)));
  lines.push_back(fmt::format("        ZDU Configuration Error Logged Number : {}", s.configuration_errors));
  lines.push_back(fmt::format("        ZDU Crash Logged Number : {}", s.crashes));

  separator();
  // This word is shown only in hex, with no per-bit lines.
  lines.push_back("Tasks Failure Status: " + Hex(s.tasks));

  separator();
  lines.push_back("Mailbox Overflow Status: " + Hex(s.mailbox));
  AddBits(lines, s.mailbox,
          {{2, "      COM Host Mailbox Overflow", "      COM Host Mailbox OK"},
           {3, "      IO Mgr Mailbox Overflow", "      IO Mgr Mailbox OK"},
           {6, "      Speed Mgr Mailbox Overflow", "      Speed Mgr Mailbox OK"},
           {8, "      COM DSP Mailbox Overflow", "      COM DSP Mailbox OK"}});
  return lines;
}

std::optional<CardIdentification> DecodeIdentification(const Words& answer) {
  // At least 16 words are required. The serial number comes from the low bytes of words 1..6, so
  // it is at most six characters.
  if (answer.size() < kIdentAnswerWords) return std::nullopt;
  CardIdentification ident;
  // A zero character ends the serial number, as it would end the text.
  for (size_t i = 1; i <= 6; ++i) {
    const char ch = static_cast<char>(answer[i] & 0xFF);
    if (ch == '\0') break;
    ident.serial_number.push_back(ch);
  }
  for (size_t i = 0; i < 4; ++i) {
    ident.hardware_pn[i] = answer[7 + i];
    ident.software_pn[i] = answer[11 + i];
  }
  // Word 15 holds the JUC type in bits 4..7, the slot number in bits 8..11 and the slot assignment
  // in bits 12..15. For example, 0x3520 gives type 2, slot 5 and assignment 3.
  ident.juc_type = (answer[15] >> 4) & 0x0F;
  ident.slot_number = (answer[15] >> 8) & 0x0F;
  ident.slot_assignment = (answer[15] >> 12) & 0x0F;
  return ident;
}

IdentificationFields FormatIdentification(const CardIdentification& ident) {
  IdentificationFields f;
  f.serial_number = ident.serial_number;
  f.hardware_pn = PartNumber(ident.hardware_pn);
  f.software_pn = PartNumber(ident.software_pn);
  f.juc_type_code = ident.juc_type;
  switch (ident.juc_type) {
    case kJuc4T: f.juc_type = "Type: JUC 4T"; break;
    case kJuc4C: f.juc_type = "Type: JUC 4C"; break;
    case kNoJuc: f.juc_type = "Type: NO JUC"; break;
    // For any other type, the text field is left as constructed, and only juc_type_code shows the
    // raw value.
    default: break;
  }
  // Slot number and assignment print in decimal, from 0 to 15.
  f.slot_number = fmt::format("Slot Number: {}", ident.slot_number);
  f.slot_assignment = fmt::format("Slot Assignment: {}", ident.slot_assignment);
  return f;
}

}  // namespace rz
