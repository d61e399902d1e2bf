// mkdemo: writes the demo plant into a configuration area that holds no
// database yet; an area with a database is left as it is.
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/user_interface.h"
#include "mkdemo/demo_plant.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: mkdemo AREA\n"
               "Writes the demo plant into the configuration area AREA unless it\n"
               "already holds a database.\n",
               stderr);
    return 2;
  }
  std::error_code error;
  std::filesystem::create_directories(argv[1], error);
  if (error) {
    std::fprintf(stderr, "mkdemo: %s: %s\n", argv[1], error.message().c_str());
    return 1;
  }
  rz::ConsoleUserInterface console;
  rz::SetUi(&console);
  if (const std::string failure = rz::CreateDemoPlant(argv[1]); !failure.empty()) {
    std::fprintf(stderr, "mkdemo: %s\n", failure.c_str());
    return 1;
  }
  return 0;
}
