// coefmill: reads the filter request "filpara.tmp" from the working
// directory, designs the filter and writes "out.txt" beside it.
// Run with the single argument "NO_MR" when the request has no low edge.
#include <cstdio>
#include <cstring>
#include <string>

#include "filter_design.h"
#include "filter_request_file.h"

int main(int argc, char** argv) {
  using namespace rz::coefmill;
  FilterRequest request;
  std::string error;
  if (!ReadRequestFile("filpara.tmp", request, &error)) {
    std::fprintf(stderr, "coefmill: %s\n", error.c_str());
    return 2;
  }
  request.has_low_edge = !(argc > 1 && std::strcmp(argv[1], "NO_MR") == 0);
  const Design design = DesignFilter(request, &error);
  if (!error.empty()) {
    std::fprintf(stderr, "coefmill: %s\n", error.c_str());
    return 3;
  }
  if (!WriteResultFile("out.txt", design)) {
    std::fprintf(stderr, "coefmill: cannot write out.txt\n");
    return 4;
  }
  return 0;
}
