// The text form of the configuration summary of one card.
#pragma once

#include <string>

#include "cardcfg/card_config.h"
#include "comms/card_image.h"
#include "reports/report_line.h"

namespace rz {

// The report of `config`: descriptive and numeric values from the record,
// the coded processing, relay and discrete settings from `image` (the
// download image of the same record). `config_name` is the name of the
// configuration file, empty when there is none.
ReportLines SummaryReport(const CardConfig& config, const CardImage& image,
                          const std::string& config_name);
// The same with the image built from the record (without coefficients).
ReportLines SummaryReport(const CardConfig& config, const std::string& config_name);

}  // namespace rz
