// The storage files of network monitoring: header, records, initialisation
// and reading.
#include "rackmon/storage_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include <fmt/format.h>

#include "platform/file_system.h"

namespace rz {
namespace {

// Any marker other than kDatMarker gets ".avg".
const char* Extension(uint32_t marker) { return marker == kDatMarker ? ".dat" : ".avg"; }

bool ValidMarker(uint32_t marker) { return marker == kDatMarker || marker == kAvgMarker; }

// An open file descriptor closed on scope exit.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    // A failed open leaves -1, which is never closed.
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

bool ReadAt(int fd, void* data, size_t size, uint64_t offset) {
  auto* bytes = static_cast<uint8_t*>(data);
  while (size > 0) {
    // pread may return fewer bytes than asked; the loop continues from where it stopped, retries
    // on EINTR, and gives false on an error or at end of file (0).
    const ssize_t n = ::pread(fd, bytes, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  return true;
}

bool WriteAt(int fd, const void* data, size_t size, uint64_t offset) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, bytes, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    // A return of 0 also ends with false, so the loop cannot spin without progress.
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  return true;
}

bool SameDefinitions(const StorageHeader& header, const std::vector<ValueDefinition>& values) {
  if (header.value_count != static_cast<int32_t>(values.size())) return false;
  // Definitions are compared byte for byte, so any differing byte of any definition counts as
  // another list of values.
  return values.empty() ||
         std::memcmp(header.values, values.data(), values.size() * sizeof(ValueDefinition)) == 0;
}

// "<path>.yyyymmdd-hhmmss", with a counter added when that name is taken.
std::string KeptName(const std::string& path, int64_t now) {
  const time_t seconds = static_cast<time_t>(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string name = path + "." + stamp;
  // When the first name is taken, "-2" is added, then "-3" and so on, until FileExists finds no
  // such file.
  for (int n = 2; FileExists(name); ++n) name = fmt::format("{}.{}-{}", path, stamp, n);
  return name;
}

bool WriteNewFile(const std::string& path, uint32_t marker,
                  const std::vector<ValueDefinition>& values, const StatusSink& status) {
  // The 19044-byte header is built on the heap rather than on the thread's stack.
  auto header = std::make_unique<StorageHeader>(NewStorageHeader(marker, values));
  const FileResult result = WriteFileAtomically(path, header.get(), sizeof(StorageHeader));
  if (result.ok()) return true;
  ReportStatus(status, kMsgStorageHeaderWrite, path);
  return false;
}

}  // namespace

size_t RecordSize(uint32_t marker, int values) {
  // Ten values give 44 bytes in ".dat" and 244 in ".avg".
  return marker == kDatMarker ? DatRecordSize(values) : AvgRecordSize(values);
}

std::string StoragePath(const std::string& area, const std::string& database,
                        const std::string& station, const std::string& machine,
                        uint32_t marker) {
  // Area "a", database "d", station "s" and machine "m" give "a/d.db/s.sta/m.dat".
  return fmt::format("{}/{}.db/{}.sta/{}{}", area, database, station, machine, Extension(marker));
}

StorageHeader NewStorageHeader(uint32_t marker, const std::vector<ValueDefinition>& values) {
  // Value-initialised, so next_slot, total and the unused definitions start as 0.
  StorageHeader header{};
  header.header = RecordHeader{kRecordMagic1, kRecordMagic2, 1, 4, 2, marker};
  // Definitions beyond 144 are dropped, so a header can hold fewer values than the machine has.
  const size_t count = std::min<size_t>(values.size(), kMaxStoredValues);
  header.value_count = static_cast<int32_t>(count);
  if (count > 0) std::memcpy(header.values, values.data(), count * sizeof(ValueDefinition));
  return header;
}

std::string HeaderFault(const StorageHeader& header, uint32_t marker) {
  // The checks run in order and only the first fault is returned.
  if (header.header.magic1 != kRecordMagic1 || header.header.magic2 != kRecordMagic2)
    return "not a storage file";
  if (header.header.kind != marker)
    return fmt::format("kind marker 0x{:08x} where 0x{:08x} belongs", header.header.kind, marker);
  if (header.value_count < 0 || header.value_count > kMaxStoredValues)
    return fmt::format("value count {} out of 0..{}", header.value_count, kMaxStoredValues);
  // next_slot must name a slot of the ring, 0 to 49999, since AppendRecord writes there.
  if (header.next_slot < 0 || header.next_slot >= kStorageRingRecords)
    return fmt::format("next slot {} out of 0..{}", header.next_slot, kStorageRingRecords - 1);
  if (header.total < 0) return fmt::format("record total {} below 0", header.total);
  return {};
}

std::string ReadStorageHeader(const std::string& path, StorageHeader& header) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.ok()) return fmt::format("cannot open {}: {}", path, std::strerror(errno));
  if (!ReadAt(fd.get(), &header, sizeof header, 0))
    return fmt::format("{}: header shorter than {} bytes", path, kStorageHeaderSize);
  // The file's own kind picks what to check against, so a kind that is neither marker is checked
  // as ".dat" and reported as a wrong kind marker.
  const uint32_t marker = header.header.kind == kAvgMarker ? kAvgMarker : kDatMarker;
  const std::string fault = HeaderFault(header, marker);
  if (!fault.empty()) return fmt::format("{}: damaged header: {}", path, fault);
  return {};
}

bool InitializeFile(const std::string& path, uint32_t marker,
                    const std::vector<ValueDefinition>& values, int64_t now,
                    const StatusSink& status) {
  // Anything but the two markers is refused before the file is touched.
  if (!ValidMarker(marker)) {
    if (status) status(fmt::format("Internal error: InitializeFile ({})", static_cast<int32_t>(marker)));
    return false;
  }
  // A missing file is simply created, and nothing is kept.
  if (!FileExists(path)) return WriteNewFile(path, marker, values, status);

  auto header = std::make_unique<StorageHeader>();
  std::string fault;
  {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.ok()) {
      ReportStatus(status, kMsgStorageOpen, path);
      return false;
    }
    // A file too short for a header counts as damaged rather than as an error, so it is kept and
    // replaced like one.
    fault = ReadAt(fd.get(), header.get(), sizeof(StorageHeader), 0)
                ? HeaderFault(*header, marker)
                : "short header";
  }
  // The descriptor is closed by now, so the rename below acts on a closed file.
  if (fault.empty() && SameDefinitions(*header, values)) return true;

  // Continuing would put records of one list of values behind the
  // definitions of another, or behind a header nobody can trust: the old
  // file is kept for the viewers under a dated name and a new one begun.
  const std::string kept = KeptName(path, now);
  // If the old file cannot be moved aside, nothing is written, so the old file is not overwritten.
  if (std::rename(path.c_str(), kept.c_str()) != 0) {
    ReportStatus(status, kMsgStorageRenameFailed, path);
    return false;
  }
  // 1250 when the header was sound but held other values, 1251 when it was damaged.
  ReportStatus(status, fault.empty() ? kMsgStorageRestarted : kMsgStorageDamaged, path, kept);
  return WriteNewFile(path, marker, values, status);
}

bool AppendRecord(const std::string& path, uint32_t marker, const std::vector<uint8_t>& record,
                  const AppendMessages& messages, const StatusSink& status,
                  HeaderUpdate update) {
  Fd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
  if (!fd.ok()) {
    ReportStatus(status, kMsgStorageOpen, path);
    return false;
  }
  auto header = std::make_unique<StorageHeader>();
  // The header is read again for every record, so next_slot and value_count always come from the
  // file.
  if (!ReadAt(fd.get(), header.get(), sizeof(StorageHeader), 0) ||
      !HeaderFault(*header, marker).empty()) {
    ReportStatus(status, messages.header_read, path);
    return false;
  }
  const size_t size = RecordSize(marker, header->value_count);
  // The record must match the header's value count: a machine with 10 values writes 44-byte ".dat"
  // records, and any other size is refused.
  if (record.size() != size ||
      !WriteAt(fd.get(), record.data(), size, RecordOffset(size, header->next_slot))) {
    ReportStatus(status, messages.record_write, path);
    return false;
  }
  // After slot 49999 the next record goes to slot 0 and overwrites the oldest; total keeps
  // counting past 50000.
  header->next_slot = (header->next_slot + 1) % kStorageRingRecords;
  header->total += 1;
  // Only the two ring words change with a record; writing them alone leaves
  // the same bytes as a whole header, at 8 bytes instead of 19044.
  const bool written =
      update == HeaderUpdate::kRingWords
          ? WriteAt(fd.get(), reinterpret_cast<const uint8_t*>(header.get()) + kRingWordsOffset,
                    kRingWordsSize, kRingWordsOffset)
          : WriteAt(fd.get(), header.get(), sizeof(StorageHeader), 0);
  // A failed header write leaves the record in its slot while the header still names that slot as
  // next, so the next append writes over it.
  if (!written) {
    ReportStatus(status, messages.header_write, path);
    return false;
  }
  return true;
}

std::vector<uint8_t> DatRecord(int32_t time, const std::vector<float>& values) {
  // The vector starts zeroed; time takes bytes 0 to 3 and the floats follow in order.
  std::vector<uint8_t> bytes(DatRecordSize(static_cast<int>(values.size())));
  std::memcpy(bytes.data(), &time, 4);
  if (!values.empty()) std::memcpy(bytes.data() + 4, values.data(), 4 * values.size());
  return bytes;
}

std::vector<uint8_t> AvgRecord(int32_t time, const std::vector<AverageOfValue>& values) {
  // Each value takes 24 bytes: sum at 0, minimum at 8, maximum at 12, count at 16, and 4 zero
  // bytes left from the zeroed vector.
  std::vector<uint8_t> bytes(AvgRecordSize(static_cast<int>(values.size())));
  std::memcpy(bytes.data(), &time, 4);
  uint8_t* out = bytes.data() + 4;
  for (const AverageOfValue& value : values) {
    std::memcpy(out, &value.sum, 8);
    std::memcpy(out + 8, &value.minimum, 4);
    std::memcpy(out + 12, &value.maximum, 4);
    std::memcpy(out + 16, &value.count, 4);
    // out + 20: the reserved word stays 0.
    out += 24;
  }
  return bytes;
}

std::string ReadStorageFile(const std::string& path, std::optional<int> last,
                            StorageContents& contents) {
  std::string error = ReadStorageHeader(path, contents.header);
  if (!error.empty()) return error;
  const StorageHeader& header = contents.header;
  contents.marker = header.header.kind;
  const int values = header.value_count;
  const size_t size = RecordSize(contents.marker, values);
  // At most 50000 records are held, however large total grows.
  const int held = std::min(header.total, kStorageRingRecords);
  // A requested count is clamped to 0..held: asking for 100 of 30 held reads 30, and a negative
  // count reads none.
  const int count = last ? std::clamp(*last, 0, held) : held;

  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.ok()) return fmt::format("cannot open {}: {}", path, std::strerror(errno));
  // Records are cleared only once the header has been read and the file opened, so an earlier
  // error leaves the old records; a failure inside the loop leaves the records read so far.
  contents.records.clear();
  std::vector<uint8_t> bytes(size);
  for (int k = count; k >= 1; --k) {
    // Walking back from next_slot reads the oldest first: next_slot 2 and count 5 give slots
    // 49997, 49998, 49999, 0 and 1.
    const int32_t slot = (header.next_slot - k + kStorageRingRecords) % kStorageRingRecords;
    if (!ReadAt(fd.get(), bytes.data(), size, RecordOffset(size, slot)))
      return fmt::format("{}: record of slot {} cannot be read", path, slot);
    StorageContents::Record record;
    record.slot = slot;
    std::memcpy(&record.time, bytes.data(), 4);
    const uint8_t* in = bytes.data() + 4;
    for (int v = 0; v < values; ++v) {
      // The layout follows the marker read from the header and matches DatRecord and AvgRecord.
      if (contents.marker == kDatMarker) {
        float value;
        std::memcpy(&value, in + 4 * v, 4);
        record.values.push_back(value);
      } else {
        AverageOfValue average;
        const uint8_t* at = in + 24 * v;
        std::memcpy(&average.sum, at, 8);
        std::memcpy(&average.minimum, at + 8, 4);
        std::memcpy(&average.maximum, at + 12, 4);
        std::memcpy(&average.count, at + 16, 4);
        record.averages.push_back(average);
      }
    }
    contents.records.push_back(std::move(record));
  }
  return {};
}

}  // namespace rz
