// coefmill's files: the request "filpara.tmp" and the result "out.txt".
#include "filter_request_file.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace rz::coefmill {
namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// fgets keeps at most 511 characters, so a longer line is split and its rest is read as the next
// line.
bool ReadLine(FILE* file, char (&line)[512]) {
  return std::fgets(line, sizeof line, file) != nullptr;
}

// The value after '=' of a request line; the label before it is fixed text.
bool ValueAfterEquals(const char* line, double& value) {
  // Only the first '=' counts; sscanf skips blanks and takes the leading number, ignoring what
  // follows, so "cutoff = 12.5 Hz" gives 12.5.
  const char* equals = std::strchr(line, '=');
  return equals != nullptr && std::sscanf(equals + 1, "%lf", &value) == 1;
}

// Writes a count line, then one line per word indexed from 0, and returns false at the first
// failed write.
bool WriteSet(FILE* file, const char* name, const std::vector<int16_t>& set) {
  if (std::fprintf(file, "number of %s   : %d\n", name, static_cast<int>(set.size())) < 0) {
    return false;
  }
  for (size_t i = 0; i < set.size(); ++i) {
    if (std::fprintf(file, " %s[%d]=%d\n", name, static_cast<int>(i), set[i]) < 0) return false;
  }
  return true;
}

}  // namespace

bool ReadRequestFile(const std::string& path, FilterRequest& request,
                     std::string* error) {
  // The deleter closes the file on every early return.
  File file(std::fopen(path.c_str(), "r"), &std::fclose);
  if (!file) {
    *error = "cannot open " + path;
    return false;
  }
  // The first four lines hold, in this order, the low cutoff, low slope, high cutoff and high
  // slope; the fifth holds the coupling.
  double* numbers[] = {&request.low_hz, &request.low_slope, &request.high_hz,
                       &request.high_slope};
  char line[512];
  for (double* number : numbers) {
    if (!ReadLine(file.get(), line) || !ValueAfterEquals(line, *number)) {
      *error = "bad numeric line in " + path;
      return false;
    }
  }
  // %7s leaves room for the terminator, and only the exact words AC or DC pass.
  char coupling[8] = {};
  const char* equals = ReadLine(file.get(), line) ? std::strchr(line, '=') : nullptr;
  if (equals == nullptr || std::sscanf(equals + 1, "%7s", coupling) != 1 ||
      (std::strcmp(coupling, "AC") != 0 && std::strcmp(coupling, "DC") != 0)) {
    *error = "bad channel line in " + path;
    return false;
  }
  request.dc_coupled = std::strcmp(coupling, "DC") == 0;
  return true;
}

bool WriteResultFile(const std::string& path, const Design& design) {
  File file(std::fopen(path.c_str(), "w"), &std::fclose);
  if (!file) return false;
  bool ok = std::fprintf(file.get(), "Sampling Frequency : %d\n", design.plan.sampling_hz) >= 0 &&
            std::fprintf(file.get(), "Decimation Factor  : %d\n", design.plan.decimation) >= 0 &&
            WriteSet(file.get(), "coeff1", design.first) &&
            WriteSet(file.get(), "coeff2", design.second);
  // release hands the file over so that fclose runs once and its result counts: buffered output
  // that fails to reach the file at close also returns false.
  return std::fclose(file.release()) == 0 && ok;
}

}  // namespace rz::coefmill
