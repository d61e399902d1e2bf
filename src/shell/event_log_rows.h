// The rows of the event log as the database window lists them: local time,
// category, event and the value's station, machine and tag, as texts.
#pragma once

#include <string>
#include <vector>

#include "rackmon/event_log.h"

namespace rz {

// Own messages of CPUCMessages: the column titles, categories, events.
inline constexpr int kMsgEventColumnFirst = 1302;  // time .. value tag: 1302..1307
inline constexpr int kMsgEventColumns = 6;
inline constexpr int kMsgValueEvent = 1308;
inline constexpr int kMsgProgramEvent = 1309;
inline constexpr int kMsgEventCodeFirst = 1310;  // codes 0..7: 1310..1317
inline constexpr int kMsgUnknownEvent = 1318;    // %d code
inline constexpr int kMsgEventsTab = 1319;

struct EventRow {
  std::string time;  // "YYYY-MM-DD hh:mm:ss", local time
  std::string category;
  std::string event;
  std::string station;
  std::string machine;
  std::string tag;  // of the value's definition; empty for program events
};

std::vector<std::string> EventColumnTitles();
// One row per entry, in the order given (the log reads newest first).
std::vector<EventRow> EventRows(const std::vector<EventEntry>& entries);

}  // namespace rz
