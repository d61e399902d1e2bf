// coefmill: reads the filter request "filpara.tmp" from the working
// directory, designs the filter and writes "out.txt" beside it. Run with
// "NO_MR" when the request has no low edge. After the generation,
// --response F1,F2,... prints "F G" per frequency (G the gain in dB of the
// quantised cascade written to out.txt) and --poles prints "radius R", the
// largest pole radius. Results go to stdout, diagnostics to stderr.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command_line.h"
#include "filter_design.h"
#include "filter_request_file.h"

namespace {

constexpr char kRequestFile[] = "filpara.tmp";
constexpr char kResultFile[] = "out.txt";
// An exact zero (DC on an AC channel) prints as this instead of -inf.
constexpr double kGainFloorDb = -300.0;

int Fail(int status, const std::string& reason) {
  std::fprintf(stderr, "coefmill: %s\n", reason.c_str());
  // A result left from an earlier run must not pass for this one.
  if (std::remove(kResultFile) != 0 && errno != ENOENT) {
    std::fprintf(stderr, "coefmill: cannot remove %s: %s\n", kResultFile, std::strerror(errno));
  }
  return status;
}

void PrintInspection(const rz::coefmill::CommandLine& line, const rz::coefmill::Design& design) {
  for (double hz : line.response_hz) {
    const double gain = std::max(rz::coefmill::CascadeGainDb(design, hz), kGainFloorDb);
    std::printf("%.10g %.4f\n", hz, gain);
  }
  if (line.poles) std::printf("radius %.8f\n", rz::coefmill::CascadeLargestPoleRadius(design));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace rz::coefmill;
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), line, &error)) {
    return Fail(2, error);
  }
  FilterRequest request;
  if (!ReadRequestFile(kRequestFile, request, &error)) return Fail(2, error);
  request.has_low_edge = !line.no_low_edge;
  const Design design = DesignFilter(request, &error);
  if (!error.empty()) return Fail(3, error);
  if (!WriteResultFile(kResultFile, design)) {
    return Fail(4, std::string("cannot write ") + kResultFile + ": " + std::strerror(errno));
  }
  PrintInspection(line, design);
  return std::fflush(stdout) == 0 ? 0 : 5;
}
