// The status window (STATUS_WINDOW): a read-only list of text lines under a
// title, in fixed-pitch text, with Print (13000) and Save (13001).
#pragma once

#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace rz {

inline constexpr const char* kStatusWindowName = "STATUS_WINDOW";
inline constexpr int kCmdStatusPrint = 13000;
inline constexpr int kCmdStatusSave = 13001;

// Opens a status window titled `title` that shows `lines`, as a window of
// its own over `parent`; it deletes itself when closed. nullptr when the
// form cannot be loaded.
QWidget* ShowStatusWindow(QWidget* parent, const std::string& title,
                          std::vector<std::string> lines);

// Carries out command 13000 or 13001 on an open status window; other
// numbers are ignored.
void StatusWindowCommand(QWidget* window, int command);

// Prints `lines` on `printer` in Courier New with "Page %d" at the foot of
// every page. False when the printer cannot be started.
bool PrintStatusLines(const std::vector<std::string>& lines, QPrinter& printer);

}  // namespace rz
