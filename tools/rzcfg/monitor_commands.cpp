// The rzcfg commands on the event log and the storage files.
#include "rzcfg/monitor_commands.h"

#include <cstdio>
#include <ctime>

#include <fmt/format.h>

#include "base/fixed_text.h"
#include "rackmon/event_log.h"
#include "rackmon/storage_file.h"
#include "rzcfg/commands.h"
#include "rzcfg/monitor_run.h"

namespace rz {
namespace {

// Example output: "2024-05-01 13:00:00". That is 19 characters plus the terminator, which fits the
// 32-byte buffer.
std::string TimeText(int64_t seconds) {
  const time_t time = static_cast<time_t>(seconds);
  std::tm local{};
  localtime_r(&time, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// Codes 0 to 7 index the table directly, so code 4 gives "no alarm". A negative code or one of 8
// or more gives "unknown".
const char* EventName(int32_t code) {
  static const char* const kNames[] = {"alarm bit 4",     "alarm bit 0", "alarm bit 1",
                                       "alarm bit 5",     "no alarm",    "deadband",
                                       "monitoring started", "monitoring stopped"};
  return code >= 0 && code < 8 ? kNames[code] : "unknown";
}

// One line for a value definition, shared by the event lines and the storage header. The tag is
// passed through GetText before formatting.
std::string DefinitionText(const ValueDefinition& value) {
  return fmt::format("kind {} tag \"{}\" slot {} index {} output {} deadband {} fsd {}",
                     value.kind, GetText(value.tag), value.slot, value.index, value.output,
                     value.deadband, value.fsd);
}

// RunMonitorCommand has already made sure there are exactly two arguments: AREA and DB, which
// EventLogPath turns into the log's path.
int EventsCommand(const std::vector<std::string>& arguments) {
  std::vector<EventEntry> entries;
  const std::string path = EventLogPath(arguments[0], arguments[1]);
  // ReadEventLog signals success with an empty string; any other text is its message and ends the
  // command.
  if (std::string error = ReadEventLog(path, entries); !error.empty()) {
    std::fprintf(stderr, "rzcfg: %s\n", error.c_str());
    return kExitFailure;
  }
  for (const EventEntry& entry : entries) {
    std::string line = fmt::format("{}  {} {}", TimeText(entry.time), entry.code,
                                   EventName(entry.code));
    // Only entries of category kEventValue get the station/machine pair and their value definition
    // appended.
    if (entry.category == kEventValue)
      line += fmt::format("  {}/{}  {}", GetText(entry.station), GetText(entry.machine),
                          DefinitionText(entry.value));
    std::printf("%s\n", line.c_str());
  }
  return kExitOk;
}

// RunMonitorCommand passes one or three arguments. With three, arguments[1] must be "--last" and
// arguments[2] a number of 0 or more. With one, last stays empty and the reader gets std::nullopt.
int StorageCommand(const std::vector<std::string>& arguments) {
  std::optional<int> last;
  if (arguments.size() == 3) {
    try {
      last = std::stoi(arguments[2]);
    } catch (const std::exception&) {
      // A number that stoi cannot parse becomes -1, so it takes the same usage error as a negative
      // one. stoi reads leading digits, so "5x" is taken as 5.
      last = -1;
    }
    // The check also rejects the reverse order "FILE N --last", because arguments[1] is then not
    // "--last".
    if (arguments[1] != "--last" || *last < 0) {
      std::fputs("rzcfg: storage FILE [--last N] with N a number from 0\n", stderr);
      return kExitFailure;
    }
  }
  StorageContents contents;
  if (std::string error = ReadStorageFile(arguments[0], last, contents); !error.empty()) {
    std::fprintf(stderr, "rzcfg: %s\n", error.c_str());
    return kExitFailure;
  }
  const StorageHeader& header = contents.header;
  // Any marker other than kDatMarker is reported as "avg".
  std::printf("kind: %s\nvalues: %d\nnext_slot: %d\ntotal: %d\n",
              contents.marker == kDatMarker ? "dat" : "avg", header.value_count,
              header.next_slot, header.total);
  // Definitions are numbered from 1 in the output while header.values is indexed from 0.
  for (int v = 0; v < header.value_count; ++v)
    std::printf("value %d: %s\n", v + 1, DefinitionText(header.values[v]).c_str());
  // Each record line holds its slot, its raw time and that time as local text, then its values,
  // then one bracket for each average.
  for (const StorageContents::Record& record : contents.records) {
    std::string line = fmt::format("slot {} time {} {}", record.slot, record.time, TimeText(record.time));
    for (float value : record.values) line += fmt::format(" {}", value);
    for (const AverageOfValue& average : record.averages)
      line += fmt::format(" [sum {} min {} max {} count {}]", average.sum, average.minimum,
                          average.maximum, average.count);
    std::printf("%s\n", line.c_str());
  }
  return kExitOk;
}

}  // namespace

// Only the first word is tested; the argument counts are checked in RunMonitorCommand.
bool IsMonitorCommand(const std::string& word) {
  return word == "events" || word == "storage" || word == "monitor";
}

// An unknown word, a wrong argument count, or monitor options that ParseMonitorRun rejects all end
// at the usage text with kExitFailure.
int RunMonitorCommand(const std::vector<std::string>& words) {
  const std::vector<std::string> arguments(words.begin() + 1, words.end());
  if (words[0] == "events" && arguments.size() == 2) return EventsCommand(arguments);
  if (words[0] == "storage" && (arguments.size() == 1 || arguments.size() == 3))
    return StorageCommand(arguments);
  if (words[0] == "monitor") {
    if (const auto options = ParseMonitorRun(arguments)) return RunMonitor(*options);
  }
  PrintMonitorUsage(stderr);
  return kExitFailure;
}

void PrintMonitorUsage(std::FILE* stream) {
  std::fputs("  monitor AREA DB [--seconds N]\n"
             "                   monitor the racks of database DB over the network for N\n"
             "                   seconds (until SIGINT or SIGTERM without it), storing\n"
             "                   their values and events; one line a second: racks\n"
             "                   polled, values stored and events in that second\n"
             "  events AREA DB   print the event log of database DB, newest first\n"
             "  storage FILE [--last N]\n"
             "                   print a storage file's header and its records (the\n"
             "                   last N), oldest first\n",
             stream);
}

}  // namespace rz
