// The comma-separated form of the configuration summary of one card.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cardcfg/card_config.h"

namespace rz {

// A value as one field: a value holding a comma, a double quote or a line
// break is put in double quotes with its quotes doubled; any other value is
// returned as it is.
std::string CsvField(const std::string& value);

// The CSV lines of `config`, each a numbered message filled with values;
// `config_name` is the configuration file's name, empty when none.
std::string CsvBody(const CardConfig& config, const std::string& config_name = {});

// Writes the CSV lines into an open file; false when the file does not take
// them all.
bool WriteCsvBody(const CardConfig& config, std::FILE* file,
                  const std::string& config_name = {});

// The rack's export: the CSV body of every card of `cards` in turn, each
// followed by two line breaks. False when the file does not take them all.
bool WriteRackCsv(const std::vector<const CardConfig*>& cards, std::FILE* file);

}  // namespace rz
