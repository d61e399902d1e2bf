// rzcfg: the command-line companion of the configurator for card
// configuration files and the cards themselves.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "comms/filter_request.h"
#include "rzcfg/commands.h"
#include "rzcfg/db_commands.h"
#include "rzcfg/edit_commands.h"
#include "rzcfg/message_setup.h"
#include "rzcfg/rack_network_commands.h"
#include "rzcfg/monitor_commands.h"
#include "rzcfg/summary_command.h"

namespace {

// Rows from the command table come first, then the usage lines that each command group prints for
// itself, then the shared notes on files, messages, card ports and exit statuses.
void PrintUsage(std::FILE* stream) {
  std::fputs("usage: rzcfg COMMAND ARGUMENTS\n\ncommands:\n", stream);
  for (const rz::Command& command : rz::Commands()) {
    // %-16s pads but never truncates, so a name with arguments longer than 16 characters pushes
    // its summary to the right.
    const std::string left = std::string(command.name) + " " + command.arguments;
    std::fprintf(stream, "  %-16s %s\n", left.c_str(), command.summary);
  }
  rz::PrintEditUsage(stream);
  rz::PrintPlantUsage(stream);
  rz::PrintRackNetworkUsage(stream);
  rz::PrintMonitorUsage(stream);
  std::fputs("  summary FILE [--csv] [--lang en|de|fr]\n"
             "                   print the configuration summary of FILE\n", stream);
  std::fputs(
      "\n"
      "Files are used as named (\".cfg\" is added to a name without it); any\n"
      "layout version is read, binary or old text with its \".hdr\" header.\n"
      "Texts that are not UTF-8 are dumped with U+FFFD for each bad byte;\n"
      "diff compares the raw bytes.\n"
      "\n"
      "Messages go to standard error. Their texts come from msg_en.txt and\n"
      "cpuc_en.txt, looked for in $RZ_DATABASE, then in ../Database beside the\n"
      "program's folder, then in ../Database of the current directory; without\n"
      "them short literal texts are shown.\n"
      "\n"
      "Card commands: N = 0 is the local simulation (a healthy card in slot 2\n"
      "that keeps what a download sends only until the program ends), 1..4 are\n"
      "COM1..COM4 (/dev/ttyS0..3, or the device named by RZ_COM1..RZ_COM4).\n"
      "Filter coefficients are made by coefmill, looked for beside rzcfg, then\n"
      "in the current directory, which also takes its work files; a run gets\n"
      "60 s.\n"
      "upload starts from FILE when it exists, else from a new card's record.\n"
      "Standard output carries the results only; the communication layers'\n"
      "diagnostic lines go to standard error with the messages. download prints\n"
      "\"filter_failed: channel N: REASON\" for each channel sent without its\n"
      "filter coefficients.\n"
      "\n"
      "exit status: 0 success (diff: equal),\n"
      "             1 diff: files differ; card commands: communication failure,\n"
      "               or the operation refused (check, slot, card's answer),\n"
      "               check: a page or the download check failed; set: a value\n"
      "               was refused (FILE is left as it was),\n"
      "             2 usage error or a file that cannot be loaded or saved,\n"
      "             3 download: the card has the configuration and FILE is saved,\n"
      "               but the filter coefficients of some channels could not be made\n",
      stream);
}

// coefmill is staged beside rzcfg; without it there, the current directory.
rz::ToolContext MakeContext(const std::string& argv0) {
  // Example: argv0 "/opt/rz/rzcfg" gives "/opt/rz/" joined with kCoefficientProgram when that
  // regular file exists. A bare "rzcfg" has no parent path and always gets "./" joined with it.
  rz::ToolContext context;
  const std::filesystem::path program(argv0);
  const std::filesystem::path beside = program.parent_path() / rz::kCoefficientProgram;
  // The error_code overload of is_regular_file is used, so a failing status query counts as "not
  // found" and never throws.
  std::error_code error;
  context.coefficient_program =
      program.has_parent_path() && std::filesystem::is_regular_file(beside, error)
          ? beside.string()
          : (std::filesystem::path(".") / rz::kCoefficientProgram).string();
  return context;
}

}  // namespace

// Dispatch order: help, rack network, plant, monitor, check/set, summary, then the command table.
// The rack network test sees the whole word list and runs first, so it claims words before any of
// the single-word tests.
int main(int argc, char** argv) {
  // argv[0] is left out, so words[0] is the command name.
  const std::vector<std::string> words(argv + 1, argv + argc);
  // Help is recognised only as the sole word; "help" followed by anything else falls through to
  // the table lookup.
  if (words.size() == 1 && (words[0] == "-h" || words[0] == "--help" || words[0] == "help")) {
    PrintUsage(stdout);
    return rz::kExitOk;
  }
  if (rz::IsRackNetworkCommand(words)) {
    // argc can be 0, leaving argv[0] null, so "" is passed instead. Then MessageFolders yields
    // only $RZ_DATABASE and "../Database".
    rz::OpenMessageTables(rz::MessageFolders(argc > 0 ? argv[0] : ""));
    return rz::RackNetworkCommand(words, MakeContext(argc > 0 ? argv[0] : ""));
  }
  if (!words.empty() && rz::IsPlantCommand(words[0])) {
    rz::OpenMessageTables(rz::MessageFolders(argc > 0 ? argv[0] : ""));
    return rz::RunPlantCommand(words);
  }
  if (!words.empty() && rz::IsMonitorCommand(words[0])) {
    rz::OpenMessageTables(rz::MessageFolders(argc > 0 ? argv[0] : ""));
    return rz::RunMonitorCommand(words);
  }
  if (!words.empty() && (words[0] == "check" || words[0] == "set")) {
    rz::OpenMessageTables(rz::MessageFolders(argc > 0 ? argv[0] : ""));
    const std::vector<std::string> arguments(words.begin() + 1, words.end());
    return words[0] == "check" ? rz::CheckCommand(arguments) : rz::SetCommand(arguments);
  }
  // summary is handed argv[0] itself and opens no message tables here, unlike the other branches.
  if (!words.empty() && words[0] == "summary") {
    return rz::SummaryCommand(argc > 0 ? argv[0] : "", {words.begin() + 1, words.end()});
  }
  const rz::Command* command = words.empty() ? nullptr : rz::FindCommand(words[0]);
  // The argument count must match the table exactly. words.size() - 1 is evaluated only once
  // command is non-null, which means words is not empty.
  if (command == nullptr || words.size() - 1 != command->argument_count) {
    // "unknown command" is printed only for a name that is not in the table; a known name with the
    // wrong count just gets the usage text.
    if (!words.empty() && command == nullptr) {
      std::fprintf(stderr, "rzcfg: unknown command \"%s\"\n", words[0].c_str());
    }
    PrintUsage(stderr);
    return rz::kExitFailure;
  }
  // Only the table commands and their message-table setup run inside this try, so their exceptions
  // become a message and kExitFailure. Exceptions from the branches above are not caught here.
  try {
    const std::string argv0 = argc > 0 ? argv[0] : "";
    rz::OpenMessageTables(rz::MessageFolders(argv0));
    // The search path stays empty: a file the user names is used as named,
    // never found in the program's folder instead.
    return command->run({words.begin() + 1, words.end()}, MakeContext(argv0));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "rzcfg: %s\n", error.what());
    return rz::kExitFailure;
  }
}
