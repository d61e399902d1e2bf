// Texts of the event log's entries.
#include "shell/event_log_rows.h"

#include <fmt/format.h>

#include <ctime>

#include "base/fixed_text.h"
#include "base/messages.h"

namespace rz {
namespace {

// Fallback column titles, indexed like the messages kMsgEventColumnFirst + c. EventColumnTitles
// uses one only when its message cannot be read.
const char* const kColumnFallback[kMsgEventColumns] = {"Time",    "Category", "Event",
                                                       "Station", "Machine",  "Value"};
// Fallback texts for event codes 0 to 7, where the index is the code, matching the messages
// kMsgEventCodeFirst + code. kKnownEvents must stay equal to the number of entries, because
// EventText indexes this array after checking the code only against kKnownEvents.
const char* const kEventFallback[] = {
    "Alarm state 1 (flag bit 4)", "Alarm state 3 (flag bit 0)", "Alarm state 4 (flag bit 1)",
    "Alarm state 2 (flag bit 5)", "Back to no alarm",  "Value moved past its storage deadband",
    "Monitoring started",         "Monitoring stopped"};
constexpr int kKnownEvents = 8;

// std::tm counts months from 0 and years from 1900, hence the +1 and +1900 below. When localtime_r
// cannot convert the seconds, the row shows the raw number of seconds instead of a date.
std::string LocalTime(int32_t seconds) {
  const std::time_t time = seconds;
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr) return std::to_string(seconds);
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", local.tm_year + 1900,
                     local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

// Codes outside 0 to kKnownEvents - 1, negative ones included, get the unknown-event message with
// the code filled in: code 9 with the message missing gives "Unknown event 9". The range check
// also keeps the fallback array from being read out of bounds.
std::string EventText(int32_t code) {
  if (code < 0 || code >= kKnownEvents)
    return MessageOr(kCpucMessages, kMsgUnknownEvent, "Unknown event %d", code);
  return MessageOr(kCpucMessages, kMsgEventCodeFirst + code, kEventFallback[code]);
}

}  // namespace

std::vector<std::string> EventColumnTitles() {
  std::vector<std::string> titles;
  for (int c = 0; c < kMsgEventColumns; ++c)
    titles.push_back(MessageOr(kCpucMessages, kMsgEventColumnFirst + c, kColumnFallback[c]));
  return titles;
}

std::vector<EventRow> EventRows(const std::vector<EventEntry>& entries) {
  std::vector<EventRow> rows;
  rows.reserve(entries.size());
  for (const EventEntry& entry : entries) {
    EventRow row;
    row.time = LocalTime(entry.time);
    // Every category other than kEventProgram is shown as a value event. Only those rows get a
    // tag; program rows keep an empty tag.
    const bool program = entry.category == kEventProgram;
    row.category = program ? MessageOr(kCpucMessages, kMsgProgramEvent, "Program event")
                           : MessageOr(kCpucMessages, kMsgValueEvent, "Value event");
    row.event = EventText(entry.code);
    row.station = GetText(entry.station);
    row.machine = GetText(entry.machine);
    if (!program) row.tag = GetText(entry.value.tag);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace rz
