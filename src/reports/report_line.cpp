// Report lines and their file form.
#include "reports/report_line.h"

namespace rz {
namespace {

constexpr size_t kBreakColumn = 70;
constexpr const char* kContinuationIndent = "            ";  // 12 blanks

}  // namespace

std::vector<std::string> BreakListLine(const std::string& line) {
  std::vector<std::string> parts;
  std::string rest = line;
  // Each pass cuts one part that ends in the comma. The remainder keeps the blank after the comma,
  // is indented by 12 blanks and is tested again. Example: 100 characters with a comma at 75 give
  // a 76-character part and a 36-character rest (12 + 24), which ends the loop.
  while (rest.size() > kReportWidth) {
    const size_t comma = rest.find(',', kBreakColumn);
    // With no comma from column 70 on, or with a comma that ends the text, the rest is kept whole
    // even when it is longer than 80.
    if (comma == std::string::npos || comma + 1 >= rest.size()) break;
    parts.push_back(rest.substr(0, comma + 1));
    rest = kContinuationIndent + rest.substr(comma + 1);
  }
  parts.push_back(rest);
  return parts;
}

void ReportWriter::Line(std::string text, bool bold, int blank_before, int blank_after) {
  if (text.size() > kMaxReportLine) text.resize(kMaxReportLine);
  lines_.push_back({std::move(text), bold, blank_before, blank_after});
}

void ReportWriter::ListLine(const std::string& text) {
  // Each part goes through Line, so it is cut to 1024 characters, plain and without empty lines
  // around it.
  for (std::string& part : BreakListLine(text)) Line(std::move(part));
}

std::string ReportText(const ReportLines& lines) {
  std::string out;
  for (const ReportLine& line : lines) {
    // Negative counts act as zero. Bold has no effect on the file text.
    out.append(static_cast<size_t>(line.blank_before > 0 ? line.blank_before : 0), '\n');
    out += line.text;
    out += '\n';
    out.append(static_cast<size_t>(line.blank_after > 0 ? line.blank_after : 0), '\n');
  }
  return out;
}

}  // namespace rz
