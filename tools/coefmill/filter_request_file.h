// coefmill's files: the request "filpara.tmp" and the result "out.txt".
#pragma once

#include <string>

#include "filter_design.h"

namespace rz::coefmill {

// Reads the five lines of the request file; false with `error` set when the
// file cannot be read or a line does not match its format.
bool ReadRequestFile(const std::string& path, FilterRequest& request,
                     std::string* error);
// Writes the result file: rate, decimation, then both sets with their counts.
bool WriteResultFile(const std::string& path, const Design& design);

}  // namespace rz::coefmill
