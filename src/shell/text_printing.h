// Printing lines of fixed-pitch text page by page, shared by the summary
// and the status window.
#pragma once

#include <string>
#include <vector>

class QFont;
class QPrinter;

namespace rz {

// Courier New of `points`, falling back on the platform's fixed-pitch font.
QFont CourierNew(int points, bool bold);

struct PrintedLine {
  std::string text;
  bool bold = false;
};

struct PageLayout {
  std::string heading;        // drawn in bold at the top of every page; empty for none
  std::string footer_format;  // "Page %d" and the like; empty for none
};

// Prints `lines` in Courier New 8 point on `printer`, starting a new page
// whenever the next line would reach the footer. False when the printer
// cannot be started.
bool PrintLines(const std::vector<PrintedLine>& lines, const PageLayout& layout, QPrinter& printer);

}  // namespace rz
