// download, upload, status and ident: card operations from the command line,
// through the same serial route, download and decoding as the program.
#include "rzcfg/link_commands.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <optional>

#include "cardcfg/cfg_file.h"
#include "comms/card_operations.h"
#include "comms/card_status.h"
#include "comms/download.h"
#include "comms/serial_route.h"
#include "mkdefault/default_config.h"
#include "platform/file_system.h"
#include "platform/serial_port.h"
#include "rzcfg/commands.h"

namespace rz {
namespace {

constexpr int kMaxSlot = 15;  // four bits in the card's identification

struct LinkArguments {
  std::vector<std::string> positional;
  std::map<std::string, int> options;
};

std::optional<int> ParseNumber(const std::string& text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

struct OptionRange {
  const char* name;
  int low;
  int high;
};

// Splits the words into `positional_count` names and the options of
// `wanted`, each given exactly once with a number in its range. Says what is
// wrong on standard error otherwise.
std::optional<LinkArguments> ParseLinkArguments(const std::vector<std::string>& words,
                                                size_t positional_count,
                                                const std::vector<OptionRange>& wanted) {
  LinkArguments parsed;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word.rfind("--", 0) != 0) {
      parsed.positional.push_back(word);
      continue;
    }
    const OptionRange* option = nullptr;
    for (const OptionRange& candidate : wanted) {
      if (word == candidate.name) option = &candidate;
    }
    if (option == nullptr || parsed.options.count(word) != 0 || i + 1 == words.size()) {
      std::fprintf(stderr, "rzcfg: unexpected or repeated option \"%s\"\n", word.c_str());
      return std::nullopt;
    }
    const auto value = ParseNumber(words[++i], option->low, option->high);
    if (!value) {
      std::fprintf(stderr, "rzcfg: %s needs a number from %d to %d, not \"%s\"\n", option->name,
                   option->low, option->high, words[i].c_str());
      return std::nullopt;
    }
    parsed.options[word] = *value;
  }
  if (parsed.positional.size() != positional_count || parsed.options.size() != wanted.size()) {
    std::fprintf(stderr, "rzcfg: missing or extra arguments\n");
    return std::nullopt;
  }
  return parsed;
}

const OptionRange kPortOption{"--port", 0, kMaxSerialPorts};
const OptionRange kSlotOption{"--slot", 0, kMaxSlot};

std::string LocalTime(int32_t seconds) {
  const std::time_t time = seconds;
  const std::tm* local = std::localtime(&time);
  char text[32] = "";
  if (local == nullptr || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local) == 0) {
    return "?";
  }
  return text;
}

int Flushed(int status) { return std::fflush(stdout) == 0 ? status : kExitFailure; }

// Standard output carries the results alone: the link's diagnostic lines
// go to standard error with the messages.
SerialRoute ToolRoute(int port) {
  SerialRoute route(port);
  route.Link().State().diagnostics = WriteDiagnosticToStderr;
  return route;
}

GeneratorOptions ToolGenerator(const ToolContext& context) {
  GeneratorOptions generator;
  generator.program = context.coefficient_program;
  generator.diagnostics = WriteDiagnosticToStderr;
  return generator;
}

}  // namespace

int DownloadCommand(const std::vector<std::string>& arguments, const ToolContext& context) {
  const auto parsed = ParseLinkArguments(arguments, 1, {kPortOption});
  if (!parsed) return kExitFailure;
  const std::string& path = parsed->positional[0];
  const int port = parsed->options.at("--port");
  auto record = std::make_unique<CardConfig>();
  if (!LoadConfig(path, *record)) {
    std::fprintf(stderr, "rzcfg: cannot load \"%s\"\n", path.c_str());
    return kExitFailure;
  }
  SerialRoute route = ToolRoute(port);
  DownloadOptions options;
  options.real_card = port != 0;
  options.show_done = true;
  options.generator = ToolGenerator(context);
  // Saved here rather than by the download, so that a failed save is seen
  // in the exit status.
  const DownloadResult result = DownloadConfig(*record, route, options);
  if (!result) return kExitCardFailure;
  std::printf("download_time: %d (%s)\n", record->download_time,
              LocalTime(record->download_time).c_str());
  for (const FilterFailure& failure : result.filter_failures) {
    std::printf("filter_failed: channel %d: %s\n", failure.channel, failure.reason.c_str());
  }
  if (!SaveConfig(path, *record)) {
    std::fprintf(stderr, "rzcfg: the card has the configuration, but \"%s\" cannot be saved\n",
                 path.c_str());
    return kExitFailure;
  }
  return Flushed(result.filter_failures.empty() ? kExitOk : kExitFilterFailure);
}

int UploadCommand(const std::vector<std::string>& arguments, const ToolContext&) {
  const auto parsed = ParseLinkArguments(arguments, 1, {kPortOption, kSlotOption});
  if (!parsed) return kExitFailure;
  const std::string& path = parsed->positional[0];
  const int port = parsed->options.at("--port");
  // The upload replaces the descriptive block and the settings of the open
  // configuration: an existing file is that configuration, otherwise a new
  // card's record is.
  auto record = std::make_unique<CardConfig>(MakeDefaultConfig());
  if (FileExists(CompleteCfgPath(path)) && !LoadConfig(path, *record)) {
    std::fprintf(stderr, "rzcfg: cannot load \"%s\"\n", path.c_str());
    return kExitFailure;
  }
  SerialRoute route = ToolRoute(port);
  UploadOptions options;
  options.real_card = port != 0;
  options.show_done = true;
  if (!UploadConfig(*record, route, parsed->options.at("--slot"), options)) {
    return kExitCardFailure;
  }
  if (!SaveConfig(path, *record)) {
    std::fprintf(stderr, "rzcfg: cannot save \"%s\"\n", path.c_str());
    return kExitFailure;
  }
  return kExitOk;
}

int StatusCommand(const std::vector<std::string>& arguments, const ToolContext&) {
  const auto parsed = ParseLinkArguments(arguments, 0, {kPortOption});
  if (!parsed) return kExitFailure;
  SerialRoute route = ToolRoute(parsed->options.at("--port"));
  const auto lines = ReadCardStatus(route);
  if (!lines) return kExitCardFailure;
  for (const std::string& line : *lines) std::puts(line.c_str());
  return Flushed(kExitOk);
}

int IdentCommand(const std::vector<std::string>& arguments, const ToolContext&) {
  const auto parsed = ParseLinkArguments(arguments, 0, {kPortOption});
  if (!parsed) return kExitFailure;
  SerialRoute route = ToolRoute(parsed->options.at("--port"));
  const auto fields = ReadCardIdentification(route);
  if (!fields) return kExitCardFailure;
  std::printf("Serial Number: %s\n", fields->serial_number.c_str());
  std::printf("Hardware Part Number: %s\n", fields->hardware_pn.c_str());
  std::printf("Software Part Number: %s\n", fields->software_pn.c_str());
  // A JUC type the card does not name leaves the program's field as it was;
  // here its number is shown instead.
  if (fields->juc_type) {
    std::printf("%s\n", fields->juc_type->c_str());
  } else {
    std::printf("Type: unknown (%d)\n", fields->juc_type_code);
  }
  std::printf("%s\n%s\n", fields->slot_number.c_str(), fields->slot_assignment.c_str());
  return Flushed(kExitOk);
}

}  // namespace rz
