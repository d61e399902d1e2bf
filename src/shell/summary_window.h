// The configuration summary window of a card (SummaryWindow): the report in
// fixed-pitch text with Print and Save, and the CSV export beside it.
#pragma once

#include <string>

#include "cardcfg/card_config.h"
#include "reports/report_line.h"

class QPrinter;
class QWidget;

namespace rz {

inline constexpr const char* kSummaryWindowName = "SummaryWindow";

// The summary of `config` (command 10032); `file_name` is the current
// configuration file's name, empty when there is none. At most one summary
// window exists: an open one is cleared, refilled and brought to the front.
// nullptr when the form cannot be loaded.
QWidget* ShowSummary(QWidget* parent, const CardConfig& config, const std::string& file_name);

// The CSV export of `config` (command 10019): asks for a ".csv" file,
// proposing the configuration's name, and writes the CSV body; message 399
// when it cannot be written, nothing when the user cancels. True when
// written.
bool ExportSummaryCsvFile(const CardConfig& config, const std::string& file_name);

// Prints `lines` on `printer` in Courier New 8 point, normal and bold, each
// page headed by "ZDU %s" with `title`. False when the printer cannot be
// started.
bool PrintSummary(const ReportLines& lines, const std::string& title, QPrinter& printer);

}  // namespace rz
