// The event log of a database: "EventLog.dat", a ring of 1000 entries of
// monitoring events (start and stop, alarm-state changes, values leaving
// their storage deadband), appended from the user-interface thread and the
// storage thread under the lock "LDX2_EVENT_LOG_MUTEX".
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/record_header.h"
#include "platform/named_lock.h"
#include "rackmon/status_sink.h"
#include "rackmon/value_definition.h"

namespace rz {

inline constexpr int32_t kEventLogEntries = 1000;
inline constexpr size_t kEventLogHeaderSize = 32;
inline constexpr size_t kEventEntrySize = 276;
inline constexpr std::chrono::milliseconds kEventLogWait{2000};

// Event categories and codes.
inline constexpr int32_t kEventValue = 0;
inline constexpr int32_t kEventProgram = 1;
inline constexpr int32_t kEventBit4 = 0;        // flag bit 4 raised (state 1)
inline constexpr int32_t kEventBit0 = 1;        // flag bit 0 raised (state 3)
inline constexpr int32_t kEventBit1 = 2;        // flag bit 1 raised (state 4)
inline constexpr int32_t kEventBit5 = 3;        // flag bit 5 raised (state 2)
inline constexpr int32_t kEventNoAlarm = 4;     // back to no alarm (state 0)
inline constexpr int32_t kEventDeadband = 5;    // value moved past its storage deadband
inline constexpr int32_t kEventStarted = 6;     // monitoring started
inline constexpr int32_t kEventStopped = 7;     // monitoring stopped

// Messages of CPUCMessages (status line).
inline constexpr int kMsgEventLogNotOpen = 319;   // path
inline constexpr int kMsgEventLogWrite = 321;     // path
inline constexpr int kMsgEventLogCreate = 322;    // path

#pragma pack(push, 1)
struct EventLogHeader {
  RecordHeader header;
  int32_t count;      // entries held, 0 to 1000
  int32_t next_slot;  // 0 to 999
};

struct EventEntry {
  int32_t time;
  int32_t category;
  int32_t code;
  char station[65];
  char machine[67];
  ValueDefinition value;
};
#pragma pack(pop)

static_assert(sizeof(EventLogHeader) == kEventLogHeaderSize);
static_assert(offsetof(EventLogHeader, count) == 24);
static_assert(offsetof(EventLogHeader, next_slot) == 28);
static_assert(sizeof(EventEntry) == kEventEntrySize);
static_assert(offsetof(EventEntry, time) == 0);
static_assert(offsetof(EventEntry, category) == 4);
static_assert(offsetof(EventEntry, code) == 8);
static_assert(offsetof(EventEntry, station) == 12);
static_assert(offsetof(EventEntry, machine) == 77);
static_assert(offsetof(EventEntry, value) == 144);

// "<area>/<database>.db/EventLog.dat".
std::string EventLogPath(const std::string& area, const std::string& database);

class EventLog {
 public:
  using Clock = std::function<int64_t()>;  // seconds since 1970

  // `status` receives the status-line messages; `clock` gives the time of
  // program events.
  EventLog(StatusSink status, Clock clock);
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // Closes an open log; creates the file with an empty header when it is
  // missing (322 on failure, the log stays closed); opens it for update
  // (319 on failure) and the lock beside the databases in `area`.
  bool Open(const std::string& area, const std::string& database);
  void Close();
  bool IsOpen() const;
  std::string Path() const;

  // Append one entry. The names are cut to their fields.
  bool LogValueEvent(const std::string& station, const std::string& machine, int32_t time,
                     int32_t code, const ValueDefinition& value);
  bool LogProgramEvent(int32_t code);

 private:
  bool Append(const EventEntry& entry);

  StatusSink status_;
  Clock clock_;
  mutable std::mutex mutex_;  // the threads of this program; the named lock covers the others
  int fd_ = -1;
  std::string path_;
  std::unique_ptr<NamedLock> lock_;
};

// The entries of the log at `path`, newest first. An error text when the
// file cannot be read or its header is damaged.
std::string ReadEventLog(const std::string& path, std::vector<EventEntry>& entries);

}  // namespace rz
