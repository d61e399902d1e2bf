// Command-line options of cardsim.
#include "options.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace rz::sim {
namespace {

// Printed as is by --help; its defaults and ranges match those in Options and the checks in
// ParseOptions.
constexpr const char* kHelp = R"(usage: cardsim [options]

A protection card on a pseudo-terminal. The first line printed is the
device path of the card's serial line; point a port at it with
RZ_COM1..RZ_COM4. It answers every card command until it is terminated
(SIGTERM), or, with --watch-stdin, until its standard input closes.

Identification:
  --serial TEXT            serial number, up to 6 characters (ZS0001)
  --hardware-pn A-B-C-D    hardware part number (100-200-300-400)
  --software-pn A-B-C-D    software part number (500-600-700-800)
  --juc-type N             0 = JUC 4T, 1 = JUC 4C, 8 = no JUC (0)
  --slot N                 slot number 0..15 (2)
  --slot-assignment N      slot assignment 0..15 (2)

Faults (FRAMES: N, N-M, N- or a comma-separated list; received data frames
and sent data frames are counted separately from 1):
  --ignore FRAMES          leave these received frames unacknowledged
  --ack-status S:FRAMES    acknowledge these received frames with status S
                           (1 = error, 2 = not ready) and drop them
  --data-for-ack FRAMES    answer these received frames with a data frame
                           where an acknowledgement belongs
  --corrupt-crc FRAMES     send these frames with a wrong CRC
  --garbage N              send N noise bytes (never ESC) before every frame
  --out-of-order           number the second segment of an answer 2
  --stall-after N          go silent after N received frames (the N-th is
                           still acknowledged, but gets no answer)
  --write-status WORD      answer writes with this status word (e.g. 0x0200)

Card state:
  --latches W1,W2,...      start with these latched status words (up to nine
                           16-bit words; the missing ones are 0)

Line:
  --baud-pacing            take the time of a 9600 baud line (10 bits a byte)
                           for every byte sent and received
  --watch-stdin            end when standard input closes
  --verbose                log exchanges to standard error
  --help                   this text
)";

// Base 0 accepts decimal, 0x hex and leading-0 octal, so "010" is 8; an empty text or any trailing
// character fails.
bool ParseInt(const std::string& text, int64_t& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtoll(text.c_str(), &end, 0);
  return *end == '\0';
}

// Exactly four dash-separated numbers, each 0..65535; a fifth number leaves input unread and
// fails, and a minus sign cannot appear since the dash splits.
bool ParsePartNumber(const std::string& text, std::array<uint16_t, 4>& pn) {
  std::istringstream in(text);
  std::string part;
  for (size_t i = 0; i < 4; ++i) {
    int64_t v;
    if (!std::getline(in, part, '-') || !ParseInt(part, v) || v < 0 || v > 0xFFFF) return false;
    pn[i] = static_cast<uint16_t>(v);
  }
  return in.peek() == EOF;
}

// Inclusive at both ends.
bool InRange(int64_t v, int64_t low, int64_t high) { return v >= low && v <= high; }

// "0x0001,0,0x8000": up to nine words separated by commas.
bool ParseLatches(const std::string& text, std::array<uint16_t, 9>& words) {
  // Cleared first, so words not listed stay 0.
  words.fill(0);
  size_t start = 0;
  // Each pass takes the text up to the next comma or the end; after the last item start passes the
  // size and the loop ends. An empty text or an empty item, as after a trailing comma, fails
  // ParseInt; a tenth word fails the word limit.
  for (size_t word = 0; start <= text.size(); ++word) {
    const size_t comma = std::min(text.find(',', start), text.size());
    int64_t n = 0;
    if (word >= words.size() || !ParseInt(text.substr(start, comma - start), n) ||
        !InRange(n, 0, 0xFFFF))
      return false;
    words[word] = static_cast<uint16_t>(n);
    start = comma + 1;
  }
  return true;
}

}  // namespace

// Items are separated by commas: "2-4,7" adds (2,4) and (7,7), "5-" adds 5 to INT64_MAX. Ranges
// accumulate over calls, so repeating an option widens its set.
bool FrameSet::Parse(const std::string& text) {
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    const auto dash = item.find('-');
    int64_t low, high;
    if (dash == std::string::npos) {
      if (!ParseInt(item, low)) return false;
      high = low;
    } else {
      if (!ParseInt(item.substr(0, dash), low)) return false;
      const std::string rest = item.substr(dash + 1);
      high = INT64_MAX;
      if (!rest.empty() && !ParseInt(rest, high)) return false;
    }
    // Frame numbers start at 1 and a range may not run backwards; "-3" fails earlier because its
    // low part is empty.
    if (low < 1 || high < low) return false;
    ranges_.emplace_back(low, high);
  }
  // An empty text yields no item and is rejected.
  return !ranges_.empty();
}

// Linear scan over the ranges in the order added; overlaps change nothing.
bool FrameSet::Contains(int64_t n) const {
  for (const auto& [low, high] : ranges_) {
    if (n >= low && n <= high) return true;
  }
  return false;
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& message, int& exit_code) {
  Options o;
  // Every error path returns with 2 already set; only --help changes it to 0.
  exit_code = 2;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    const auto fail = [&](const std::string& why) {
      message = "cardsim: " + why + "\n(cardsim --help lists the options)\n";
      return std::nullopt;
    };
    if (name == "--help" || name == "-h") {
      message = kHelp;
      exit_code = 0;
      return std::nullopt;
    }
    // Flags without a value are handled first; every other name consumes the next argument, even
    // one that turns out unknown.
    if (name == "--baud-pacing") { o.baud_pacing = true; continue; }
    if (name == "--watch-stdin") { o.watch_stdin = true; continue; }
    if (name == "--verbose") { o.verbose = true; continue; }
    if (name == "--out-of-order") { o.out_of_order = true; continue; }
    // An unknown name as the last argument ends here, hence the message covering both cases.
    if (i + 1 >= argc) return fail("option " + name + " needs a value, or is unknown");
    const std::string value = argv[++i];
    int64_t n = 0;
    // Parsed once for all numeric options; options taking text ignore it.
    const bool number = ParseInt(value, n);
    if (name == "--serial") {
      // Six characters fit the six serial words of the identification answer.
      if (value.size() > 6) return fail("the serial number has at most 6 characters");
      o.serial_number = value;
    } else if (name == "--hardware-pn") {
      if (!ParsePartNumber(value, o.hardware_pn)) return fail("bad part number " + value);
    } else if (name == "--software-pn") {
      if (!ParsePartNumber(value, o.software_pn)) return fail("bad part number " + value);
    } else if (name == "--juc-type") {
      // A nibble range, since Identification packs this value into four bits.
      if (!number || !InRange(n, 0, 15)) return fail("the JUC type is 0..15");
      o.juc_type = static_cast<int>(n);
    } else if (name == "--slot") {
      if (!number || !InRange(n, 0, 15)) return fail("the slot number is 0..15");
      o.slot_number = static_cast<int>(n);
    } else if (name == "--slot-assignment") {
      if (!number || !InRange(n, 0, 15)) return fail("the slot assignment is 0..15");
      o.slot_assignment = static_cast<int>(n);
    } else if (name == "--ignore") {
      if (!o.ignore.Parse(value)) return fail("bad frame set " + value);
    } else if (name == "--data-for-ack") {
      if (!o.data_for_ack.Parse(value)) return fail("bad frame set " + value);
    } else if (name == "--corrupt-crc") {
      if (!o.corrupt_crc.Parse(value)) return fail("bad frame set " + value);
    } else if (name == "--ack-status") {
      // The status comes before the first colon, the frame set after it; "1:3-5" acknowledges
      // frames 3 to 5 with status 1.
      const auto colon = value.find(':');
      int64_t status = 0;
      if (colon == std::string::npos || !ParseInt(value.substr(0, colon), status) ||
          !InRange(status, 0, 255) || !o.ack_status_frames.Parse(value.substr(colon + 1))) {
        return fail("--ack-status takes STATUS:FRAMES");
      }
      o.ack_status = static_cast<int>(status);
    } else if (name == "--garbage") {
      if (!number || !InRange(n, 0, 4096)) return fail("--garbage takes 0..4096");
      o.garbage = static_cast<int>(n);
    } else if (name == "--stall-after") {
      // Zero is accepted and counts as set, so even the first received frame goes unanswered.
      if (!number || n < 0) return fail("--stall-after takes a frame count");
      o.stall_after = n;
    } else if (name == "--write-status") {
      if (!number || !InRange(n, 0, 0xFFFF)) return fail("--write-status takes a 16-bit word");
      o.write_status = static_cast<uint16_t>(n);
    } else if (name == "--latches") {
      if (!ParseLatches(value, o.latches)) return fail("--latches takes up to nine 16-bit words");
    } else {
      return fail("unknown option " + name);
    }
  }
  // Later occurrences of a scalar option override earlier ones, while frame-set options
  // accumulate.
  return o;
}

}  // namespace rz::sim
