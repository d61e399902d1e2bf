// The rack CPU route of rzcfg: the same download, upload and status as over
// the serial line, through NetworkRoute.
#include "rzcfg/rack_network_commands.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>

#include "cardcfg/cfg_file.h"
#include "comms/card_operations.h"
#include "comms/download.h"
#include "mkdefault/default_config.h"
#include "platform/file_system.h"
#include "rackmon/connection_table.h"
#include "rackmon/network_route.h"
#include "rzcfg/link_commands.h"

namespace rz {
namespace {

// The words of one rack network command; after Parse, slot is between 0 and 15.
struct RackArguments {
  std::string file;  // empty for status
  std::string host;
  int slot = 0;
};

// FILE (when `with_file`), --host H and --slot S (0..15), each once.
std::optional<RackArguments> Parse(const std::vector<std::string>& words, bool with_file) {
  // The flags `host`, `slot` and `file` let each argument count only once; a repeat falls to the
  // error branch. Example: "--host h --slot 3 x" fails on "x" for status, which takes no file.
  RackArguments parsed;
  bool host = false, slot = false, file = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--host" && !host && i + 1 < words.size()) {
      parsed.host = words[++i];
      // An empty host after --host is refused without a message here; RackNetworkCommand then
      // prints the usage.
      host = !parsed.host.empty();
      if (!host) return std::nullopt;
    } else if (word == "--slot" && !slot && i + 1 < words.size()) {
      const std::string& text = words[++i];
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed.slot);
      // The whole word must be a number from 0 to 15: "16", "-1" and "3x" are refused.
      if (error != std::errc() || end != text.data() + text.size() || parsed.slot < 0 || parsed.slot > 15) {
        std::fprintf(stderr, "rzcfg: --slot needs a number from 0 to 15, not \"%s\"\n", text.c_str());
        return std::nullopt;
      }
      slot = true;
    } else if (with_file && !file && word.rfind("--", 0) != 0) {
      parsed.file = word;
      file = true;
    } else {
      std::fprintf(stderr, "rzcfg: unexpected or repeated argument \"%s\"\n", word.c_str());
      return std::nullopt;
    }
  }
  // `file != with_file` refuses download and upload when FILE is missing.
  if (!host || !slot || file != with_file) {
    std::fprintf(stderr, "rzcfg: missing arguments\n");
    return std::nullopt;
  }
  return parsed;
}

// Turns a failed flush of standard output into kExitFailure, whatever status is passed in.
int Flushed(int status) { return std::fflush(stdout) == 0 ? status : kExitFailure; }

// The card is written first and FILE afterwards. DownloadConfig changes the record (its
// download_time is printed from it), and the changed record is saved back over FILE.
int Download(const RackArguments& a, const ToolContext& context) {
  auto record = std::make_unique<CardConfig>();
  if (!LoadConfig(a.file, *record)) {
    std::fprintf(stderr, "rzcfg: cannot load \"%s\"\n", a.file.c_str());
    return kExitFailure;
  }
  NetworkRoute route(a.host, a.slot);
  DownloadOptions options;
  options.real_card = true;
  options.show_done = true;
  options.generator.program = context.coefficient_program;
  options.generator.diagnostics = WriteDiagnosticToStderr;
  const DownloadResult result = DownloadConfig(*record, route, options);
  // When the download fails, FILE is left as it was.
  if (!result) return kExitCardFailure;
  std::printf("download_time: %d\n", record->download_time);
  for (const FilterFailure& failure : result.filter_failures) {
    std::printf("filter_failed: channel %d: %s\n", failure.channel, failure.reason.c_str());
  }
  if (!SaveConfig(a.file, *record)) {
    std::fprintf(stderr, "rzcfg: the card has the configuration, but \"%s\" cannot be saved\n", a.file.c_str());
    return kExitFailure;
  }
  // Filter failures do not prevent the save, but they give kExitFilterFailure instead of kExitOk.
  return Flushed(result.filter_failures.empty() ? kExitOk : kExitFilterFailure);
}

int Upload(const RackArguments& a) {
  // Starts from the default record. An existing FILE is loaded over it, and a missing FILE is not
  // an error.
  auto record = std::make_unique<CardConfig>(MakeDefaultConfig());
  if (FileExists(CompleteCfgPath(a.file)) && !LoadConfig(a.file, *record)) {
    std::fprintf(stderr, "rzcfg: cannot load \"%s\"\n", a.file.c_str());
    return kExitFailure;
  }
  NetworkRoute route(a.host, a.slot);
  UploadOptions options;
  options.real_card = true;
  options.show_done = true;
  if (!UploadConfig(*record, route, a.slot, options)) return kExitCardFailure;
  if (!SaveConfig(a.file, *record)) {
    std::fprintf(stderr, "rzcfg: cannot save \"%s\"\n", a.file.c_str());
    return kExitFailure;
  }
  return kExitOk;
}

// When ReadCardStatus gives no lines, the result is kExitCardFailure.
int Status(const RackArguments& a) {
  NetworkRoute route(a.host, a.slot);
  const auto lines = ReadCardStatus(route);
  if (!lines) return kExitCardFailure;
  for (const std::string& line : *lines) std::puts(line.c_str());
  return Flushed(kExitOk);
}

}  // namespace

// True only for "rack" followed by one of these three verbs; any other rack verb gives false.
bool IsRackNetworkCommand(const std::vector<std::string>& words) {
  return words.size() >= 2 && words[0] == "rack" &&
         (words[1] == "download" || words[1] == "upload" || words[1] == "status");
}

int RackNetworkCommand(const std::vector<std::string>& words, const ToolContext& context) {
  // words.at(1) throws when there is no verb; IsRackNetworkCommand is meant to be checked first.
  const std::string& verb = words.at(1);
  const std::vector<std::string> rest(words.begin() + 2, words.end());
  const auto parsed = Parse(rest, verb != "status");
  if (!parsed) {
    std::fputs("usage:\n", stderr);
    PrintRackNetworkUsage(stderr);
    return kExitFailure;
  }
  int status = kExitFailure;
  if (verb == "download") status = Download(*parsed, context);
  if (verb == "upload") status = Upload(*parsed);
  if (verb == "status") status = Status(*parsed);
  // Rack connections are closed after every verb, whether it succeeded or not. A parse failure
  // returns before any connection is opened.
  ConnectionTable::Instance().CloseAllRacks();
  return status;
}

void PrintRackNetworkUsage(std::FILE* stream) {
  std::fputs(
      "  rack download FILE --host H --slot S\n"
      "                              send FILE to the card in slot S of the rack whose\n"
      "                              CPU is H, and save it with its new download time\n"
      "  rack upload FILE --host H --slot S\n"
      "                              read the card in slot S of rack H into FILE\n"
      "  rack status --host H --slot S\n"
      "                              print the status of the card in slot S of rack H\n",
      stream);
}

}  // namespace rz
