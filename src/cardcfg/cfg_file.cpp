// Load and save of ".cfg" card configuration files of every layout version.
#include "cardcfg/cfg_file.h"
#include "cardcfg/card_texts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/fixed_text.h"
#include "base/message_table.h"
#include "base/messages.h"
#include "base/search_path.h"
#include "base/text_rules.h"
#include "cardcfg/migration.h"
#include "cardcfg/old_layouts.h"
#include "cardcfg/text_config.h"
#include "platform/file_system.h"

namespace rz {
namespace {

// Message numbers in the ZDUC message table that this file shows.
constexpr int kNotFoundOrUnreadable = 199;
constexpr int kCannotWrite = 200;
constexpr int kTruncated = 627;
constexpr int kTextImportFailed = 631;
constexpr int kConverting = 636;

// No layout is longer than (1,14); nothing beyond it is ever read.
constexpr size_t kLongestLayout = sizeof(Layout114);
// Reading kLongestLayout bytes is enough to hold any layout LoadBinary may receive.
static_assert(kLongestLayout >= sizeof(Layout113) &&
              kLongestLayout >= sizeof(CardConfig));

// The state behind CurrentConfigName, ConfigLoaded and ResetCurrentConfig. It is a function-local
// static with no locking.
struct CurrentConfig {
  std::string name;
  bool loaded = false;
};

CurrentConfig& Current() {
  static CurrentConfig current;
  return current;
}

bool EndsWithCfg(const std::string& path) {
  return EndsWithIgnoringCase(path, ".cfg");
}

// memcpy reads a possibly unaligned word. The caller must ensure offset + 4 fits: LoadConfig
// checks 8 bytes and LoadBinary 16.
uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset) {
  uint32_t word = 0;
  std::memcpy(&word, bytes.data() + offset, sizeof word);
  return word;
}

// Reads at most `limit` bytes; false on a read error (not on a short file).
bool ReadHead(const std::string& path, size_t limit,
              std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  // Sized to the limit and then shrunk to what was read, so a short file gives fewer bytes rather
  // than an error.
  bytes.resize(limit);
  const size_t n = std::fread(bytes.data(), 1, limit, file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  bytes.resize(n);
  return !failed;
}

// Foreign bytes may leave a text without its terminator, and zero tacho
// values would divide speeds by zero: every load leaves neither.
void EnforceInvariants(CardConfig& r) {
  TerminateCardTexts(r);
  for (auto& in : r.speed_input) {
    // Each zero becomes 1. Nonzero values, negative ones included, are kept.
    if (in.wheel_number == 0) in.wheel_number = 1;
    if (in.ratio_numerator == 0) in.ratio_numerator = 1;
    if (in.ratio_denominator == 0) in.ratio_denominator = 1;
  }
}

void ShowConverting(int32_t format, int32_t revision) {
  ShowInformationMessage(kZducMessages, kConverting, format, revision,
                         kCfgFormat, kCfgRevision);
}

// The text format: imported as (1,13) and converted from step A.
bool LoadText(const std::string& path, CardConfig& work) {
  // Allocated on the heap because the old layout record is large.
  auto old = std::make_unique<Layout113>();
  if (!ImportTextConfig(path, *old)) {
    ShowMessage(kZducMessages, kTextImportFailed);
    return false;
  }
  ShowConverting(1, 13);
  // Text import yields a (1,13) record, so conversion always starts at step A.
  return ConvertLayout(reinterpret_cast<const uint8_t*>(old.get()),
                       sizeof *old, MigrationStep::kA, work, MigrationTime());
}

bool LoadBinary(const std::vector<uint8_t>& bytes, CardConfig& work) {
  // The format and revision words sit at offsets 8 and 12, so 16 bytes are needed to read them.
  if (bytes.size() < 16) {
    ShowMessage(kZducMessages, kTruncated);
    return false;
  }
  const auto format = static_cast<int32_t>(WordAt(bytes, 8));
  const auto revision = static_cast<int32_t>(WordAt(bytes, 12));
  const LayoutChoice layout = LayoutOf(format, revision);
  // A file shorter than the byte count of its chosen layout is reported as truncated and not
  // converted.
  if (bytes.size() < layout.bytes) {
    ShowMessage(kZducMessages, kTruncated);
    return false;
  }
  // The conversion notice appears only when an older layout needs steps.
  if (layout.first_step != MigrationStep::kNone)
    ShowConverting(format, revision);
  return ConvertLayout(bytes.data(), bytes.size(), layout.first_step, work,
                       MigrationTime());
}

void Remember(const std::string& path) {
  Current().name = CompleteCfgPath(path);
}

}  // namespace

// An empty path stays empty, so SaveConfig can refuse it without writing "x.cfg" under a blank
// name.
std::string CompleteCfgPath(const std::string& path) {
  if (path.empty() || EndsWithCfg(path)) return path;
  return path + ".cfg";
}

bool LoadConfig(const std::string& path, CardConfig& record) {
  const std::string full = CompleteCfgPath(path);
  const auto found = FindFile(full);
  if (!found) {
    ShowMessage(kZducMessages, kNotFoundOrUnreadable, full);
    return false;
  }
  std::vector<uint8_t> bytes;
  if (!ReadHead(*found, kLongestLayout, bytes)) {
    ShowMessage(kZducMessages, kNotFoundOrUnreadable, *found);
    return false;
  }
  // Fewer bytes than the two magic words cannot be classified, so the load fails silently.
  if (bytes.size() < 8) return false;  // too short to tell: no message

  // The work record is zeroed and copied into `record` only after every step succeeds, so a failed
  // load leaves `record` untouched.
  auto work = std::make_unique<CardConfig>();
  std::memset(work.get(), 0, sizeof *work);
  const bool binary =
      WordAt(bytes, 0) == kCfgMagic1 && WordAt(bytes, 4) == kCfgMagic2;
  const bool loaded = binary ? LoadBinary(bytes, *work) : LoadText(*found, *work);
  if (!loaded) return false;

  EnforceInvariants(*work);
  std::memcpy(&record, work.get(), sizeof record);
  // The found path already ends in ".cfg", so Remember stores it unchanged.
  Remember(*found);
  Current().loaded = true;
  return true;
}

bool SaveConfig(const std::string& path, CardConfig& record) {
  const std::string full = CompleteCfgPath(path);
  // The header words are stamped into the caller's record before writing, so they change even when
  // the write fails.
  record.magic1 = kCfgMagic1;
  record.magic2 = kCfgMagic2;
  record.format = kCfgFormat;
  record.revision = kCfgRevision;
  // An empty name yields a failed result without touching the disk.
  const FileResult written =
      full.empty() ? FileResult{"no file name"}
                   : WriteFileAtomically(full, &record, sizeof record);
  if (!written.ok()) {
    ShowMessage(kZducMessages, kCannotWrite, full);
    return false;
  }
  // The binary file now holds the texts the old header file held.
  RemoveFile(HeaderPathOf(full));
  Remember(full);
  return true;
}

std::string CurrentConfigName() { return Current().name; }
bool ConfigLoaded() { return Current().loaded; }

void ResetCurrentConfig() {
  Current().name.clear();
  Current().loaded = false;
}

}  // namespace rz
