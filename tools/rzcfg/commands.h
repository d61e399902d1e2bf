// The commands of rzcfg and the table through which main() finds them.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace rz {

// Exit statuses shared by every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitDiffer = 1;   // diff: the files differ
inline constexpr int kExitFailure = 2;  // usage error, failed load or save
// download: the card took the configuration and the file was saved, but the
// filter coefficients of some channels could not be made.
inline constexpr int kExitFilterFailure = 3;

// What every command may need to know about the program itself.
struct ToolContext {
  // The filter coefficient generator: beside rzcfg, else in the current
  // directory. Named files are never looked up along a search path.
  std::string coefficient_program;
};

struct Command {
  const char* name;
  const char* arguments;  // for the usage text, e.g. "IN OUT"
  const char* summary;
  size_t argument_count;
  int (*run)(const std::vector<std::string>& arguments, const ToolContext& context);
};

// Every command, in the order the usage text lists them.
std::span<const Command> Commands();
const Command* FindCommand(const std::string& name);

// Prints the whole record of a .cfg file as JSON on standard output.
int DumpCommand(const std::vector<std::string>& arguments, const ToolContext& context);
// Loads a file of any layout and saves it in the current one.
int ConvertCommand(const std::vector<std::string>& arguments, const ToolContext& context);
// Lists the JSON pointers of the fields that differ between two files.
int DiffCommand(const std::vector<std::string>& arguments, const ToolContext& context);

}  // namespace rz
