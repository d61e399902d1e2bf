// mkdefault: writes the record of a new card as default.cfg at build time.
#include <cstdio>

#include "cardcfg/cfg_file.h"
#include "mkdefault/default_config.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: mkdefault PATH\n", stderr);
    return 2;
  }
  rz::CardConfig record = rz::MakeDefaultConfig();
  if (!rz::SaveConfig(argv[1], record)) {
    std::fprintf(stderr, "mkdefault: cannot write \"%s\"\n", argv[1]);
    return 1;
  }
  return 0;
}
