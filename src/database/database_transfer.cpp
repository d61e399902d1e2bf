// Export and import of a whole database with std::filesystem.
#include "database/database_transfer.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/fixed_text.h"
#include "base/messages.h"
#include "database/database_paths.h"
#include "database/names.h"
#include "database/rack_conversion.h"
#include "database/record_files.h"

namespace rz {
namespace {

namespace fs = std::filesystem;

// weakly_canonical resolves links, "." and ".." as far as the path exists. If it fails, the
// fallback only normalizes the text and does not follow links.
fs::path Resolved(const std::string& path) {
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(fs::absolute(path), error);
  if (error) resolved = fs::absolute(path).lexically_normal();
  return resolved;
}

// No is the default button, so only an explicit yes returns true.
bool AskYes(int number, const std::string& name) {
  return Prompt(MessageOr(kCpucMessages, number, "%s", name), std::nullopt, ButtonSet::kYesNo,
                Button::kNo) == Button::kYes;
}

// Copies the folder tree `from` to `to`, which must not exist yet; removes a
// half-made copy on failure. The OS reason, empty on success.
std::string CopyTree(const fs::path& from, const fs::path& to) {
  std::error_code error;
  // The source must be an existing folder; otherwise nothing is copied and nothing is removed.
  if (!fs::is_directory(from, error)) return "no such folder: " + from.string();
  fs::copy(from, to, fs::copy_options::recursive, error);
  if (!error) return {};
  // Errors from the cleanup are dropped, so the returned reason stays the copy's own error.
  std::error_code ignored_for_cleanup;
  fs::remove_all(to, ignored_for_cleanup);
  return error.message();
}

// An existing file is truncated to zero bytes. Success is read from the stream state after
// closing, so a failed open gives false.
bool CreateEmptyFile(const fs::path& path) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.close();
  return static_cast<bool>(file);
}

}  // namespace

// Walks the area's parts and compares each with the candidate's part at the same place; the
// candidate may have more parts. Area "/cfg" with "/cfg/x" gives true, but "/cfgx" fails because
// "cfgx" is not "cfg".
bool IsInsideArea(const std::string& path, const std::string& area) {
  const fs::path candidate = Resolved(path);
  const fs::path root = Resolved(area);
  auto c = candidate.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++c) {
    if (r->empty()) continue;  // the empty last part of a path ending in a separator
    if (c == candidate.end() || !SameName(r->string(), c->string())) return false;
  }
  return true;
}

bool ExportDatabase(const std::string& area, const std::string& database, const std::string& chosen) {
  if (chosen.empty()) {
    ShowError(kTextExportCancelled);
    return false;
  }
  const fs::path chosen_path(chosen);
  // A bare file name means the current folder.
  const fs::path folder = chosen_path.has_parent_path() ? chosen_path.parent_path() : fs::path(".");
  // The check uses the marker's folder, so exporting into the area itself or any folder below it
  // is refused.
  if (IsInsideArea(folder.string(), area)) {
    ShowError(kTextExportIntoArea);
    return false;
  }
  // "Plant.LDX2_DB" gives "Plant"; a name typed without the extension is used whole.
  std::string name = WithoutSuffix(chosen_path.filename().string(), kMarkerExtension);
  if (name.size() > kMaxNameLength) {
    name = CutName(name);
    SetStatusLine(kTextNameTruncated);
  }
  if (!CheckSafeName(name)) return false;
  const fs::path marker = folder / (name + kMarkerExtension);
  const fs::path target = folder / (name + kDatabaseSuffix);
  // The question comes after the name checks and before the target check.
  if (!AskYes(kMsgAskExport, database)) return false;
  std::error_code error;
  // symlink_status also sees a dangling link, so any existing entry under the target name stops
  // the export instead of being overwritten.
  if (fs::exists(fs::symlink_status(target, error))) {
    ShowMessage(kCpucMessages, kMsgExportTargetExists, target.string());
    return false;
  }
  std::string reason = CopyTree(DatabaseFolder(area, database), target);
  // The marker is written only after the whole folder is copied. If writing it fails, the copied
  // folder is removed so no partial export remains.
  if (reason.empty() && !CreateEmptyFile(marker)) {
    reason = "cannot create " + marker.string();
    fs::remove_all(target, error);
  }
  if (!reason.empty()) {
    ShowError(std::string(kTextExportCopyFailed) + "\n\n" + reason);
    return false;
  }
  return true;
}

bool ImportDatabase(const std::string& marker, const std::string& area) {
  const fs::path marker_path(marker);
  if (!SameName(marker_path.extension().string(), kMarkerExtension)) {
    ShowError(kTextMarkerExtension);
    return false;
  }
  std::error_code error;
  if (!fs::is_regular_file(marker_path, error) || !std::ifstream(marker_path, std::ios::binary)) {
    ShowError(kTextMarkerUnreadable);
    return false;
  }
  // "Plant.LDX2_DB" gives "Plant", and the source is the folder "Plant.db" beside the marker.
  const std::string name = marker_path.stem().string();
  if (!CheckSafeName(name)) return false;
  const fs::path source =
      (marker_path.has_parent_path() ? marker_path.parent_path() : fs::path(".")) / (name + kDatabaseSuffix);
  if (!AskYes(kMsgAskImport, name)) return false;

  // The copy is made first, under a name that is no database, and replaces
  // the old database only once it is whole.
  const fs::path target = DatabaseFolder(area, name);
  // The staging name lacks the ".db" suffix, so the listings do not treat it as a database.
  // Leftovers from an earlier run are cleared first.
  const fs::path staging = fs::path(area) / (".import-" + name);
  fs::remove_all(staging, error);
  if (const std::string reason = CopyTree(source, staging); !reason.empty()) {
    ShowMessage(kCpucMessages, kMsgImportCopyFailed, source.string(), reason);
    return false;
  }
  const fs::path info = staging / kDatabaseInfoName;
  // A missing or unreadable info file becomes a default record, so the imported database still
  // gets a record named after the marker.
  DatabaseRecord record = ReadDatabaseRecordFile(info.string()).value_or(DatabaseRecord{});
  SetText(record.name, name);
  std::string reason = WriteDatabaseRecordFile(info.string(), record);
  if (reason.empty()) {
    SetStatusLine(kTextRemovingOld);
    // The old database is removed only after the staging copy and its record are complete. If
    // removal fails, no rename is tried.
    fs::remove_all(target, error);
    if (error) reason = error.message();
  }
  if (reason.empty()) {
    fs::rename(staging, target, error);
    if (error) reason = error.message();
  }
  if (!reason.empty()) {
    // On any failure the staging folder is removed.
    fs::remove_all(staging, error);
    ShowMessage(kCpucMessages, kMsgImportCopyFailed, source.string(), reason);
    return false;
  }
  // The result is the rack check's; the new database is already in place even when that check
  // returns false.
  return CheckRackFiles(target.string());
}

}  // namespace rz
