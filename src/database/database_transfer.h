// Export and import of a whole database: a folder named after the database
// with ".db", beside an empty marker file with the extension ".LDX2_DB".
#pragma once

#include <string>

namespace rz {

inline constexpr const char* kMarkerExtension = ".LDX2_DB";

// Message numbers of CPUCMessages.
inline constexpr int kMsgAskExport = 291;           // database name
inline constexpr int kMsgAskImport = 292;           // database name
inline constexpr int kMsgExportTargetExists = 1121;  // target folder
inline constexpr int kMsgImportCopyFailed = 1122;    // source folder, reason

inline constexpr const char* kTextMarkerExtension = "Specified file must have \".LDX2_DB\" extension";
inline constexpr const char* kTextMarkerUnreadable = "File doesn't exist or is unreadable";
inline constexpr const char* kTextExportCancelled = "Operation cancelled or name too long";
inline constexpr const char* kTextExportIntoArea = "Exporting to working configuration area not allowed";
inline constexpr const char* kTextNameTruncated = "Database name truncated due to length restrictions";
inline constexpr const char* kTextRemovingOld = "Removing old configuration";
inline constexpr const char* kTextExportCopyFailed = "Error performing the export copy";

// Exports `database` of the area to the marker path `chosen` (as the save
// dialog returned it; empty when cancelled). Refuses a target in the area
// and an existing target folder; a copy that fails leaves nothing behind.
// Asks message 291 first.
bool ExportDatabase(const std::string& area, const std::string& database, const std::string& chosen);

// Imports the database whose marker file is `marker` into the area, in place
// of a database of that name (message 292 asks first). The copy is made
// beside the target and only then replaces it, so a failed copy keeps the
// old database. Its rack files are checked afterwards.
bool ImportDatabase(const std::string& marker, const std::string& area);

// Whether `path` is the area or lies below it (names compared without
// regard to case, after resolving "." , ".." and links).
bool IsInsideArea(const std::string& path, const std::string& area);

}  // namespace rz
