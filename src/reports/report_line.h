// The lines of a report: text, weight and the empty lines around them, the
// breaking of long list lines, and the text a report gives in a file.
#pragma once

#include <string>
#include <vector>

namespace rz {

inline constexpr size_t kMaxReportLine = 1024;
inline constexpr size_t kReportWidth = 80;

struct ReportLine {
  std::string text;
  bool bold = false;
  int blank_before = 0;  // empty lines emitted before the text
  int blank_after = 0;   // and after it
};
using ReportLines = std::vector<ReportLine>;

// A list line longer than 80 characters is broken after the first comma at
// or beyond column 70 (counted from 0); the rest goes on in the next line
// behind 12 blanks, keeping the blank that followed the comma. The rest is
// broken again by the same rule. A line without such a comma stays whole.
std::vector<std::string> BreakListLine(const std::string& line);

// Collects the lines of a report; texts longer than 1024 characters are cut.
class ReportWriter {
 public:
  void Line(std::string text, bool bold = false, int blank_before = 0, int blank_after = 0);
  void Empty() { Line(std::string()); }
  // A list line, broken as BreakListLine says.
  void ListLine(const std::string& text);
  const ReportLines& Lines() const { return lines_; }
  ReportLines Take() { return std::move(lines_); }

 private:
  ReportLines lines_;
};

// The file form of a report: every line after its empty lines, followed by
// a newline and its empty lines. Bold lines are plain text.
std::string ReportText(const ReportLines& lines);

}  // namespace rz
