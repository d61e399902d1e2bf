// The event log of a database: opening, appending under the named lock,
// reading back.
#include "rackmon/event_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "base/fixed_text.h"
#include "platform/file_system.h"

namespace rz {
namespace {

// A new log has no entries and next slot 0. Only this header is written when the file is created;
// entries go at offsets past it.
EventLogHeader EmptyHeader() {
  EventLogHeader header{};
  header.header = RecordHeader{kRecordMagic1, kRecordMagic2, 1, 4, 2,
                               static_cast<uint32_t>(RecordKind::kEventLog)};
  return header;
}

// Loops because pread may return fewer bytes than asked. An interrupted call is retried, while an
// error or end of file (0) fails the whole read.
bool ReadAt(int fd, void* data, size_t size, off_t offset) {
  auto* bytes = static_cast<uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::pread(fd, bytes, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
  return true;
}

// Same loop for writes. A zero-byte write counts as failure, so the loop cannot spin.
bool WriteAt(int fd, const void* data, size_t size, off_t offset) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, bytes, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
  return true;
}

// An empty string means usable. Count and slot are checked so that EntryOffset and the ring walk
// in ReadEventLog stay within the kEventLogEntries slots.
std::string HeaderFault(const EventLogHeader& header) {
  if (header.header.magic1 != kRecordMagic1 || header.header.magic2 != kRecordMagic2 ||
      header.header.kind != static_cast<uint32_t>(RecordKind::kEventLog))
    return "not an event log";
  if (header.count < 0 || header.count > kEventLogEntries)
    return fmt::format("entry count {} out of 0..{}", header.count, kEventLogEntries);
  if (header.next_slot < 0 || header.next_slot >= kEventLogEntries)
    return fmt::format("next slot {} out of 0..{}", header.next_slot, kEventLogEntries - 1);
  return {};
}

// Entries lie back to back after the header. The slot must already be in range, which HeaderFault
// checks.
off_t EntryOffset(int32_t slot) {
  return static_cast<off_t>(kEventLogHeaderSize + static_cast<size_t>(slot) * kEventEntrySize);
}

}  // namespace

std::string EventLogPath(const std::string& area, const std::string& database) {
  return fmt::format("{}/{}.db/EventLog.dat", area, database);
}

EventLog::EventLog(StatusSink status, Clock clock)
    : status_(std::move(status)), clock_(std::move(clock)) {}

EventLog::~EventLog() { Close(); }

bool EventLog::Open(const std::string& area, const std::string& database) {
  // Close takes mutex_ itself, and std::mutex is not recursive, so it must run before the guard
  // below. It also releases a descriptor left from an earlier Open.
  Close();
  std::lock_guard guard(mutex_);
  const std::string path = EventLogPath(area, database);
  // A missing log is created holding only an empty header. If that fails, kMsgEventLogCreate is
  // reported and the log stays closed.
  if (!FileExists(path)) {
    const EventLogHeader header = EmptyHeader();
    if (!WriteFileAtomically(path, &header, sizeof header).ok()) {
      ReportStatus(status_, kMsgEventLogCreate, path);
      return false;
    }
  }
  fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0) {
    ReportStatus(status_, kMsgEventLogNotOpen, path);
    return false;
  }
  path_ = path;
  // Append holds this named lock across its read, entry write and header write.
  lock_ = std::make_unique<NamedLock>(area, kEventLogLockName);
  return true;
}

void EventLog::Close() {
  std::lock_guard guard(mutex_);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool EventLog::IsOpen() const {
  std::lock_guard guard(mutex_);
  return fd_ >= 0;
}

std::string EventLog::Path() const {
  std::lock_guard guard(mutex_);
  return path_;
}

bool EventLog::LogValueEvent(const std::string& station, const std::string& machine,
                             int32_t time, int32_t code, const ValueDefinition& value) {
  EventEntry entry{};
  entry.time = time;
  entry.category = kEventValue;
  entry.code = code;
  SetText(entry.station, station);
  SetText(entry.machine, machine);
  entry.value = value;
  return Append(entry);
}

bool EventLog::LogProgramEvent(int32_t code) {
  EventEntry entry{};
  // Program events take their time from the injected clock, narrowed to 32 bits; value events
  // carry the caller's time.
  entry.time = static_cast<int32_t>(clock_());
  entry.category = kEventProgram;
  entry.code = code;
  return Append(entry);
}

bool EventLog::Append(const EventEntry& entry) {
  std::lock_guard guard(mutex_);
  if (fd_ < 0) {
    ReportStatus(status_, kMsgEventLogNotOpen, path_);
    return false;
  }
  // Another program that holds the lock past the limit is not waited for
  // longer: the entry goes in anyway, as the log must not stall monitoring.
  NamedLockHold hold(lock_.get(), kEventLogWait);
  EventLogHeader header{};
  // The header is read afresh on every append, since another writer may have moved it. A damaged
  // header stops the append before any entry is written.
  bool ok = ReadAt(fd_, &header, sizeof header, 0) && HeaderFault(header).empty() &&
            WriteAt(fd_, &entry, sizeof entry, EntryOffset(header.next_slot));
  if (ok) {
    // The log is a ring: once count reaches kEventLogEntries it stays there and each new entry
    // overwrites the oldest. Next slot kEventLogEntries - 1 wraps to 0.
    header.count = std::min(header.count + 1, kEventLogEntries);
    header.next_slot = (header.next_slot + 1) % kEventLogEntries;
    // The header is written after the entry, so a failure in between leaves the old count and next
    // slot, and the entry is not counted.
    ok = WriteAt(fd_, &header, sizeof header, 0);
  }
  if (!ok) ReportStatus(status_, kMsgEventLogWrite, path_);
  return ok;
}

std::string ReadEventLog(const std::string& path, std::vector<EventEntry>& entries) {
  entries.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // Errors come back as text, empty meaning success. Entries read before a failure stay in
  // `entries`.
  if (fd < 0) return fmt::format("cannot open {}: {}", path, std::strerror(errno));
  std::string error;
  EventLogHeader header{};
  if (!ReadAt(fd, &header, sizeof header, 0)) {
    error = fmt::format("{}: header shorter than {} bytes", path, kEventLogHeaderSize);
  } else if (std::string fault = HeaderFault(header); !fault.empty()) {
    error = fmt::format("{}: damaged header: {}", path, fault);
  } else {
    for (int k = 1; k <= header.count; ++k) {
      // This walks backward from the newest: k = 1 reads next_slot - 1. Adding kEventLogEntries
      // keeps the left side non-negative, so next slot 0 maps to the last slot. Entries come back
      // newest first.
      const int32_t slot = (header.next_slot - k + kEventLogEntries) % kEventLogEntries;
      EventEntry entry{};
      if (!ReadAt(fd, &entry, sizeof entry, EntryOffset(slot))) {
        error = fmt::format("{}: entry of slot {} cannot be read", path, slot);
        break;
      }
      // The text fields go through TerminateText before use, since bytes read from the file need
      // not end in a terminator.
      TerminateText(entry.station);
      TerminateText(entry.machine);
      TerminateText(entry.value.tag);
      entries.push_back(entry);
    }
  }
  ::close(fd);
  return error;
}

}  // namespace rz
