// The header written at the start of every record file.
#include "base/record_header.h"

#include <bit>

namespace rz {

// The header is written as the struct's bytes, which are the file's
// little-endian words only on a little-endian machine.
static_assert(std::endian::native == std::endian::little);

RecordHeader MakeRecordHeader(RecordKind kind) {
  return RecordHeader{kRecordMagic1, kRecordMagic2, 1, 4, 2,
                      static_cast<uint32_t>(kind)};
}

bool HasRecordHeader(const RecordHeader& header, RecordKind kind) {
  return header.magic1 == kRecordMagic1 && header.magic2 == kRecordMagic2 &&
         header.kind == static_cast<uint32_t>(kind);
}

}  // namespace rz
