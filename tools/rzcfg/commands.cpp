// dump, convert and diff: the configuration file commands of rzcfg.
#include "rzcfg/commands.h"

#include <cstdio>
#include <memory>

#include "cardcfg/cfg_file.h"
#include "rzcfg/link_commands.h"
#include "rzcfg/record_json.h"

namespace rz {
namespace {

constexpr Command kCommands[] = {
    {"dump", "FILE", "print the whole record of FILE as JSON", 1, DumpCommand},
    {"convert", "IN OUT", "load IN (any layout) and save it as OUT in the current layout", 2,
     ConvertCommand},
    {"diff", "A B", "list the JSON pointers of the fields that differ", 2, DiffCommand},
    {"download", "FILE --port N", "send FILE to the card, then save it with its download time", 3,
     DownloadCommand},
    {"upload", "FILE --port N --slot S", "read the card in slot S into FILE", 5, UploadCommand},
    {"status", "--port N", "print the card's status lines", 2, StatusCommand},
    {"ident", "--port N", "print the card's identification", 2, IdentCommand},
};

// A fresh zeroed record on the heap: the record is 13816 bytes.
std::unique_ptr<CardConfig> NewRecord() { return std::make_unique<CardConfig>(); }

// The load shows its own messages; a failure that it passes over silently
// (a file shorter than its header) still needs a word on the command line.
bool Load(const std::string& path, CardConfig& record) {
  if (LoadConfig(path, record)) return true;
  std::fprintf(stderr, "rzcfg: cannot load \"%s\"\n", path.c_str());
  return false;
}

}  // namespace

std::span<const Command> Commands() { return kCommands; }

const Command* FindCommand(const std::string& name) {
  for (const Command& command : kCommands) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

int DumpCommand(const std::vector<std::string>& arguments, const ToolContext&) {
  auto record = NewRecord();
  if (!Load(arguments.at(0), *record)) return kExitFailure;
  std::puts(DumpJson(RecordToJson(*record)).c_str());
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
}

int ConvertCommand(const std::vector<std::string>& arguments, const ToolContext&) {
  auto record = NewRecord();
  if (!Load(arguments.at(0), *record)) return kExitFailure;
  if (!SaveConfig(arguments.at(1), *record)) {
    std::fprintf(stderr, "rzcfg: cannot save \"%s\"\n", arguments.at(1).c_str());
    return kExitFailure;
  }
  return kExitOk;
}

int DiffCommand(const std::vector<std::string>& arguments, const ToolContext&) {
  auto a = NewRecord();
  auto b = NewRecord();
  if (!Load(arguments.at(0), *a) || !Load(arguments.at(1), *b)) return kExitFailure;
  const auto paths = DifferingPaths(RecordToJson(*a), RecordToJson(*b));
  for (const std::string& path : paths) std::puts(path.c_str());
  if (std::fflush(stdout) != 0) return kExitFailure;
  return paths.empty() ? kExitOk : kExitDiffer;
}

}  // namespace rz
