// Command-line options of racksim.
#include "options.h"

#include <fstream>
#include <sstream>

namespace rz::sim {
namespace {

// main prints this to stdout with exit status 0 when --help or -h is given.
constexpr const char* kHelp = R"(usage: racksim [options]

The rack CPU cards of simulated racks, serving the rack CPU program
(0x31230000) registered with the local port mapper (rpcbind). Every loopback
address (127.0.0.x, 127.0.x.y, ...) is a rack of its own: a connection is
given the rack of the address it arrived on. Each rack holds a card in every slot (or in the slots
of --slots); a download is kept per rack and slot and returned by the upload.
Prints one line when ready; ends on SIGTERM (or, with --watch-stdin, when
its standard input closes) and takes its registrations back.

  --versions LIST      program versions served over TCP (1,2)
  --udp                also serve over UDP, with the TCP versions
  --udp-versions LIST  also serve over UDP, with these versions
  --slots LIST         the slots holding cards, e.g. 3,4,5,6 (0..15)
  --state STATE        the machine's state: stopped, runup, steady, alarm,
                       fault (steady)
  --script FILE        the machine's states in time, one "SECONDS STATE" a line
  --pattern NAME       the live values: machine (the scripted machine's, the
                       same in every rack) or counting: poll N of the rack at
                       127.a.b.c (N from 0, counted per rack) gives in the block
                       of slot s speed input 1 = c*100 + N, speed input 2 =
                       c*100 + 50 + N (both modulo 32768), speed input 1's
                       flags 1 at poll 2 and 0 otherwise, and in function
                       group g output 1 = (s*100 + g*10 + N) modulo 16384,
                       output 2 = half of it, no flags
Faults:
  --no-answer          never answer a procedure
  --drop               close the connection on the first procedure called
  --slow MS            answer every procedure MS milliseconds late
  --watch-stdin        end when standard input closes
)";

// Splits on commas, and every item must be entirely a number in [low, high]. "1,2" gives {1, 2}.
// "1,,2" fails because the empty item makes stoul throw, "3x" fails the used-length check, and
// "-1" wraps to a huge value and fails the range. A trailing comma as in "1,2," is accepted, since
// getline yields no final empty item. An empty text yields nothing and fails.
bool ParseList(const std::string& text, std::vector<unsigned>& out, unsigned low, unsigned high) {
  out.clear();
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    try {
      size_t used = 0;
      const unsigned long value = std::stoul(item, &used);
      if (used != item.size() || value < low || value > high) return false;
      out.push_back(static_cast<unsigned>(value));
    } catch (const std::exception&) {
      return false;
    }
  }
  return !out.empty();
}

}  // namespace

// Arguments are read left to right and later ones override earlier ones. For example, whichever of
// --state and --script comes last decides the script.
std::optional<RackOptions> ParseRackOptions(int argc, char** argv, std::string& message, int& exit_code) {
  RackOptions options;
  bool udp = false;
  // Every error exits with status 2, and its message is prefixed for the caller to print.
  auto fail = [&](const std::string& text) -> std::optional<RackOptions> {
    message = "racksim: " + text + "\n";
    exit_code = 2;
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Consumes the following argument by advancing i, so the loop skips it. At the end of argv it
    // returns nullopt and the option reports its own error.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (arg == "--help" || arg == "-h") {
      message = kHelp;
      exit_code = 0;
      return std::nullopt;
    } else if (arg == "--versions" || arg == "--udp-versions") {
      const auto text = value();
      std::vector<unsigned>& list = arg == "--versions" ? options.versions : options.udp_versions;
      if (!text || !ParseList(*text, list, 1, 100)) return fail(arg + " needs a list of versions such as 1,2");
    } else if (arg == "--udp") {
      udp = true;
    } else if (arg == "--slots") {
      std::vector<unsigned> slots;
      const auto text = value();
      if (!text || !ParseList(*text, slots, 0, 15)) return fail("--slots needs a list of slots 0..15");
      // Duplicates such as 3,3,4 collapse in the set; an empty set means every slot holds a card.
      options.slots = std::set<int>(slots.begin(), slots.end());
    } else if (arg == "--state") {
      const auto text = value();
      const auto state = text ? ParseMachineState(*text) : std::nullopt;
      if (!state) return fail("--state needs one of stopped, runup, steady, alarm, fault");
      // Replaces any earlier script with a single step at time 0.
      options.script = {{0, *state}};
    } else if (arg == "--script") {
      const auto path = value();
      if (!path) return fail("--script needs a file");
      std::ifstream file(*path);
      if (!file) return fail("cannot read " + *path);
      std::stringstream text;
      text << file.rdbuf();
      std::string error;
      auto script = ParseScript(text.str(), error);
      if (!script) return fail(*path + ": " + error);
      options.script = std::move(*script);
    } else if (arg == "--pattern") {
      const auto text = value();
      if (text && *text == "machine") {
        options.pattern = LivePattern::kMachine;
      } else if (text && *text == "counting") {
        options.pattern = LivePattern::kCounting;
      } else {
        return fail("--pattern needs machine or counting");
      }
    } else if (arg == "--no-answer") {
      options.no_answer = true;
    } else if (arg == "--drop") {
      options.drop = true;
    } else if (arg == "--slow") {
      const auto text = value();
      try {
        // A missing, non-numeric or negative value fails. stoi stops at the first non-digit, so
        // "20ms" is taken as 20.
        options.slow_ms = text ? std::stoi(*text) : -1;
      } catch (const std::exception&) {
        options.slow_ms = -1;
      }
      if (options.slow_ms < 0) return fail("--slow needs milliseconds");
    } else if (arg == "--watch-stdin") {
      options.watch_stdin = true;
    } else {
      return fail("unknown option " + arg + " (--help lists them)");
    }
  }
  // Applied after the loop, so --udp copies the final --versions whatever order the options came
  // in. An explicit --udp-versions list is kept.
  if (udp && options.udp_versions.empty()) options.udp_versions = options.versions;
  return options;
}

}  // namespace rz::sim
