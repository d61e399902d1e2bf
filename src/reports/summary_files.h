// Saving the summary: the file name rules and the save and export runs that
// ask the user for a file through the one user interface.
#pragma once

#include <optional>
#include <string>

#include "cardcfg/card_config.h"
#include "reports/report_line.h"

namespace rz {

// `name` with `extension` (".txt", ".csv") appended unless it ends in it,
// compared without regard to case.
std::string WithExtension(const std::string& name, const std::string& extension);

enum class SaveResult { kSaved, kCancelled, kFailed };

// Writes the file form of `lines` to `path`; message 399 when the file
// cannot be created or written.
SaveResult WriteSummaryText(const ReportLines& lines, const std::string& path);
// Writes the CSV body of `config` to `path`; message 399 on failure.
SaveResult WriteSummaryCsv(const CardConfig& config, const std::string& path,
                           const std::string& config_name);

// Asks for a "*.txt" file and writes the report to it. Cancel writes nothing.
SaveResult SaveSummaryAs(const ReportLines& lines);
// Asks for a "*.csv" file, proposing the configuration's name with ".csv",
// and writes the CSV body to it. Cancel writes nothing.
SaveResult ExportSummaryCsv(const CardConfig& config, const std::string& config_name);

}  // namespace rz
