// configurator: the workstation program; everything but main() lives in the libraries.
#include <QApplication>

#include <cstdlib>
#include <string>
#include <vector>

#include "shell/shell_application.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The arguments after the program name, as the system split them.
  std::vector<std::string> arguments(argv + 1, argv + argc);
  // RZ_UNATTENDED=1: message windows go to standard error and are answered
  // with their default button, for scripted runs where nobody can click.
  const char* unattended = std::getenv("RZ_UNATTENDED");
  const bool windows = !(unattended && std::string(unattended) == "1");
  rz::ShellApplication shell(rz::ShellOptions{arguments, {}, windows});
  return shell.Run();
}
